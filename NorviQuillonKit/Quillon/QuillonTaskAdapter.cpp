/*
 * Receives drop tasks through C function pointers, runs them on a worker pool and reports their
 * end through the caller's sink. invoke checks the record, builds a typed request, admits a live
 * task to the shared state and spawns the work. The handler's result and a cancel are both posted
 * to the task's strand, where its recorder decides which of them may be sent. Refusals found
 * before admission are sent directly from invoke. Exceptions are caught inside the two contract
 * functions, since none may cross the C boundary.
 */
#include "NorviQuillonKit/Quillon/QuillonTaskAdapter.h"

#include "KadroShared/Core/Utils/WorkerPool.h"
#include "NorviQuillonKit/Quillon/PanelTaskAdapterState.h"
#include "NorviQuillonKit/Quillon/QuillonCText.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"

#include <asio/post.hpp>
#include <asio/strand.hpp>
#include <cstdlib>
#include <memory>

namespace quillon {

namespace {

// Bounds the count before it is used to reserve memory and index the caller's arrays: 4096 passes,
// 4097 is refused.
constexpr std::uint32_t maximumTracks = 4096;
const char* const crossingFailure = "the task could not be carried across the panel boundary";

// Copies the function pointers, so a running task does not refer back to the caller's table.
PanelTaskSink sinkOf(const QuillonTaskSinkV1& table) {
    return {table.reportProgress, table.complete};
}

PanelHostEditMode editModeOf(const QuillonTaskRequestV1& record) {
    if (!record.has_host_edit_mode) throw QuillonError::missingField("host_edit_mode");
    return {record.host_edit_mode, PanelHostEditMode::UnknownModifierPolicy::preserve};
}

// The flag, not the value, tells whether a position was given: with the flag set, 0 is a valid
// position.
std::int64_t timeSamplesOf(const QuillonTaskRequestV1& record) {
    if (!record.has_time_samples) throw QuillonError::missingField("time_samples");
    return record.time_samples;
}

// A null directory is allowed and becomes nullopt, while a directory that is not valid UTF-8 is an
// error.
std::optional<PanelURL> directoryOf(const QuillonTaskRequestV1& record) {
    if (!record.file_directory) return std::nullopt;
    auto path = QuillonCText::read(record.file_directory);
    if (!path) throw QuillonError::unreadableField("file_directory");
    // A relative directory stays relative, and the request refuses it.
    return PanelURL::file(std::move(*path));
}

PanelTaskResult failedResult(PanelTaskFailure::Code code, std::string message) {
    return PanelTaskResult::failed(PanelTaskFailure(code, std::move(message)));
}

asio::awaitable<PanelTaskResult> runHandler(PanelTaskHandler& handler, QuillonTaskAdapter::Request request,
                                            PanelTaskHandler::Progress progress) {
    try {
        // The visit selects the handle overload for the request's type and moves the request into
        // it.
        co_return co_await std::visit([&](auto& typed) { return handler.handle(std::move(typed), progress); },
                                      request);
    } catch (...) {
        // A handler that throws still ends its task once.
        co_return failedResult(PanelTaskFailure::Code::internalFailure,
                               QuillonTaskAdapter::reason(std::current_exception()));
    }
}

asio::awaitable<void> work(std::shared_ptr<PanelTaskHandler> handler, QuillonTaskAdapter::Request request,
                           std::uint64_t token, std::shared_ptr<PanelTaskAdapterLiveTask> task) {
    // The weak pointer keeps a handler that holds on to this callback from keeping the task alive.
    // Once the task is gone, calls do nothing.
    auto progress = [token, task = std::weak_ptr(task)](double fraction) {
        if (auto live = task.lock()) PanelTaskAdapterState::shared().reportProgress(token, fraction, *live);
    };
    // The handler is passed by reference; the shared pointer in this coroutine's frame keeps it
    // alive until the await ends.
    auto result = co_await runHandler(*handler, std::move(request), std::move(progress));
    // After every progress accepted so far, on the same serial executor.
    asio::post(task->deliveries, [task, token, result = std::move(result)] {
        // The strand runs this and a cancel one after the other, and only the one the recorder
        // accepts sends a completion. The removal follows in either case.
        if (task->recorder->finish(result)) QuillonTaskAdapter::send(result, task->family, token, task->sink);
        PanelTaskAdapterState::shared().removeIfCurrent(token, *task);
    });
}

} // namespace

const QuillonTaskHandlerContractV1* QuillonTaskAdapter::sharedContract() {
    static const auto* contract = new QuillonTaskHandlerContractV1{
        QUILLON_TASK_CONTRACT_VERSION, nullptr, &QuillonTaskAdapter::invoke, &QuillonTaskAdapter::cancel};
    return contract;
}

// A null record, a wrong version, token 0 or a sink without complete is declined, because no
// completion could be addressed or delivered. A missing reportProgress is accepted and progress is
// then dropped.
std::int32_t QuillonTaskAdapter::invoke(void*, const QuillonTaskRequestV1* request,
                                        const QuillonTaskSinkV1* sinkTable) noexcept {
    if (!request || request->version != QUILLON_TASK_CONTRACT_VERSION || request->token == 0 || !sinkTable ||
        sinkTable->version != QUILLON_TASK_CONTRACT_VERSION || !sinkTable->complete)
        return QUILLON_TASK_ANSWER_DECLINED;
    const auto family = panelTaskFamily(request->family);
    if (!family) return QUILLON_TASK_ANSWER_DECLINED;
    // This copy is shallow: its pointers still lead to the caller's memory. Everything the
    // background work needs must therefore be copied by makeRequest before invoke returns.
    const QuillonTaskRequestV1 record = *request;
    const PanelTaskSink sink = sinkOf(*sinkTable);
    const auto token = record.token;
    auto& state = PanelTaskAdapterState::shared();
    auto handler = state.handler();
    if (!handler) return QUILLON_TASK_ANSWER_DECLINED;

    bool completed = false;
    try {
        std::optional<Request> typed;
        try {
            typed = makeRequest(*family, record);
        } catch (...) {
            // Set before sending, so that an exception out of send is not answered as DECLINED,
            // which promises that no completion was made.
            completed = true;
            send(failedResult(PanelTaskFailure::Code::invalidArguments, reason(std::current_exception())),
                 *family, token, sink);
            return QUILLON_TASK_ANSWER_ANSWERED;
        }
        auto recorder = std::make_shared<PanelTaskTerminalRecorder>(
            [token, report = sink.reportProgress](PanelTaskProgress progress) {
                if (report) report(token, progress.fraction());
            },
            nullptr);
        auto task = std::make_shared<PanelTaskAdapterLiveTask>(
            std::move(recorder), *family, sink, asio::make_strand(kadro::WorkerPool::shared()));
        // Admission comes before the spawn, so the task is registered before its work can finish
        // and try to remove it.
        if (auto refusal = state.admit(task, token)) {
            completed = true;
            send(failedResult(PanelTaskFailure::Code::internalFailure, std::move(*refusal)), *family, token,
                 sink);
            return QUILLON_TASK_ANSWER_ANSWERED;
        }
        auto handle = kadro::spawn(kadro::WorkerPool::shared(),
                                   work(std::move(handler), std::move(*typed), token, task), "drop task");
        state.attach(std::move(handle), token, *task);
        return QUILLON_TASK_ANSWER_ACCEPTED;
    } catch (...) {
        return completed ? QUILLON_TASK_ANSWER_ANSWERED : QUILLON_TASK_ANSWER_DECLINED;
    }
}

void QuillonTaskAdapter::cancel(void*, std::uint64_t token) noexcept {
    try {
        // Taking the task out of the shared state means a second cancel for the same token finds
        // nothing and returns.
        auto task = PanelTaskAdapterState::shared().remove(token);
        if (!task) return;
        // Queued before the work is stopped, so the handler's answer to the stop comes after it.
        asio::post(task->deliveries, [task, token] {
            if (task->recorder->cancel()) send(PanelTaskResult::cancelled(), task->family, token, task->sink);
        });
        // The handle is attached only after the spawn, so it can be absent here.
        if (task->work) task->work->cancel();
    } catch (...) {
    }
}

// Checks run in a fixed order and the first failure supplies the message. The values are read into
// locals first because C++ does not fix the order of arguments: a track drop lacking both edit
// mode and position always reports host_edit_mode.
QuillonTaskAdapter::Request QuillonTaskAdapter::makeRequest(PanelTaskFamily family,
                                                            const QuillonTaskRequestV1& record) {
    if (!record.drag_data) throw QuillonError::missingField("drag_data");
    auto dragData = QuillonCText::read(record.drag_data);
    if (!dragData) throw QuillonError::unreadableField("drag_data");
    switch (family) {
    case PanelTaskFamily::dropToTrack: {
        auto tracks = trackTargets(record);
        const auto mode = editModeOf(record);
        const auto samples = timeSamplesOf(record);
        return PanelDropToTrackRequest(std::move(tracks), mode, samples, std::move(*dragData));
    }
    case PanelTaskFamily::dropToTimeline: {
        const auto mode = editModeOf(record);
        return PanelDropToTimelineRequest(mode, timeSamplesOf(record), std::move(*dragData));
    }
    case PanelTaskFamily::dropToHost:
        return PanelDropToHostRequest(editModeOf(record), std::move(*dragData));
    case PanelTaskFamily::dropToFile: {
        auto directory = directoryOf(record);
        return PanelDropToFileRequest(std::move(directory), std::move(*dragData));
    }
    }
    // Reached only when the family holds a value outside the four cases.
    throw QuillonError::unreadableField("family");
}

std::vector<PanelTrackTarget> QuillonTaskAdapter::trackTargets(const QuillonTaskRequestV1& record) {
    if (record.num_tracks > maximumTracks) throw QuillonError::trackCountOutOfRange(record.num_tracks);
    std::vector<PanelTrackTarget> tracks;
    // With no tracks the array pointers are not looked at and may be null; the empty list is left
    // to the request's own rules.
    if (record.num_tracks == 0) return tracks;
    // The two arrays run in parallel, so both are required. Either one being null is reported
    // under track_ids.
    if (!record.track_ids || !record.stem_formats) throw QuillonError::unreadableField("track_ids");
    tracks.reserve(record.num_tracks);
    for (std::uint32_t i = 0; i < record.num_tracks; ++i) {
        if (!record.track_ids[i]) throw QuillonError::missingField("track_ids");
        auto identifier = QuillonCText::read(record.track_ids[i]);
        if (!identifier) throw QuillonError::unreadableField("track_ids");
        tracks.push_back({std::move(*identifier), record.stem_formats[i]});
    }
    return tracks;
}

std::string QuillonTaskAdapter::reason(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const QuillonError& e) {
        // Edit mode errors need their own test because they stand before missingField in the enum.
        // Other exceptions get the fixed text, so a handler's own message does not reach the host.
        if (e.isTaskRecord() || e.isEditMode()) return e.what();
        return crossingFailure;
    } catch (...) {
        return crossingFailure;
    }
}

