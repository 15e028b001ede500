/*
 * Turns what a task handler reports through a C callback table into calls on the shared Registry,
 * matched by token. A completion is first converted to a TaskResult, and its version, outcome,
 * counts and pointers are checked before the arrays are read. The three callbacks catch
 * everything, so no exception crosses into the handler's code.
 */
#include "NorviQuillonKit/Shim/Tasks/TaskSink.h"

#include "NorviQuillonKit/Shim/Tasks/TaskRegistry.h"
#include "NorviQuillonKit/Shim/Tasks/TaskResultWriter.h"

namespace kadro::shim::QuillonTask {

namespace {

TaskResult internalFailure(std::string message) {
    return TaskResult::failure(FailureCode::internalFailure, std::move(message));
}

TaskResult completed(const QuillonTaskCompletionV1& c) {
    // Counts are checked before the arrays are touched, so the loop below runs at most 4096 times:
    // 4096 files pass, 4097 are refused.
    if (c.num_files > kFileBound) return internalFailure("the handler returned more files than this build accepts");
    if (c.num_files > 0 && !c.file_paths) return internalFailure("the handler named files but supplied no paths");
    // The semitone count and pointer matter only when the flag is set; with the flag at 0 both are
    // ignored, whatever they hold.
    if (c.has_transpose_semitones && c.num_transpose_semitones > kFileBound)
        return internalFailure("the handler offered more semitone values than this build accepts");
    if (c.has_transpose_semitones && c.num_transpose_semitones > 0 && !c.transpose_semitones)
        return internalFailure("the handler offered semitones but supplied no values");
    TaskResult result;
    result.kind = TaskResult::Kind::completed;
    for (uint32_t i = 0; i < c.num_files; ++i) {
        if (!c.file_paths[i]) return internalFailure("result file " + std::to_string(i) + " is null");
        result.files.emplace_back(c.file_paths[i]);
    }
    // An offered list of length 0 stays distinct from no offer: hasSemitones is true and semitones
    // is empty.
    result.hasSemitones = c.has_transpose_semitones != 0;
    if (result.hasSemitones)
        result.semitones.assign(c.transpose_semitones, c.transpose_semitones + c.num_transpose_semitones);
    return result;
}

void reportProgress(uint64_t token, double fraction) {
    try {
        Registry::shared().reportProgress(token, fraction);
    } catch (...) {
    }
}

void complete(uint64_t token, const QuillonTaskCompletionV1* completion) {
    try {
        Registry::shared().finish(token, ConvertCompletion(completion));
    } catch (...) {
        // Conversion or delivery may have thrown, so the token is finished with a plain failure
        // instead. This needs its own try, because building the message or finishing can throw
        // again.
        try {
            Registry::shared().finish(token, internalFailure("the result could not be delivered"));
        } catch (...) {
        }
    }
}

uint8_t isCancelled(uint64_t token) {
    try {
        return Registry::shared().isCancelled(token);
    } catch (...) {
        // A query that throws reads as not cancelled, so the handler carries on.
        return 0;
    }
}

}  // namespace

const QuillonTaskSinkV1 kSink{QUILLON_TASK_CONTRACT_VERSION, reportProgress, complete, isCancelled};

TaskResult ConvertCompletion(const QuillonTaskCompletionV1* completion) {
    if (!completion) return internalFailure("the task handler answered with no result");
    // The version comes before the other fields, since their meaning depends on it.
    if (completion->version != QUILLON_TASK_CONTRACT_VERSION)
        return internalFailure("the task handler answered on contract version " + std::to_string(completion->version));
    switch (completion->outcome) {
    case QUILLON_TASK_OUTCOME_COMPLETED: return completed(*completion);
    case QUILLON_TASK_OUTCOME_FAILED:
        return TaskResult::failure(completion->failure_code, completion->failure_message
                                                                 ? completion->failure_message
                                                                 : "the task failed without a reason");
    case QUILLON_TASK_OUTCOME_CANCELLED: return kCancelled;
    default: return internalFailure("the task handler answered with outcome " + std::to_string(completion->outcome));
    }
}

}  // namespace kadro::shim::QuillonTask
