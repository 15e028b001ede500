#pragma once
#include <exception>
#include <string_view>

namespace kadro {

// Reports a task that ended with an error nobody awaited. `what` names the task.
void logTaskFailure(std::string_view what, std::exception_ptr error);

} // namespace kadro
