/*
 * Tests the two pieces that stand between a panel's handler and the end of its task. The recorder
 * filters progress and settles on one terminal result, whether finish() or cancel() comes first,
 * and tells its two callbacks what it accepted. The handler base class answers the families that a
 * panel does not override. The recorder is driven directly, while the handler's coroutines need an
 * io_context to run.
 */
#include "NorviQuillonKit/Quillon/PanelTaskTerminalRecorder.h"
#include "NorviQuillonKit/Quillon/PanelTaskHandler.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace quillon;

namespace {

// Hands both requests to `handler`'s base entry points; the handler and the results outlive the run.
asio::awaitable<void> bothFamiliesHandled(PanelTaskHandler& handler, PanelDropToTrackRequest trackRequest,
                                          PanelDropToFileRequest fileRequest,
                                          std::optional<PanelTaskResult>& track,
                                          std::optional<PanelTaskResult>& file) {
    // The calls go through the base reference, so virtual dispatch picks the override where there
    // is one. The second request starts after the first has been answered.
    track = co_await handler.handle(trackRequest, PanelTaskHandler::Progress());
    file = co_await handler.handle(fileRequest, PanelTaskHandler::Progress());
}

} // namespace

TEST(PanelTaskTerminalRecorder, AcceptsOnlyRisingFractionsWithinZeroToOne) {
    std::vector<double> told;
    PanelTaskTerminalRecorder recorder([&](PanelTaskProgress p) { told.push_back(p.fraction()); }, nullptr);
    struct Step {
        double fraction;
        bool accepted;
    };
    // A fraction must be above the last accepted one, so the repeated 0.5 and the lower 0.4 are
    // refused. Refused values leave the state alone: after 1.0000001 and NaN the last accepted
    // value is still 0.6, and 1.0 passes.
    for (const auto& step : std::vector<Step>{{-0.0, true},
                                              {0.5, true},
                                              {0.5, false},
                                              {0.4, false},
                                              {0.6, true},
                                              {1.0000001, false},
                                              {std::nan(""), false},
                                              {1.0, true}}) {
        SCOPED_TRACE(step.fraction);
        EXPECT_EQ(recorder.report(step.fraction), step.accepted);
    }
    // The callback sees accepted values alone. The first was -0.0, which compares equal to 0.0.
    EXPECT_EQ(told, (std::vector<double>{0.0, 0.5, 0.6, 1.0}));
    EXPECT_EQ(recorder.progress()->fraction(), 1.0);
}

TEST(PanelTaskTerminalRecorder, EndsExactlyOnceWhicheverComesFirst) {
    int cancels = 0;
    // One counter serves all three recorders, so the expected numbers below add up across them.
    auto count = [&] { ++cancels; };
    const auto done = PanelTaskResult::completed({});

    PanelTaskTerminalRecorder cancelledFirst(nullptr, count);
    EXPECT_TRUE(cancelledFirst.cancel());
    // A finish that comes late is refused and does not replace the cancelled result.
    EXPECT_FALSE(cancelledFirst.finish(done));
    EXPECT_EQ(cancelledFirst.terminalResult(), PanelTaskResult::cancelled());
    EXPECT_EQ(cancels, 1);

    // Once finished, the recorder refuses both a cancel and further progress. The counter stays at
    // 1 because a refused cancel must not run the callback.
    PanelTaskTerminalRecorder finishedFirst(nullptr, count);
    EXPECT_TRUE(finishedFirst.finish(done));
    EXPECT_FALSE(finishedFirst.cancel());
    EXPECT_FALSE(finishedFirst.report(0.5));
    EXPECT_EQ(finishedFirst.terminalResult(), done);
    EXPECT_EQ(cancels, 1);

    // The callback follows the cancelled outcome, not the method: finishing with a cancelled
    // result runs it as well and brings the counter to 2.
    PanelTaskTerminalRecorder finishedCancelled(nullptr, count);
    EXPECT_TRUE(finishedCancelled.finish(PanelTaskResult::cancelled()));
    EXPECT_TRUE(finishedCancelled.isTerminal());
    EXPECT_EQ(cancels, 2);
}

TEST(PanelTaskHandler, UnimplementedFamiliesAnswerUnsupported) {
    // Overriding one overload hides the others by name in the derived class; the using-declaration
    // brings them back.
    struct FileOnly : PanelTaskHandler {
        using PanelTaskHandler::handle;
        asio::awaitable<PanelTaskResult> handle(PanelDropToFileRequest, Progress) override {
            co_return PanelTaskResult::completed({});
        }
    } handler;
    asio::io_context context;
    PanelTaskHandler& base = handler;
    std::optional<PanelTaskResult> track, file;
    // Requests are built outside the coroutine (GCC 12 miscompiles braced lists inside one).
    PanelDropToTrackRequest trackRequest({{"T", 1}}, {PanelHostEditMode::Base::slip, false, false, false}, 0,
                                         "");
    PanelDropToFileRequest fileRequest(std::nullopt, "");
    // co_spawn only queues the coroutine, and run() below executes it to its end. The handler and
    // both results are passed by reference and must live until run() returns.
    asio::co_spawn(context, bothFamiliesHandled(base, trackRequest, fileRequest, track, file),
                   asio::detached);
    context.run();
    // A detached coroutine drops its exceptions, so an empty result here is the sign that one of
    // the calls threw.
    ASSERT_TRUE(track && file);
    const auto failure = track->asFailed();
    ASSERT_TRUE(failure);
    // Compared as a number because the code also leaves the process's C++ types as a plain integer
    // in the completion record.
    EXPECT_EQ(static_cast<std::uint32_t>(failure->code()), 2u);
    EXPECT_EQ(failure->message(), "task family dropToTrack is not implemented by this panel");
    EXPECT_TRUE(file->asCompleted());
}
