#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace Marlo::KeloAds {

// One of the ads manager's result events: carries a bool to every subscriber, in subscription order.
// Main thread only.
class ResultEvent {
public:
    using Handler = std::function<void(bool)>;

    // Returns an id for Unsubscribe (never 0).
    int Subscribe(Handler handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void Unsubscribe(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
    }
    // Subscribers of the moment the event is raised; changes meanwhile count from the next one.
    void Raise(bool value) const {
        auto walk = handlers_;
        for (auto& [id, handler] : walk)
            if (handler) handler(value);
    }
    std::size_t count() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

} // namespace Marlo::KeloAds
