// The task agent over tasks of the stand-in host, with no handler and with test handlers: outcomes,
// the live-task bound, progress, cancellation and the completions a handler can send.
#include "NorviQuillonKit/Shim/Log/ShimLog.h"
#include "NorviQuillonKit/Shim/Tasks/Quillon_TaskAgent.h"
#include "NorviQuillonKit/Shim/Tasks/TaskRegistry.h"
#include "NorviQuillonKit/Shim/Tasks/TaskSink.h"
#include "StandIns/Host/StandInDropTask.h"

#include "FamilyCodes.h"
#include "LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

using namespace kadro::shim;
using namespace kadro::shim::QuillonTask;
using namespace kadro::shim::testing;
using standin::StandInDropTask;
using standin::StandInTaskRecord;
using ::testing::ElementsAre;

namespace {

constexpr auto kBound = std::chrono::seconds(10);

// A handler whose answer the drag text names: "answer" completes inside invoke and returns 0,
// "silent" returns 0 without answering, "decline" returns 2, "throw" throws, anything else is
// accepted and left for the test to answer.
struct TestHandler {
    std::mutex mutex;
    std::vector<QuillonTaskRequestV1> requests;
    std::vector<std::vector<std::string>> trackIDs;
    std::vector<uint64_t> accepted;
    std::vector<uint64_t> cancelled;
    const QuillonTaskSinkV1* sink = nullptr;

    static int32_t invoke(void* context, const QuillonTaskRequestV1* request, const QuillonTaskSinkV1* sink) {
        auto& self = *static_cast<TestHandler*>(context);
        const std::string text = request->drag_data;
        {
            std::lock_guard lock(self.mutex);
            self.requests.push_back(*request);
            self.trackIDs.emplace_back(request->track_ids, request->track_ids + request->num_tracks);
            self.sink = sink;
        }
        if (text == "answer") {
            const char* files[] = {"/answered.wav"};
            const QuillonTaskCompletionV1 done{1, QUILLON_TASK_OUTCOME_COMPLETED, 1, files, 0, 0, nullptr, 0, nullptr};
            sink->complete(request->token, &done);
            return QUILLON_TASK_ANSWER_ANSWERED;
        }
        if (text == "silent") return QUILLON_TASK_ANSWER_ANSWERED;
        if (text == "decline") return QUILLON_TASK_ANSWER_DECLINED;
        if (text == "throw") throw std::runtime_error("the test handler throws");
        std::lock_guard lock(self.mutex);
        self.accepted.push_back(request->token);
        return QUILLON_TASK_ANSWER_ACCEPTED;
    }
    static void cancel(void* context, uint64_t token) {
        auto& self = *static_cast<TestHandler*>(context);
        std::lock_guard lock(self.mutex);
        self.cancelled.push_back(token);
    }
    QuillonTaskHandlerContractV1 contract() { return {QUILLON_TASK_CONTRACT_VERSION, this, invoke, cancel}; }
    uint64_t lastAccepted() {
        std::lock_guard lock(mutex);
        return accepted.back();
    }
};

QuillonTaskCompletionV1 completion(uint32_t outcome) { return {1, outcome, 0, nullptr, 0, 0, nullptr, 0, nullptr}; }

class TaskAgent : public ::testing::Test {
protected:
    TaskAgent() { Registry::shared().setHandler(nullptr); }
    ~TaskAgent() override {
        agent.CancelAllTasks();
        other.CancelAllTasks();
        Registry::shared().setHandler(nullptr);
    }

    void install() { ASSERT_EQ(QuillonTask_SetHandlerV1(&contract), 0); }

    // Sends a task of the family with the drag text; its answer.
    HostResult send(uint32_t family, const std::string& text, std::shared_ptr<StandInTaskRecord> record,
                    Quillon_TaskAgent& to, uint64_t id = 7) {
        return to.ReceiveTask(StandInDropTask::make(family, id, text, std::move(record)).release());
    }
    HostResult send(uint32_t family, const std::string& text, std::shared_ptr<StandInTaskRecord> record) {
        return send(family, text, std::move(record), agent);
    }

    TestHandler handler;
    QuillonTaskHandlerContractV1 contract = handler.contract();
    Quillon_TaskAgent agent, other;
};

}  // namespace

