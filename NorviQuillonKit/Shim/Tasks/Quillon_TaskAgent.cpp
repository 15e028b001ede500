/*
 * Takes drop tasks from the host, parses them and passes them to the installed handler under a
 * token. ReceiveTask owns the task until the registry admits it: before that a refusal marks the
 * task itself as an error, after that the task must end through Registry::finish. The parsed
 * values stay in a RequestStorage, whose memory the request record points into while invoke runs.
 * The two cancel methods mark the matching tasks in the registry, then call the handler's cancel
 * and finish each marked token.
 */
#include "NorviQuillonKit/Shim/Tasks/Quillon_TaskAgent.h"

#include "NorviQuillonKit/Shim/Log/ShimLog.h"
#include "NorviQuillonKit/Shim/Tasks/DropRequestParsers.h"
#include "NorviQuillonKit/Shim/Tasks/TaskRegistry.h"
#include "NorviQuillonKit/Shim/Tasks/TaskSink.h"

#include <variant>

namespace kadro::shim {

using namespace QuillonTask;

namespace {

constexpr HostResult kHostErrorUnimplemented = -20009;
constexpr HostResult kHostErrorTooManyTasks = -20054;

// What one invoke call points into; lives for the ReceiveTask call.
struct RequestStorage {
    std::vector<std::string> trackIDs;
    std::vector<const char*> trackIDPointers;
    std::vector<uint32_t> stemFormats;
    std::optional<uint32_t> hostEditMode;
    std::optional<int64_t> timeSamples;
    std::optional<std::string> directory;
    std::string dragData;

    // Identifiers and stem formats are pushed in pairs, so index i of both lists is the same track
    // and num_tracks counts either list.
    void take(const DropToTrackRequest& r) {
        for (const auto& track : r.tracks) {
            trackIDs.push_back(track.identifier);
            stemFormats.push_back(track.stemFormatRawValue);
        }
        hostEditMode = r.hostEditMode.RawValue(), timeSamples = r.timeSamples, dragData = r.dragData;
    }
    void take(const DropToTimelineRequest& r) {
        hostEditMode = r.hostEditMode.RawValue(), timeSamples = r.timeSamples, dragData = r.dragData;
    }
    void take(const DropToHostRequest& r) { hostEditMode = r.hostEditMode.RawValue(), dragData = r.dragData; }
    void take(const DropToFileRequest& r) { directory = r.directory, dragData = r.dragData; }

