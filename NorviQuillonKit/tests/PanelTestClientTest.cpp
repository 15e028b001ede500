// The test panel client against the real socket server, with application commands in envelopes.
#include "NorviQuillonKit/QuillonTesting/DaemonServerHarness.h"

#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelAnalyticsRequest.h"

#include <gtest/gtest.h>

namespace quillon::testing {
namespace {

using kadro::KadroCommand;
using kadro::PanelRPC;
using JobProgress = kadro::JobProgress;

// Builds the same one-step progress for the router's answers and for the test's expectations, so
// the two can be compared as whole values.
JobProgress snapshot(JobProgress::StepState state) {
    JobProgress::Step step;
    step.id = "importing";
    step.title = "Importing";
    step.state = state;
    JobProgress progress;
    progress.steps.push_back(step);
    return progress;
}

// Serves a few application commands the way the daemon's router does: values in envelopes.
class EnvelopeRouter final : public PanelDaemonRouter {
public:
    // Translates the opcode's raw value into an application command and picks the answer. A
    // command without a branch, such as stopJob, falls through to the refusal at the end.
    asio::awaitable<Bytes> route(PanelOpcode opcode, std::uint64_t, Bytes payload,
                                 Progress progress) override {
        const auto command = kadro::kadroCommand(opcode.rawValue);
        if (command == KadroCommand::analytics)
            co_return PanelCodec::encode(PanelRPC::Encoded<kadro::PanelEmpty>{});
        if (command == KadroCommand::runJob)
            co_return co_await runJob(std::move(payload), std::move(progress));
        if (command == KadroCommand::ensureReady) co_return co_await waitForGate();
        // Thrown inside the route, this reaches the client as an error answer that carries the
        // code "staleJob".
        throw QuillonDaemonError::refused("staleJob", "No job with this id is running.");
    }
    // Notes the request id so the test can see which requests were cancelled. The list is guarded
    // because the test reads it too.
    asio::awaitable<void> cancel(std::uint64_t requestID) override {
        std::lock_guard lock(mutex);
        cancelled.push_back(requestID);
        co_return;
    }
    asio::awaitable<void> shutdownWhenIdle() override { co_return; }

    kadro::OneShot<bool> gate;
    std::mutex mutex;
    std::vector<std::uint64_t> cancelled;

private:
    // Decodes the job first, so a payload that is no ImportJob fails before any progress is sent.
    // It then reports running and completed, and answers with an outcome that holds the completed
    // snapshot.
    static asio::awaitable<Bytes> runJob(Bytes payload, Progress progress) {
        const auto job = PanelCodec::decode<PanelRPC::Decoded<kadro::ImportJob>>(payload).value;
        for (auto state : {JobProgress::StepState::running, JobProgress::StepState::completed}) {
            auto report = progress(PanelProgress{0, 1, PanelCodec::encode(snapshot(state))});
            // Waiting for each report before making the next keeps the two snapshots in order
            // ahead of the answer.
            co_await std::move(report);
        }
        co_return PanelCodec::encode(
            PanelRPC::Encoded<kadro::ImportOutcome>{{snapshot(JobProgress::StepState::completed), {}}});
    }
    // Never opened: only a cancel ends it.
    asio::awaitable<Bytes> waitForGate() {
        auto wait = gate.wait();
        co_await std::move(wait);
        co_return Bytes{};
    }
};

// Walks one client through a whole session. Each request has an id of its own, 1 to 5, and
// answer(id) collects the progress and the final value or error for that id.
TEST(PanelTestClient, HelloCommandsProgressErrorsCancelAndShutdown) {
    auto router = std::make_shared<EnvelopeRouter>();
    DaemonServerHarness harness(router);
    auto client = harness.client();
    EXPECT_EQ(client->handshake().negotiatedCapabilities.rawValue, 7u);

    client->command(KadroCommand::analytics, 1, kadro::PanelAnalyticsRequest::panelOpened);
    const auto analytics = client->answer(1);
    EXPECT_TRUE(analytics.progress.empty());
    EXPECT_EQ(analytics.value<kadro::PanelEmpty>(), kadro::PanelEmpty{});

    client->command(KadroCommand::runJob, 2, kadro::ImportJob{});
    const auto job = client->answer(2);
    // An ASSERT, because the lines below index into progress and would read past its end if a
    // report were missing.
    ASSERT_EQ(job.progress.size(), 2u);
    EXPECT_EQ(job.progress[1].total, 1u);
    // The detail is a separately encoded JobProgress without an envelope, unlike the final answer,
    // so it is decoded by hand.
    EXPECT_EQ(PanelCodec::decode<JobProgress>(job.progress[1].detail),
              snapshot(JobProgress::StepState::completed));
    EXPECT_EQ(job.value<kadro::ImportOutcome>().progress, snapshot(JobProgress::StepState::completed));

    client->command(KadroCommand::stopJob, 3, kadro::Uuid::random());
    const auto refused = client->answer(3);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), "staleJob");
    // Asking an error answer for its value throws, so a refusal cannot be mistaken for an empty
    // success.
    EXPECT_THROW(refused.value<kadro::PanelEmpty>(), std::runtime_error);

    // ensureReady waits on a gate that nobody opens, so an answer to request 4 can come from the
    // cancel alone.
    client->command(KadroCommand::ensureReady, 4, kadro::PanelEmpty{});
    client->cancel(4);
    const auto cancelled = client->answer(4);
    ASSERT_TRUE(cancelled.error);
    EXPECT_EQ(cancelled.error->code(), "cancelled");

    client->shutdown(5);
    EXPECT_TRUE(client->closedWithoutMoreFrames());
    // The lock is needed to read the list. It must hold just 4: neither the finished requests nor
    // the shutdown may add a cancel.
    std::lock_guard lock(router->mutex);
    EXPECT_EQ(router->cancelled, std::vector<std::uint64_t>{4});
}

} // namespace
} // namespace quillon::testing