void QuillonTaskAdapter::send(const PanelTaskResult& result, PanelTaskFamily family, std::uint64_t token,
                              const PanelTaskSink& sink) {
    try {
        result.validated(family);
    } catch (...) {
        // The replacement passes through the same check, so the recursion ends only because a
        // failed result is expected to satisfy it.
        send(failedResult(PanelTaskFailure::Code::internalFailure, reason(std::current_exception())), family,
             token, sink);
        return;
    }
    QuillonTaskCompletionV1 record{};
    record.version = QUILLON_TASK_CONTRACT_VERSION;
    if (const auto* completed = result.asCompleted()) {
        static const char* const noPaths[1] = {nullptr};
        static const float noSemitones[1] = {0};
        // Owns the path copies until complete has returned; the record only borrows them, so a
        // receiver must copy what it keeps. The pointers in paths stay valid while this vector
        // grows, since the malloc blocks do not move.
        std::vector<std::unique_ptr<char, decltype(&std::free)>> owned;
        std::vector<const char*> paths;
        for (const auto& file : completed->files) {
            owned.emplace_back(QuillonCText::copy(file.path()), &std::free);
            paths.push_back(owned.back().get());
        }
        record.outcome = QUILLON_TASK_OUTCOME_COMPLETED;
        record.num_files = static_cast<std::uint32_t>(paths.size());
        record.file_paths = paths.empty() ? noPaths : paths.data();
        const auto& semitones = completed->transposeSemitones;
        // The flag separates no semitones from an empty list: absent gives flag 0 and count 0,
        // empty gives flag 1 and count 0. Both point at the placeholder array, so the pointer is
        // not null.
        record.has_transpose_semitones = semitones ? 1 : 0;
        record.num_transpose_semitones = semitones ? static_cast<std::uint32_t>(semitones->size()) : 0;
        record.transpose_semitones = semitones && !semitones->empty() ? semitones->data() : noSemitones;
        sink.complete(token, &record);
    } else if (const auto* failure = result.asFailed()) {
        record.outcome = QUILLON_TASK_OUTCOME_FAILED;
        record.failure_code = static_cast<std::uint32_t>(failure->code());
        // Borrowed from the result, so the message is valid only during the call.
        record.failure_message = failure->message().c_str();
        sink.complete(token, &record);
    } else {
        record.outcome = QUILLON_TASK_OUTCOME_CANCELLED;
        sink.complete(token, &record);
    }
}

} // namespace quillon
