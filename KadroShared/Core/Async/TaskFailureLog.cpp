#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <spdlog/spdlog.h>

namespace kadro {

namespace {

std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

void logTaskFailure(std::string_view what, std::exception_ptr error) {
    spdlog::error("task {} failed: {}", what, describe(error));
}

} // namespace kadro
