#pragma once
#include <type_traits>
#include <variant>

namespace kadro::detail {

// What a coroutine of result T hands over internally: T itself, or an empty value for void.
template <class T> using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

} // namespace kadro::detail
