#pragma once
// An object whose observers are told before each change of its published state. Single-threaded:
// observers are called on the thread that makes the change.
#include <cstdint>
#include <functional>
#include <map>

namespace kadro {

class ObservableObject {
public:
    using Observer = std::function<void()>;
    using Token = std::uint64_t;

    virtual ~ObservableObject() = default;

    Token observe(Observer willChange) {
        observers_.emplace(++lastToken_, std::move(willChange));
        return lastToken_;
    }
    void stopObserving(Token token) { observers_.erase(token); }

protected:
    void objectWillChange() const {
        auto copy = observers_; // an observer may stop observing while called
        for (const auto& [token, observer] : copy)
            observer();
    }

private:
    std::map<Token, Observer> observers_;
    Token lastToken_ = 0;
};

} // namespace kadro
