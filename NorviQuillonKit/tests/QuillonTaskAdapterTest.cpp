/*
 * Drives the task adapter through its C contract, as a plug-in would: a request record and a sink
 * table go in, and progress and one completion come back through plain functions. invoke() returns
 * 1 when the task was accepted and completes later, 0 when it was answered at once with a failure,
 * and 2 when the call was declined and nothing is sent. Handlers run on the adapter's threads, so
 * the tests wait on the shared sinkLog. The adapter's state is shared by the whole process; the
 * fixture therefore installs its handler before each test, and cancels what is left and removes
 * the handler afterwards.
 */
#include "NorviQuillonKit/Quillon/QuillonTaskAdapter.h"
#include "NorviQuillonKit/Quillon/PanelTaskAdapterState.h"

#include "KadroShared/Core/Async/ManualClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

// An owned copy of one completion record. The strings are copied during the callback because the
// tests read them after it has returned, when the record's pointers may no longer be valid.
struct Completion {
    std::uint64_t token;
    std::uint32_t outcome;
    std::uint32_t code;
    std::string message;
    std::vector<std::string> files;
};

// What the plug-in's sink received, shared by the C functions below. Each test uses tokens of its own
// range; late completions of an earlier test's tasks fall outside it and are ignored.
struct SinkLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Completion> completions;
    std::vector<std::pair<std::uint64_t, double>> progress;
    // Half-open range of accepted tokens. While both are 0 it is empty and nothing is logged.
    std::uint64_t low = 0, high = 0;

    // Clears the log and moves the range under one lock, so a late completion cannot slip in
    // between the two steps.
    void window(std::uint64_t from, std::uint64_t to) {
        std::lock_guard lock(mutex);
        completions.clear();
        progress.clear();
        low = from;
        high = to;
    }
    // Takes no lock itself: the caller must already hold mutex, as both sink functions do.
    bool inWindow(std::uint64_t token) const { return token >= low && token < high; }
    // Waits for the hand-over from the background tasks, not for time to pass.
    bool waitFor(std::size_t count) {
        // Waits until at least count completions have arrived since the last window() call,
        // refusals included. Returns false after 10 seconds, so a lost completion fails the test
        // instead of hanging it.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return completions.size() >= count; });
    }
    std::vector<Completion> snapshot() {
        std::lock_guard lock(mutex);
        return completions;
    }
};

// Global because the sink table holds plain function pointers, which cannot capture a log of their
// own.
SinkLog sinkLog;

void reportProgress(std::uint64_t token, double fraction) {
    std::lock_guard lock(sinkLog.mutex);
    if (sinkLog.inWindow(token)) sinkLog.progress.emplace_back(token, fraction);
}

void complete(std::uint64_t token, const QuillonTaskCompletionV1* record) {
    Completion c{token,
                 record->outcome,
                 record->failure_code,
                 record->failure_message ? record->failure_message : "",
                 {}};
    // A completed record must supply both arrays, even when the handler gave no semitone values.
    // This runs before the token is checked, so it covers late completions as well.
    if (record->outcome == QUILLON_TASK_OUTCOME_COMPLETED) {
        EXPECT_NE(record->file_paths, nullptr);
        EXPECT_NE(record->transpose_semitones, nullptr);
    }
    for (std::uint32_t i = 0; i < record->num_files; ++i)
        c.files.emplace_back(record->file_paths[i]);
    // Locked after the record has been copied, so the log is held just for the check and the
    // append.
    std::lock_guard lock(sinkLog.mutex);
    if (!sinkLog.inWindow(token)) return;
    sinkLog.completions.push_back(std::move(c));
    sinkLog.changed.notify_all();
}

const QuillonTaskSinkV1 sink{1, &reportProgress, &complete, nullptr};
// The progress function is optional; the complete function is not, as the declined calls below
// show.
const QuillonTaskSinkV1 sinkWithoutProgress{1, nullptr, &complete, nullptr};

// Answers by what the drag data says: "sleep" parks on the manual clock until advanced or cancelled.
struct ScriptedHandler : PanelTaskHandler {
    // Time stands still until a test calls advance(), so a sleeping task stays live for as long as
    // the test needs it.
    kadro::ManualClock clock{kadro::ManualClock::Sleeps::waitForAdvance};
    // Counts bodies that reached their answer. A cancel ends the sleep but not the body, so
    // cancelled tasks are counted here too.
    std::atomic<int> returned{0};
    std::atomic<int> running{0}; // handler bodies not yet ended, cancelled ones included

