#pragma once
#include <functional>
#include <utility>

namespace kadro {

// A two-way link to a value its owner keeps: the view reads it and writes choices back.
template <class T> struct Binding {
    std::function<T()> get;
    std::function<void(T)> set;

    // A binding to a variable that outlives it.
    static Binding to(T& variable) {
        return {[&variable] { return variable; }, [&variable](T value) { variable = std::move(value); }};
    }
};

} // namespace kadro
