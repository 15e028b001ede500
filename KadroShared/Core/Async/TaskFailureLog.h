#pragma once
#include <exception>
#include <string>
#include <string_view>

namespace kadro {

// Reports a task that ended with an error nobody awaited. `what` names the task.
void logTaskFailure(std::string_view what, std::exception_ptr error);

// The error's own text, or "unknown error" for one that is not a std::exception.
std::string describeFailure(std::exception_ptr error);

// Whether the error is a cancellation (operation_aborted); false for no error.
bool isAbortFailure(std::exception_ptr error);

} // namespace kadro