    // Counts in its constructor and destructor, so running goes down however the body ends, by an
    // answer or by an exception.
    struct Running {
        std::atomic<int>& count;
        explicit Running(std::atomic<int>& c) : count(c) { ++count; }
        ~Running() { --count; }
    };

    using PanelTaskHandler::handle;
    asio::awaitable<PanelTaskResult> handle(PanelDropToTimelineRequest request, Progress progress) override {
        const Running scope(running);
        const auto& script = request.dragData();
        if (script == "sleep") co_await clock.sleep(1h);
        // Of these six values 0.2, 0.7 and 1.0 should reach the sink: 0.1 and the second 0.2 do
        // not rise above the first, and NaN is no valid fraction.
        if (script == "progress")
            for (double f : {0.2, 0.1, 0.2, 0.7, std::nan(""), 1.0})
                progress(f);
        ++returned;
        if (script == "web")
            co_return PanelTaskResult::completed({*PanelURL::parse("https://example.com/a.wav")});
        co_return PanelTaskResult::completed({PanelURL::file("/tmp/out.wav")});
    }
};

// A C request together with the arrays it points into. Returning a Record by value keeps the
// pointers good, because a moved vector keeps its buffer; a copy would still point into the
// original. The drag data is not owned and must outlive the record.
struct Record {
    QuillonTaskRequestV1 request{};
    std::vector<const char*> ids;
    std::vector<std::uint32_t> stems;

    static Record timeline(std::uint64_t token, const char* dragData) {
        Record r;
        r.request = {1, 0x4158644C, token, 99, 0, nullptr, nullptr, 1, 0x1, 1, 480, nullptr, dragData};
        return r;
    }
    static Record track(std::uint64_t token, std::vector<const char*> ids) {
        Record r;
        r.ids = std::move(ids);
        // One stem value per track, so the two parallel arrays have the length given in the
        // request.
        r.stems.assign(r.ids.size(), 0x1);
        r.request = {1,
                     0x41586454,
                     token,
                     99,
                     static_cast<std::uint32_t>(r.ids.size()),
                     r.ids.data(),
                     r.stems.data(),
                     1,
                     0x1,
                     1,
                     0,
                     nullptr,
                     ""};
        return r;
    }
};

class QuillonTaskAdapterTest : public ::testing::Test {
protected:
    // Gives each test a fresh block of 1000 tokens: the first gets 1000 to 1999, the next 2000 to
    // 2999. Blocks start above 0 because token 0 is declined.
    void SetUp() override {
        static std::uint64_t windows = 0;
        first = 1000 * ++windows;
        sinkLog.window(first, first + 1000);
        PanelTaskAdapterState::shared().setHandler(handler);
    }
    // Cancels the whole block without tracking which tasks are live, since a cancel for an unknown
    // token does nothing. It then waits up to about 5 seconds for the handler bodies to end.
    void TearDown() override {
        for (std::uint64_t token = first; token < first + 1000; ++token)
            QuillonTaskAdapter::cancel(nullptr, token);
        PanelTaskAdapterState::shared().setHandler(nullptr);
        // Cancelled bodies end on the adapter's threads: let them finish before the process exits.
        for (int i = 0; i < 5000 && handler->running.load() > 0; ++i)
            std::this_thread::sleep_for(1ms);
        // The counter drops while the body is still being left; the pause gives the adapter's own
        // work after it time to finish.
        std::this_thread::sleep_for(20ms);
    }
    std::int32_t invoke(const Record& record, const QuillonTaskSinkV1* table = &sink) {
        return contract->invoke(contract->context, &record.request, table);
    }

    std::uint64_t first = 0; // this test's tokens: first to first + 999
    const QuillonTaskHandlerContractV1* contract = QuillonTaskAdapter::sharedContract();
    std::shared_ptr<ScriptedHandler> handler = std::make_shared<ScriptedHandler>();
};

} // namespace

