#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace Market {

class ITransaction;

// Called with the transaction that finished.
using TransactionHandler = std::function<void(ITransaction&)>;

// A list of listeners of one transaction outcome. Listeners stay until removed; one added while the
// event fires is first called the next time.
class TransactionEvent {
public:
    // Returns an id for Remove.
    int Add(TransactionHandler handler) {
        handlers_.emplace_back(next_, std::move(handler));
        return next_++;
    }
    TransactionEvent& operator+=(TransactionHandler handler) {
        Add(std::move(handler));
        return *this;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    void Invoke(ITransaction& transaction) const {
        // A copy, so a listener may add or remove listeners of this event.
        auto handlers = handlers_;
        for (auto& [id, handler] : handlers)
            if (handler) handler(transaction);
    }

private:
    std::vector<std::pair<int, TransactionHandler>> handlers_;
    int next_ = 1;
};

} // namespace Market
