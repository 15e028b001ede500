// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "StandIns/ProTools/StandInTesting/StandInFixture.h"

#include <asio/experimental/awaitable_operators.hpp>

using namespace norvi::protools;
using namespace norvi::protools::testing;
using namespace asio::experimental::awaitable_operators;

namespace {

using Registration = StandInFixture;

// Reduces the requests to their major header versions in the order received, so a whole fallback
// path can be compared in one go, such as {2025, 5, 4}.
std::vector<int> majorsTried(const std::vector<standin::ReceivedRequest>& registrations) {
    std::vector<int> out;
    for (const auto& r : registrations)
        out.push_back(r.version);
    return out;
}

standin::ScriptedReply grpcFailure(int code, std::string message) {
    standin::ScriptedReply reply;
    reply.failure = standin::GrpcFailure{code, std::move(message)};
    return reply;
}

// Keeping the version out of the reply header forces the client to ask with GetPTSLVersion. With
// no `version` given, the host refuses that request too.
standin::HostProfile hostWithoutVersionInHeader(std::optional<standin::ServiceVersion> version) {
    standin::HostProfile profile;
    profile.serviceVersion = version;
    profile.versionInReplyHeader = false;
    return profile;
}

// Three callers connecting at once; each outcome is "ok" or the error's description.
asio::awaitable<std::string> connectOutcome(std::shared_ptr<GRPCPTSLClient> client) {
    // Errors become strings here because && cancels the other operands once one of them throws;
    // the outcome of each caller would then be lost.
    try {
        auto work = client->connect("Co", "App");
        co_await std::move(work);
        co_return "ok";
    } catch (const PTSLError& error) {
        co_return error.description();
    }
}

asio::awaitable<std::vector<std::string>> threeConnects(std::shared_ptr<GRPCPTSLClient> client) {
    // Chained && flattens the three results into one tuple, in the order of the calls.
    auto all = connectOutcome(client) && connectOutcome(client) && connectOutcome(client);
    auto [a, b, c] = co_await std::move(all);
    co_return std::vector<std::string>{a, b, c};
}

} // namespace

TEST_F(Registration, RegistersOnceThenReusesTheConnection) {
    auto client = makeClient();
    run(client->connect("Co", "App"));
    run(client->connect("Other", "Names")); // registered: nothing is sent, names are not compared
    run(perform(*client, PTSLCommand::getPTSLVersion));

    const auto seen = requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].command, ptsl::CId_RegisterConnection);
    EXPECT_EQ(seen[0].taskId, "1");
    EXPECT_EQ(seen[0].sessionId, "");
    // Compared as text, so the order of the keys and the absence of spaces count as well.
    EXPECT_EQ(seen[0].body, R"({"application_name":"App","company_name":"Co"})");
    EXPECT_EQ((std::tuple{seen[0].version, seen[0].versionMinor, seen[0].versionRevision}),
              (std::tuple{2025, 10, 0}));
    EXPECT_EQ(seen[1].taskId, "2");
    EXPECT_FALSE(seen[1].sessionId.empty());
    EXPECT_EQ(seen[1].body, "") << "a command without parameters sends no body at all";
    // The host stated its version in the reply header: no version request was needed.
    EXPECT_EQ(client->hostVersion(), (PTSLVersion{2025, 10, 0}));
}

TEST_F(Registration, ConcurrentCallersShareOneRegistration) {
    auto client = makeClient();
    EXPECT_EQ(run(threeConnects(client)), (std::vector<std::string>{"ok", "ok", "ok"}));
    EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), 1u);

    // A failed registration fails every joiner alike and leaves nothing behind.
    auto second = makeClient();
    script(ptsl::CId_RegisterConnection, grpcFailure(14, "host went away"));
    const std::string failed = "connectionFailed: host went away";
    EXPECT_EQ(run(threeConnects(second)), (std::vector<std::string>{failed, failed, failed}));
    EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), 2u);
    run(second->connect("Co", "App"));
    EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), 3u);
}