// Covers calls that cannot be answered, such as one with no usable sink or token, and those for
// which there is no known family or handler. Each returns 2 and the log stays empty.
TEST_F(QuillonTaskAdapterTest, MalformedCallsAreDeclinedWithoutACompletion) {
    EXPECT_EQ(contract->version, 1u);
    EXPECT_EQ(contract->context, nullptr);
    // The records reuse one token, since a declined call must not claim it.
    auto versionTwo = Record::timeline(first + 1, "");
    versionTwo.request.version = 2;
    auto unknownFamily = Record::timeline(first + 1, "");
    unknownFamily.request.family = 0x41586458;
    const QuillonTaskSinkV1 noComplete{1, &reportProgress, nullptr, nullptr};
    const QuillonTaskSinkV1 sinkVersionTwo{2, &reportProgress, &complete, nullptr};
    EXPECT_EQ(invoke(versionTwo), 2);
    EXPECT_EQ(invoke(unknownFamily), 2);
    EXPECT_EQ(invoke(Record::timeline(0, "")), 2);
    EXPECT_EQ(invoke(Record::timeline(first + 1, ""), nullptr), 2);
    EXPECT_EQ(invoke(Record::timeline(first + 1, ""), &noComplete), 2);
    EXPECT_EQ(invoke(Record::timeline(first + 1, ""), &sinkVersionTwo), 2);
    EXPECT_EQ(contract->invoke(nullptr, nullptr, &sink), 2);
    // The same well-formed record is declined once no handler is installed.
    PanelTaskAdapterState::shared().setHandler(nullptr);
    EXPECT_EQ(invoke(Record::timeline(first + 1, "")), 2);
    EXPECT_TRUE(sinkLog.snapshot().empty());
}

// These records have a usable token and sink, so the fault can be reported. The completion arrives
// before invoke() returns 0, which is why the loop reads the log without waiting.
TEST_F(QuillonTaskAdapterTest, UnreadableRecordsAreAnsweredWithOneFailure) {
    auto noEditMode = Record::timeline(first + 3, "");
    noEditMode.request.has_host_edit_mode = 0;
    // A null pointer means the field was not supplied; an empty string would be valid drag data.
    auto noDragData = Record::timeline(first + 4, nullptr);
    auto badBase = Record::timeline(first + 5, "");
    badBase.request.host_edit_mode = 0x9;
    std::vector<const char*> many(5000, "T");
    auto tooMany = Record::track(first + 6, many);
    auto none = Record::track(first + 7, {});
    // The third identifier is not valid UTF-8. The message names the field, not the index of the
    // bad entry.
    auto badUTF8 = Record::track(first + 8, {"A", "B", "\xFF\xFE"});
    auto relativeDirectory = Record::timeline(first + 9, "");
    relativeDirectory.request.family = 0x41586446;
    relativeDirectory.request.file_directory = "relative/dir";
    struct Case {
        const Record* record;
        std::string message;
    };
    const std::vector<Case> cases{
        {&noEditMode, "the task did not supply host_edit_mode"},
        {&noDragData, "the task did not supply drag_data"},
        {&badBase, "unsupported host edit mode base 0x9"},
        {&tooMany, "the task named 5000 target tracks"},
        {&none, "the task named no target track"},
        {&badUTF8, "the task's track_ids could not be read"},
        {&relativeDirectory, "file is not an absolute file directory"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].message);
        EXPECT_EQ(invoke(*cases[i].record), 0);
        const auto completions = sinkLog.snapshot();
        // Counts up by one per case, so a record answered twice or not at all shows at once.
        ASSERT_EQ(completions.size(), i + 1);
        EXPECT_EQ(completions.back().token, cases[i].record->request.token);
        EXPECT_EQ(completions.back().outcome, 2u);
        EXPECT_EQ(completions.back().code, 1u);
        EXPECT_EQ(completions.back().message, cases[i].message);
    }
}

TEST_F(QuillonTaskAdapterTest, AcceptedTasksCompleteOnceWithTheirProgressInOrder) {
    EXPECT_EQ(invoke(Record::timeline(first + 11, "progress")), 1);
    ASSERT_TRUE(sinkLog.waitFor(1));
    // The sink gets the rising fractions alone, in order, out of the six that the handler reports.
    EXPECT_EQ(sinkLog.progress, (std::vector<std::pair<std::uint64_t, double>>{
                                    {first + 11, 0.2}, {first + 11, 0.7}, {first + 11, 1.0}}));
    const auto done = sinkLog.snapshot().at(0);
    EXPECT_EQ(done.outcome, 1u);
    EXPECT_EQ(done.files, std::vector<std::string>{"/tmp/out.wav"});

    // Empties the log so that waitFor(1) below cannot be satisfied by the first task's completion.
    sinkLog.window(first, first + 1000);
    EXPECT_EQ(invoke(Record::timeline(first + 12, "progress"), &sinkWithoutProgress), 1);
    ASSERT_TRUE(sinkLog.waitFor(1));
    EXPECT_TRUE(sinkLog.progress.empty());
    EXPECT_EQ(sinkLog.snapshot().at(0).outcome, 1u);
}

