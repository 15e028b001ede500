#pragma once
// A value made once and held by all its copies: a copy costs a reference count, never a copy of the
// value. Copies compare by value; the default one holds the value type's empty value. `Self` is the
// class made of it, whose values the comparisons take.
#include <memory>
#include <ostream>
#include <type_traits>
#include <utility>

namespace kadro {

template <typename T, typename Self> class Shared {
public:
    Shared() = default;
    // Implicit, so a field of this type takes a plain value as a field of type T does.
    Shared(T value) : value_(std::make_shared<const T>(std::move(value))) {}
    template <typename Source>
        requires std::is_convertible_v<Source, T> && (!std::is_same_v<std::remove_cvref_t<Source>, T>) &&
                 (!std::is_same_v<std::remove_cvref_t<Source>, Self>)
    Shared(Source&& source) : Shared(T(std::forward<Source>(source))) {}

    const T& get() const { return value_ ? *value_ : empty(); }
    operator const T&() const { return get(); }
    const T* operator->() const { return &get(); }
    const T& operator*() const { return get(); }

    friend bool operator==(const Self& a, const Self& b) { return a.value_ == b.value_ || a.get() == b.get(); }
    // A plain value compares without being made a shared one first.
    template <typename Other>
        requires(!std::is_same_v<Other, Self>) && std::is_convertible_v<const Other&, const T&>
    friend bool operator==(const Self& a, const Other& b) {
        return a.get() == b;
    }
    friend std::ostream& operator<<(std::ostream& out, const Self& shared) { return out << shared.get(); }

private:
    static const T& empty() {
        static const T value{};
        return value;
    }

    std::shared_ptr<const T> value_;
};

} // namespace kadro
