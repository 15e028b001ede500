#pragma once
#include "KadroShared/Core/Async/MainExecutor.h"

#include <asio/post.hpp>

#include <memory>
#include <utility>

namespace kadro {

// Shared ownership of an object bound to the main thread: when the last reference goes away on another
// thread, the object is destroyed on the main thread afterwards; on the main thread, at once.
template <class T, class... Args>
std::shared_ptr<T> makeMainBound(Args&&... args) {
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), [](T* object) {
        if (MainExecutor::isCurrent()) {
            delete object;
            return;
        }
        asio::post(MainExecutor::get(), [object] { delete object; });
    });
}

} // namespace kadro
