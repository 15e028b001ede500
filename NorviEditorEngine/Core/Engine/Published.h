#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace norvi::editor {

// A published field of `Owner`: anyone reads it and subscribes; only the owner assigns it, and every
// assignment sends the new value to the subscribers before it is stored, equal values included.
template <class T, class Owner> class Published {
public:
    using Subscriber = std::function<void(const T&)>;
    using Token = std::uint64_t;

    const T& operator()() const noexcept { return value_; }
    const T& value() const noexcept { return value_; }

    Token subscribe(Subscriber subscriber) {
        subscribers_.emplace(++lastToken_, std::move(subscriber));
        return lastToken_;
    }
    void unsubscribe(Token token) { subscribers_.erase(token); }

private:
    friend Owner;

    explicit Published(T initial) : value_(std::move(initial)) {}

    // Sends, then stores; returns the old value.
    T assign(T next) {
        send(next);
        return std::exchange(value_, std::move(next));
    }

    // Changes the stored value in place, then sends it: for a follow-up change that needs no copy of
    // a large value and whose old state nobody compares with (renumbering after an assignment).
    template <class Change> void modify(Change&& change) {
        change(value_);
        send(value_);
    }

    void send(const T& value) {
        auto subscribers = subscribers_; // a subscriber may unsubscribe while called
        for (const auto& [token, subscriber] : subscribers)
            subscriber(value);
    }

    T value_;
    std::map<Token, Subscriber> subscribers_;
    Token lastToken_ = 0;
};

} // namespace norvi::editor