// The handler itself reports success, but with an https file. The result is checked before
// delivery, so the plug-in sees outcome 2 with code 6, not the code 1 given for unreadable
// requests.
TEST_F(QuillonTaskAdapterTest, AResultThatBreaksTheRulesFailsAsInternal) {
    EXPECT_EQ(invoke(Record::timeline(first + 13, "web")), 1);
    ASSERT_TRUE(sinkLog.waitFor(1));
    const auto failed = sinkLog.snapshot().at(0);
    EXPECT_EQ(failed.outcome, 2u);
    EXPECT_EQ(failed.code, 6u);
    EXPECT_EQ(failed.message, "a result file is not an absolute file path");
}

TEST_F(QuillonTaskAdapterTest, ALiveTokenAndThe65thTaskAreRefused) {
    EXPECT_EQ(invoke(Record::timeline(first + 21, "sleep")), 1);
    // The refusal is sent under the same token as the live task, which goes on running and still
    // holds its place.
    EXPECT_EQ(invoke(Record::timeline(first + 21, "sleep")), 0);
    auto refused = sinkLog.snapshot();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].token, first + 21);
    EXPECT_EQ(refused[0].code, 6u);
    EXPECT_EQ(refused[0].message, "the panel is already running a task under this token");

    // 63 tasks, tokens first + 22 to first + 84, join the one already asleep and make 64. The next
    // one is refused.
    for (std::uint64_t token = first + 22; token < first + 22 + 63; ++token)
        ASSERT_EQ(invoke(Record::timeline(token, "sleep")), 1);
    EXPECT_EQ(invoke(Record::timeline(first + 100, "sleep")), 0);
    EXPECT_EQ(sinkLog.snapshot().back().message, "the panel is already running as many tasks as it accepts");

    QuillonTaskAdapter::cancel(nullptr, first + 30);
    // Three completions: the two refusals above and now the cancelled task. Its place is free
    // again, so the last invoke() is accepted.
    ASSERT_TRUE(sinkLog.waitFor(3));
    EXPECT_EQ(sinkLog.snapshot().back().token, first + 30);
    EXPECT_EQ(sinkLog.snapshot().back().outcome, 3u);
    EXPECT_EQ(invoke(Record::timeline(first + 101, "sleep")), 1);
}

TEST_F(QuillonTaskAdapterTest, CancelRacingTheHandlerCompletesOnceAsCancelled) {
    QuillonTaskAdapter::cancel(nullptr, first + 55); // unknown: nothing
    EXPECT_EQ(invoke(Record::timeline(first + 41, "sleep")), 1);
    QuillonTaskAdapter::cancel(nullptr, first + 41);
    ASSERT_TRUE(sinkLog.waitFor(1));
    // Two hours cover the handler's sleep of one hour, should the cancel not have ended it
    // already.
    handler->clock.advance(2h);
    // The handler still answers; its answer must not make a second completion.
    for (int i = 0; i < 1000 && handler->returned == 0; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(handler->returned, 1);
    // Leaves time for a second completion to show up; without the pause the count could be read
    // too early.
    std::this_thread::sleep_for(50ms);
    const auto completions = sinkLog.snapshot();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].outcome, 3u);
    EXPECT_EQ(completions[0].token, first + 41);
}

TEST_F(QuillonTaskAdapterTest, ATokenTakenAgainAfterACancelStaysLiveWhenTheOldWorkEnds) {
    EXPECT_EQ(invoke(Record::timeline(first + 1, "sleep")), 1);
    QuillonTaskAdapter::cancel(nullptr, first + 1);
    EXPECT_EQ(invoke(Record::timeline(first + 1, "sleep")), 1); // the token is free again
    // The first task's handler answers after its cancel; its end must not take the new task's place.
    for (int i = 0; i < 1000 && handler->returned == 0; ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(handler->returned, 1);
    std::this_thread::sleep_for(20ms);
    // The clock was never advanced, so the second task is still asleep and its token must be
    // refused. Had the first task's end released the place by token alone, this call would return
    // 1.
    EXPECT_EQ(invoke(Record::timeline(first + 1, "sleep")), 0);
    EXPECT_EQ(sinkLog.snapshot().back().message, "the panel is already running a task under this token");
}
