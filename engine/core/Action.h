#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// An ordered list of handlers. Owners invoke it after a change; Invoke on
// an empty list does nothing, so "only when subscribed" holds by itself.
template <class... Args>
class Action {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token that Remove accepts.
    size_t Add(Handler handler) {
        handlers_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    Action& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    void Remove(size_t token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.id == token; });
    }
    void Clear() { handlers_.clear(); }
    bool HasHandlers() const { return !handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    // Handlers added or removed while invoking take effect next time.
    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        auto copy = handlers_;
        for (auto& e : copy) e.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        size_t id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    size_t nextId_ = 1;
};

}  // namespace engine