TEST_F(TaskAgent, WithoutAHandlerEveryFamilyIsRefused) {
    LogCapture log(taskAgentLog());
    for (const uint32_t family : kFamilies) {
        auto record = std::make_shared<StandInTaskRecord>();
        EXPECT_EQ(send(family, "clip", record), -20009);
        EXPECT_EQ(record->status(), HostTaskStatus::error);
        EXPECT_TRUE(record->released());
    }
    EXPECT_EQ(log.count("task 7 (DropToTrack) has no registered handler"), 1u);
    EXPECT_EQ(log.count("task 7 (DropToFile) has no registered handler"), 1u);

    auto record = std::make_shared<StandInTaskRecord>();
    EXPECT_EQ(agent.ReceiveTask(new standin::StandInTask(0x41586400, 9, record)), -20009);
    EXPECT_EQ(record->status(), HostTaskStatus::error);
    EXPECT_EQ(log.count("task 9 is type 'AXd?', which this panel does not implement"), 1u);
    EXPECT_EQ(agent.ReceiveTask(nullptr), 0);

    auto refused = std::make_shared<StandInTaskRecord>();
    auto task = StandInDropTask::make(kHost, 3, "clip", refused);
    task->value(0x685F656D, uint32_t{5});
    EXPECT_EQ(agent.ReceiveTask(task.release()), -20043);
    EXPECT_EQ(refused->status(), HostTaskStatus::error);
    EXPECT_EQ(log.count("task 3 (DropToHost) refused: host_edit_mode names base 0x5"), 1u);
}

TEST_F(TaskAgent, HandlerContractsInstalledAndRefused) {
    const QuillonTaskHandlerContractV1 version2{2, nullptr, TestHandler::invoke, nullptr};
    const QuillonTaskHandlerContractV1 noInvoke{1, nullptr, nullptr, nullptr};
    install();
    LogCapture log(taskAgentLog());
    EXPECT_EQ(QuillonTask_SetHandlerV1(&version2), -20043);
    EXPECT_EQ(QuillonTask_SetHandlerV1(&noInvoke), -20043);
    EXPECT_EQ(log.count("refused a task handler: version 2, invoke present"), 1u);
    EXPECT_EQ(log.count("refused a task handler: version 1, invoke missing"), 1u);
    EXPECT_EQ(Registry::shared().handler()->context, &handler);  // the previous one stays
    EXPECT_EQ(QuillonTask_SinkV1(), &kSink);
    EXPECT_EQ(QuillonTask_SinkV1()->version, 1u);
}

TEST_F(TaskAgent, TheHandlersOutcomesAsATable) {
    install();
    struct Case {
        const char* text;
        HostResult answer;
        HostTaskStatus status;
        std::string log;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"answer", 0, HostTaskStatus::done, "", {"/answered.wav"}},
        {"silent", 0, HostTaskStatus::error,
         "task 7 (DropToTimeline) failed with code 6: the task handler reported completion without answering", {}},
        {"decline", -20009, HostTaskStatus::error,
         "task 7 (DropToTimeline) failed with code 2: DropToTimeline is not implemented by this panel", {}},
        {"throw", -20042, HostTaskStatus::error, "task 7 (DropToTimeline) threw after admission", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log(taskAgentLog());
        auto record = std::make_shared<StandInTaskRecord>();
        EXPECT_EQ(send(kTimeline, c.text, record), c.answer);
        EXPECT_EQ(record->status(), c.status);
        EXPECT_EQ(record->files(), c.files);
        if (!c.log.empty()) {
            EXPECT_EQ(log.count(c.log), 1u);
        }
        EXPECT_EQ(Registry::shared().liveCount(), 0u);
    }
}

TEST_F(TaskAgent, TheRequestCarriesTheArguments) {
    install();
    for (const uint32_t family : kFamilies) send(family, "answer", std::make_shared<StandInTaskRecord>());
    ASSERT_EQ(handler.requests.size(), 4u);
    const auto& track = handler.requests[0];
    EXPECT_EQ(track.family, kTrack);
    EXPECT_EQ(track.host_task_id, 7u);
    EXPECT_NE(track.token, 0u);
    EXPECT_EQ(handler.trackIDs[0], (std::vector<std::string>{"Dialog 1", "Music 1"}));
    EXPECT_TRUE(track.has_host_edit_mode && track.has_time_samples);
    EXPECT_EQ(track.host_edit_mode, 1u);
    EXPECT_EQ(track.time_samples, 48000);
    EXPECT_EQ(handler.requests[1].num_tracks, 0u);
    EXPECT_EQ(handler.requests[1].time_samples, 96000);
    EXPECT_FALSE(handler.requests[2].has_time_samples);
    EXPECT_EQ(handler.requests[2].host_edit_mode, 3u);
    EXPECT_FALSE(handler.requests[3].has_host_edit_mode);
    EXPECT_EQ(handler.requests[3].track_ids, nullptr);
    EXPECT_LT(handler.requests[0].token, handler.requests[3].token);
}

