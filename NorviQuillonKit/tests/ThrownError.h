#pragma once
// The error a step of a test throws, to compare with the one expected.
#include <gtest/gtest.h>

#include <utility>

namespace quillon::testing {

// The `Error` that `f` throws; when it throws none, a failure of the test and `fallback`.
template <class Error, class F> Error thrownError(F&& f, Error fallback) {
    try {
        std::forward<F>(f)();
    } catch (const Error& e) {
        return e;
    }
    ADD_FAILURE() << "the expected error was not thrown";
    return fallback;
}

} // namespace quillon::testing
