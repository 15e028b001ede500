/*
 * Builds the failed and cancelled results, including the two shared constants that the agent and
 * the registry use to end tasks.
 */
#include "NorviQuillonKit/Shim/Tasks/TaskResult.h"

#include "NorviQuillonKit/Shim/Tasks/TaskText.h"

namespace kadro::shim::QuillonTask {

TaskResult TaskResult::failure(uint32_t code, std::string message) {
    TaskResult result;
    result.kind = Kind::failed;
    result.failureCode = code;
    result.failureMessage = BoundedMessage(std::move(message));
    return result;
}

namespace {
// Carries no code or message, because statusFor looks only at the kind of a cancelled result.
TaskResult cancelledResult() {
    TaskResult result;
    result.kind = TaskResult::Kind::cancelled;
    return result;
}
}  // namespace

const TaskResult kCancelled = cancelledResult();
const TaskResult kAdmittedTaskThrew = TaskResult::failure(FailureCode::internalFailure, "the task could not be started");

}  // namespace kadro::shim::QuillonTask