TEST_F(TaskAgent, SixtyFourLiveTasksFromThreadsThenTheSixtyFifthIsRefused) {
    install();
    std::vector<std::shared_ptr<StandInTaskRecord>> records(64);
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 8; ++i) {
                auto& record = records[size_t(t * 8 + i)];
                record = std::make_shared<StandInTaskRecord>();
                if (send(kHost, "later", record, t % 2 ? other : agent, uint64_t(t * 8 + i + 1)) == 0) ++accepted;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(accepted, 64);
    EXPECT_EQ(Registry::shared().liveCount(), 64u);

    LogCapture log(taskAgentLog());
    auto refused = std::make_shared<StandInTaskRecord>();
    EXPECT_EQ(send(kHost, "later", refused, agent, 65), -20054);
    EXPECT_EQ(refused->status(), HostTaskStatus::error);
    EXPECT_EQ(log.count("task 65 (DropToHost) refused: 64 tasks are already live"), 1u);
    for (const auto& record : records) EXPECT_EQ(record->status(), std::nullopt);

    // One instance's cancellation leaves the other's tasks live.
    agent.CancelAllTasks();
    EXPECT_EQ(Registry::shared().liveCount(), 32u);
    EXPECT_EQ(handler.cancelled.size(), 32u);
    EXPECT_EQ(records[0]->status(), HostTaskStatus::cancelled);
    EXPECT_EQ(records[8]->status(), std::nullopt);
}

TEST_F(TaskAgent, ProgressOnlyRisesAndStaysInRange) {
    install();
    auto record = std::make_shared<StandInTaskRecord>();
    ASSERT_EQ(send(kFile, "later", record), 0);
    const uint64_t token = handler.lastAccepted();
    for (const double p : {-0.0, 0.5, 0.4, 1.5, std::nan(""), std::numeric_limits<double>::infinity(), -0.1, 0.5, 1.0})
        kSink.reportProgress(token, p);
    EXPECT_THAT(record->progress(), ElementsAre(0.0f, 0.5f, 1.0f));
    kSink.reportProgress(token + 1000, 0.9);  // no such token

    const char* files[] = {"/out/a.wav", "/out/b.wav"};
    const float semitones[] = {2, -1};
    const QuillonTaskCompletionV1 done{1, QUILLON_TASK_OUTCOME_COMPLETED, 2, files, 1, 2, semitones, 0, nullptr};
    std::thread([&] { kSink.complete(token, &done); }).join();
    EXPECT_EQ(record->waitForStatus(kBound), HostTaskStatus::done);
    EXPECT_EQ(record->files(), (std::vector<std::string>{"/out/a.wav", "/out/b.wav"}));
    EXPECT_EQ(record->results().count(0x7473656D), 1u);

    kSink.complete(token, &done);  // already finished: nothing happens
    kSink.reportProgress(token, 1.0);
    EXPECT_EQ(record->progress().size(), 3u);
}

TEST_F(TaskAgent, CancellationAndLateAnswers) {
    install();
    auto first = std::make_shared<StandInTaskRecord>(), second = std::make_shared<StandInTaskRecord>();
    ASSERT_EQ(send(kTrack, "later", first, agent, 11), 0);
    const uint64_t firstToken = handler.lastAccepted();
    ASSERT_EQ(send(kTrack, "later", second, other, 12), 0);
    const uint64_t secondToken = handler.lastAccepted();
    EXPECT_FALSE(kSink.isCancelled(firstToken));

    agent.CancelTask(0);
    EXPECT_EQ(Registry::shared().liveCount(), 2u);
    other.CancelTask(11);  // any agent cancels by the host's task ID
    EXPECT_EQ(first->status(), HostTaskStatus::cancelled);
    EXPECT_EQ(handler.cancelled, std::vector<uint64_t>{firstToken});
    EXPECT_FALSE(kSink.isCancelled(firstToken));  // ended, so no longer live
    const QuillonTaskCompletionV1 done = completion(QUILLON_TASK_OUTCOME_COMPLETED);
    kSink.complete(firstToken, &done);
    EXPECT_EQ(first->status(), HostTaskStatus::cancelled);

    // Cancelled by the handler itself.
    const QuillonTaskCompletionV1 cancelled = completion(QUILLON_TASK_OUTCOME_CANCELLED);
    kSink.complete(secondToken, &cancelled);
    EXPECT_EQ(second->status(), HostTaskStatus::cancelled);
}

