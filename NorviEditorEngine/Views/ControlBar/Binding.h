#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace norvi::editor {

// A value the embedder owns: read and written through its two closures.
template <class T> struct Binding {
    std::function<T()> get;
    std::function<void(T)> set;

    // A binding over a value it keeps itself.
    static Binding constant(T initial) {
        auto held = std::make_shared<T>(std::move(initial));
        return {[held] { return *held; }, [held](T value) { *held = std::move(value); }};
    }
};

} // namespace norvi::editor
