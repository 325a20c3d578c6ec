#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// A base that keeps every live object of T in T::All(), in no particular order: copies are listed as
// themselves, assignment leaves the listing alone.
template <class T> class Listed {
public:
    static const std::vector<T*>& All() { return all_; }

protected:
    Listed() { Add(); }
    Listed(const Listed&) { Add(); }
    Listed& operator=(const Listed&) { return *this; }
    ~Listed() {
        // Swap-remove: the order means nothing.
        T* last = all_.back();
        all_[index_] = last;
        last->Listed::index_ = index_;
        all_.pop_back();
    }

private:
    void Add() {
        index_ = all_.size();
        all_.push_back(static_cast<T*>(this));
    }
    std::size_t index_ = 0;
    static inline std::vector<T*> all_;
};

} // namespace engine