TEST_F(TaskAgent, CompletionsAsATable) {
    install();
    const char* nullPath[] = {"/a", nullptr};
    const char* onePath[] = {"/a"};
    const float value[] = {1};
    auto with = [](std::function<void(QuillonTaskCompletionV1&)> change) {
        QuillonTaskCompletionV1 c = completion(QUILLON_TASK_OUTCOME_COMPLETED);
        change(c);
        return c;
    };
    struct Case {
        const char* name;
        std::optional<QuillonTaskCompletionV1> completion;
        std::string log;
        HostTaskStatus status;
    };
    const Case cases[] = {
        {"none", std::nullopt, "failed with code 6: the task handler answered with no result", HostTaskStatus::error},
        {"version 2", with([](auto& c) { c.version = 2; }),
         "failed with code 6: the task handler answered on contract version 2", HostTaskStatus::error},
        {"4097 files", with([](auto& c) { c.num_files = 4097; }),
         "failed with code 6: the handler returned more files than this build accepts", HostTaskStatus::error},
        {"no paths", with([](auto& c) { c.num_files = 1; }),
         "failed with code 6: the handler named files but supplied no paths", HostTaskStatus::error},
        {"a null path", with([&](auto& c) { c.num_files = 2, c.file_paths = nullPath; }),
         "failed with code 6: result file 1 is null", HostTaskStatus::error},
        {"4097 semitones", with([&](auto& c) { c.has_transpose_semitones = 1, c.num_transpose_semitones = 4097; }),
         "failed with code 6: the handler offered more semitone values than this build accepts", HostTaskStatus::error},
        {"no semitone values", with([&](auto& c) { c.has_transpose_semitones = 1, c.num_transpose_semitones = 1; }),
         "failed with code 6: the handler offered semitones but supplied no values", HostTaskStatus::error},
        {"semitones to a track",
         with([&](auto& c) {
             c.num_files = 1, c.file_paths = onePath, c.has_transpose_semitones = 1, c.num_transpose_semitones = 1,
             c.transpose_semitones = value;
         }),
         "result refused: DropToTrack has no transpose_semitones result field", HostTaskStatus::error},
        {"failed without reason", with([](auto& c) { c.outcome = QUILLON_TASK_OUTCOME_FAILED, c.failure_code = 4; }),
         "failed with code 4: the task failed without a reason", HostTaskStatus::error},
        {"failed with reason",
         with([](auto& c) { c.outcome = QUILLON_TASK_OUTCOME_FAILED, c.failure_code = 1, c.failure_message = "bad"; }),
         "failed with code 1: bad", HostTaskStatus::error},
        {"outcome 9", with([](auto& c) { c.outcome = 9; }),
         "failed with code 6: the task handler answered with outcome 9", HostTaskStatus::error},
        {"no files", completion(QUILLON_TASK_OUTCOME_COMPLETED), "", HostTaskStatus::done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(taskAgentLog());
        auto record = std::make_shared<StandInTaskRecord>();
        ASSERT_EQ(send(kTrack, "later", record), 0);
        kSink.complete(handler.lastAccepted(), c.completion ? &*c.completion : nullptr);
        EXPECT_EQ(record->status(), c.status);
        if (!c.log.empty()) {
            EXPECT_EQ(log.count("task 7 (DropToTrack) " + c.log), 1u) << ::testing::PrintToString(log.lines());
        }
        if (c.status == HostTaskStatus::done) {
            EXPECT_EQ(record->results(), (std::map<uint32_t, std::vector<uint8_t>>{{0x665F5F23, {0, 0, 0, 0}}}));
        }
    }
}

TEST_F(TaskAgent, AHostRefusingTheResultEndsTheTaskInError) {
    install();
    LogCapture log(taskAgentLog());
    auto record = std::make_shared<StandInTaskRecord>();
    auto task = StandInDropTask::make(kFile, 5, "later", record);
    task->refuseResult(0x665F5F23, -20033);
    ASSERT_EQ(agent.ReceiveTask(task.release()), 0);
    const QuillonTaskCompletionV1 done = completion(QUILLON_TASK_OUTCOME_COMPLETED);
    kSink.complete(handler.lastAccepted(), &done);
    EXPECT_EQ(record->status(), HostTaskStatus::error);
    EXPECT_EQ(log.count("task 5 (DropToFile) result not written: the host refused the num_files result"), 1u);
}
