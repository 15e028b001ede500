#pragma once

#include <functional>

namespace norvi::editor {

// A value owned elsewhere, read and written through its owner.
template <class T> struct ValueBinding {
    std::function<T()> get;
    std::function<void(T)> set;

    // A binding over storage that outlives it.
    static ValueBinding over(T& storage) {
        return {[&storage] { return storage; }, [&storage](T value) { storage = value; }};
    }
};

} // namespace norvi::editor