TEST_F(Registration, FallsBackOverHeaderVersions) {
    auto profile = standIn.host().profile();
    profile.refusedHeaderVersions = {{2025, 10, 0}, {5, 0, 0}, {4, 0, 0}};
    // `profile` is a copy, so a change to it reaches the host only through setProfile.
    standIn.host().setProfile(profile);
    auto client = makeClient();
    const auto error = failure(client->connect("Co", "App"));
    EXPECT_EQ(error, PTSLError::protocolVersionMismatch("Request header version 4.0.0 is not supported"));
    // Each refused version costs one request. The error that comes out is that of the last
    // attempt, hence 4.0.0 in its text.
    EXPECT_EQ(majorsTried(requestsOf(ptsl::CId_RegisterConnection)), (std::vector<int>{2025, 5, 4}));

    // The next registration starts from the last version tried; 5 is accepted now and stays.
    profile.refusedHeaderVersions = {{2025, 10, 0}, {4, 0, 0}};
    standIn.host().setProfile(profile);
    run(client->connect("Co", "App"));
    // The record is cumulative: 2025, 5, 4 belong to the failed connect. The new one starts at 4,
    // is refused, and moves on to 5, which later commands then carry too.
    EXPECT_EQ(majorsTried(requestsOf(ptsl::CId_RegisterConnection)), (std::vector<int>{2025, 5, 4, 4, 5}));
    run(perform(*client, PTSLCommand::getPTSLVersion));
    EXPECT_EQ(requests().back().version, 5);
    EXPECT_EQ(requests().back().versionMinor, 0);
}

TEST_F(Registration, OnlyADeadlineOnTheCurrentHeaderFallsBack) {
    // Not reachable, no deadline: the registration ends at once and starts over next time.
    auto client = makeClient();
    script(ptsl::CId_RegisterConnection, grpcFailure(14, "connection refused"));
    EXPECT_EQ(failure(client->connect("Co", "App")), PTSLError::connectionFailed("connection refused"));
    EXPECT_EQ(majorsTried(requestsOf(ptsl::CId_RegisterConnection)), (std::vector<int>{2025}));

    script(ptsl::CId_RegisterConnection, grpcFailure(4, "Deadline Exceeded"));
    // The scripted deadline uses up the 2025 attempt, and the fallback to 5 gets a normal reply.
    // The first 2025 in the record is from the refused connection before.
    run(client->connect("Co", "App"));
    EXPECT_EQ(majorsTried(requestsOf(ptsl::CId_RegisterConnection)), (std::vector<int>{2025, 2025, 5}));

    // With a major-only header, a deadline ends the registration.
    auto legacy = makeClient(PTSLHeaderVersion::legacy(5));
    script(ptsl::CId_RegisterConnection, grpcFailure(4, "deadline exceeded"));
    EXPECT_EQ(failure(legacy->connect("Co", "App")).kind(), PTSLError::Kind::connectionFailed);
    // Three requests from the first client and just one from this one: no second version was
    // tried.
    EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), 4u);
}

TEST_F(Registration, AsksForTheHostVersionOnceWhenRepliesDoNotStateIt) {
    standIn.host().setProfile(hostWithoutVersionInHeader(standin::ServiceVersion{2025, 6, 0}));
    auto client = makeClient();
    run(client->connect("Co", "App"));
    EXPECT_EQ(client->hostVersion(), (PTSLVersion{2025, 6, 0}));
    EXPECT_EQ(requestsOf(ptsl::CId_GetPTSLVersion).size(), 1u);

    // A major and a minor number are both needed, as numbers; a missing revision counts as 0.
    // Anything less leaves the version unknown, but connect still succeeds.
    const std::pair<std::optional<std::string>, std::optional<PTSLVersion>> replies[] = {
        {R"({"version": 2025, "version_minor": 6})", PTSLVersion{2025, 6, 0}},
        {R"({"version": 2021})", std::nullopt},
        {"{}", std::nullopt},
        {R"({"version": "2025"})", std::nullopt},
        {std::nullopt, std::nullopt}, // the host refuses the request
    };
    for (const auto& [body, version] : replies) {
        standIn.host().setProfile(
            hostWithoutVersionInHeader(body ? std::optional(standin::ServiceVersion{}) : std::nullopt));
        // Nothing is scripted for the last row, because the profile without a service version
        // already makes the host refuse.
        if (body) {
            standin::ScriptedReply reply;
            reply.body = *body;
            script(ptsl::CId_GetPTSLVersion, reply);
        }
        // A new client for each row, since a client asks for the version once and would not look
        // at the later replies.
        auto probed = makeClient();
        run(probed->connect("Co", "App"));
        EXPECT_EQ(probed->hostVersion(), version) << body.value_or("(refused)");
    }
}

TEST_F(Registration, ReplyWithoutConnectionIdLeavesTheClientUnregistered) {
    standIn.host().setProfile(hostWithoutVersionInHeader(standin::ServiceVersion{2025, 10, 0}));
    standin::ScriptedReply noId;
    noId.body = R"({"something_else": 1})";
    script(ptsl::CId_RegisterConnection, noId);
    auto client = makeClient();
    run(client->connect("Co", "App"));
    run(client->connect("Co", "App"));
    EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), 2u);
    EXPECT_EQ(requestsOf(ptsl::CId_GetPTSLVersion).size(), 1u) << "the host version is asked once per client";
}