    // Builds a record of borrowed pointers. The pointer list is made only here, after the strings
    // are in place, because growing trackIDs can move the strings and leave earlier c_str pointers
    // dangling.
    QuillonTaskRequestV1 record(TaskFamily family, uint64_t token, uint64_t taskID) {
        trackIDPointers.clear();
        for (const auto& id : trackIDs) trackIDPointers.push_back(id.c_str());
        QuillonTaskRequestV1 request{};
        request.version = QUILLON_TASK_CONTRACT_VERSION;
        request.family = static_cast<uint32_t>(family);
        request.token = token;
        request.host_task_id = taskID;
        request.num_tracks = static_cast<uint32_t>(trackIDs.size());
        request.track_ids = trackIDs.empty() ? nullptr : trackIDPointers.data();
        request.stem_formats = stemFormats.empty() ? nullptr : stemFormats.data();
        // The has_ flags separate an absent value from a real 0: a DropToFile request stores no
        // edit mode, so it sends flag 0 with value 0.
        request.has_host_edit_mode = hostEditMode.has_value();
        request.host_edit_mode = hostEditMode.value_or(0);
        request.has_time_samples = timeSamples.has_value();
        request.time_samples = timeSamples.value_or(0);
        request.file_directory = directory ? directory->c_str() : nullptr;
        request.drag_data = dragData.c_str();
        return request;
    }
};

// The family's parser; the refusal message when the arguments do not pass.
std::optional<std::string> parse(const HostTask& task, TaskFamily family, RequestStorage& storage) {
    // Storage is filled only from a request that parsed; an empty return means success.
    const auto take = [&](const auto& parsed) -> std::optional<std::string> {
        if (!parsed.ok) return parsed.message;
        storage.take(parsed.request);
        return std::nullopt;
    };
    switch (family) {
    case TaskFamily::dropToTrack: return take(ParseDropToTrack(task));
    case TaskFamily::dropToTimeline: return take(ParseDropToTimeline(task));
    case TaskFamily::dropToHost: return take(ParseDropToHost(task));
    case TaskFamily::dropToFile: return take(ParseDropToFile(task));
    }
    return "unknown family";
}

// Swallows a throw from SetDone so that ReceiveTask can still return its error code, even from
// inside its own catch block.
void markRefused(HostTask& task) {
    try {
        task.SetDone(HostTaskStatus::error);
    } catch (...) {
    }
}

// Asks the handler for each token, then ends the token as cancelled.
void cancelAll(const PendingCancellations& pending) {
    for (uint64_t token : pending.tokens) {
        if (pending.installed && pending.cancel) {
            try {
                pending.cancel(pending.context, token);
            } catch (...) {
                taskAgentLog().error("task handler threw on cancel");
            }
        }
        // Runs even with no handler or after a throwing cancel; a token that was finished in the
        // meantime is ignored by finish.
        Registry::shared().finish(token, kCancelled);
    }
}

}  // namespace

void* Quillon_TaskAgent::Create() {
    try {
        // Converted to the base before it becomes a void pointer, so that casting it back to
        // HostTaskAgent gives a valid pointer.
        return static_cast<HostTaskAgent*>(new Quillon_TaskAgent);
    } catch (...) {
        taskAgentLog().error("the task agent could not be allocated; this instance takes no drop tasks");
        return nullptr;
    }
}

HostResult Quillon_TaskAgent::ReceiveTask(HostTask* received) {
    std::unique_ptr<HostTask> task(received);
    if (!task) return kHostSuccess;
    uint64_t token = 0;
    uint64_t taskID = 0;
    TaskFamily family{};
    RequestStorage storage;
    std::optional<QuillonTaskHandlerContractV1> handler;
    try {
        uint32_t type = 0;
        if (task->GetType(&type) != kHostSuccess) type = 0;
        if (task->GetID(&taskID) != kHostSuccess) taskID = 0;
        const auto known = FamilyFromTypeID(type);
        if (!known) {
            taskAgentLog().error("task {} is type '{}', which this panel does not implement", taskID, CodeName(type));
            markRefused(*task);
            return kHostErrorUnimplemented;
        }
        family = *known;
        const char* name = FamilyName(family);
        if (auto refusal = parse(*task, family, storage)) {
            taskAgentLog().error("task {} ({}) refused: {}", taskID, name, *refusal);
            markRefused(*task);
            return kHostErrorInvalidArgument;
        }
        // This is a copy, so replacing the handler during invoke does not change the contract in
        // use here.
        handler = Registry::shared().handler();
        if (!handler) {
            taskAgentLog().error("task {} ({}) has no registered handler", taskID, name);
            markRefused(*task);
            return kHostErrorUnimplemented;
        }
        const auto admitted = Registry::shared().admit(task, this, family, taskID);
        if (!admitted) {
            taskAgentLog().error("task {} ({}) refused: {} tasks are already live", taskID, name, kLiveTaskBound);
            markRefused(*task);
            return kHostErrorTooManyTasks;
        }
        token = *admitted;
    } catch (...) {
        // admit may have taken the task before the throw, so the pointer can be null here.
        if (task) markRefused(*task);
        return kHostErrorUnknownException;
    }

    int32_t answer = 0;
    try {
        const QuillonTaskRequestV1 request = storage.record(family, token, taskID);
        answer = handler->invoke(handler->context, &request, &kSink);
    } catch (...) {
        taskAgentLog().error("task {} ({}) threw after admission", taskID, FamilyName(family));
        // The registry owns the task now, so the failure goes through the token; if the handler
        // already finished it, this does nothing.
        Registry::shared().finish(token, kAdmittedTaskThrew);
        return kHostErrorUnknownException;
    }
    if (answer == QUILLON_TASK_ANSWER_ACCEPTED) return kHostSuccess;
    if (answer == QUILLON_TASK_ANSWER_ANSWERED) {
        // If the token was finished during invoke, finish finds nothing and this failure is
        // dropped; otherwise the host gets an error for a task that was only claimed as answered.
        Registry::shared().finish(
            token, TaskResult::failure(FailureCode::internalFailure, "the task handler reported completion without answering"));
        return kHostSuccess;
    }
    Registry::shared().finish(token, TaskResult::failure(FailureCode::unsupportedTask,
                                                         std::string(FamilyName(family)) + " is not implemented by this panel"));
    return kHostErrorUnimplemented;
}

HostResult Quillon_TaskAgent::CancelAllTasks() {
    try {
        cancelAll(Registry::shared().markCancelled([this](const LiveTask& t) { return t.agent == this; }));
    } catch (...) {
    }
    return kHostSuccess;
}

HostResult Quillon_TaskAgent::CancelTask(uint64_t taskID) {
    // 0 also stands for an ID that could not be read, so matching it could cancel unrelated tasks.
    if (taskID == 0) return kHostSuccess;
    try {
        // Matches by ID alone, so a task received by another agent instance is cancelled too.
        cancelAll(Registry::shared().markCancelled([taskID](const LiveTask& t) { return t.taskID == taskID; }));
    } catch (...) {
    }
    return kHostSuccess;
}

}  // namespace kadro::shim
