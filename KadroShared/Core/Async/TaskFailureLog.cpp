/*
 * Looks inside an exception_ptr by rethrowing it and catching by type, since the pointer itself
 * gives no access to the exception.
 */
#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <asio/error.hpp>
#include <spdlog/spdlog.h>

#include <system_error>

namespace kadro {

// `error` must not be null, because rethrowing a null exception_ptr is undefined; `logTaskFailure`
// passes its own on unchecked.
std::string describeFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

bool isAbortFailure(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::system_error& e) {
        return e.code() == asio::error::operation_aborted;
    } catch (...) {
        return false;
    }
}

void logTaskFailure(std::string_view what, std::exception_ptr error) {
    spdlog::error("task {} failed: {}", what, describeFailure(error));
}

} // namespace kadro
