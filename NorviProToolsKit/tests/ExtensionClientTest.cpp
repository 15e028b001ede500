// The raw scripting client over its own gRPC wire against the stand-in: envelopes, reply judging,
// each command's body and reading, and the streamed session-data import with every host scenario.
#include "NorviProToolsKit/Client/GRPCPTSLExtensionClient.h"
#include "NorviProToolsKit/Client/GRPCPTSLWire.h"

#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"

#include <asio/steady_timer.hpp>
#include <gtest/gtest.h>

namespace norvi::protools {
// Failures print as their description.
void PrintTo(const PTSLExtensionError& error, std::ostream* out) {
    *out << error.what();
}
} // namespace norvi::protools

namespace kadro {

using norvi::protools::GRPCPTSLExtensionClient;
using norvi::protools::GRPCPTSLWire;
using norvi::protools::PTSLClipListEntry;
using norvi::protools::PTSLExtensionError;
using norvi::protools::PTSLImportStatus;
using norvi::protools::PTSLSessionImport;

namespace {

using Texts = std::vector<std::string>;
using E = PTSLExtensionError;
using R = standin::ScriptedReply;

// The status is the raw wire number, so tests can send values the enum does not know. In this
// suite 2 is in progress, 3 completed, 4 failed, and 6 and 7 are the endings with a bad response.
// A reply with only an error text needs "" for the body before it.
R replyOf(int status, std::string body = {}, std::string errorJSON = {}, int progress = 0) {
    R r;
    r.status = status;
    r.body = std::move(body);
    r.errorJSON = std::move(errorJSON);
    r.progress = progress;
    return r;
}

// Status 3 is completed, so the outcome depends on the body alone.
R bodyOf(std::string body) {
    return replyOf(3, std::move(body));
}

// Fails the gRPC call itself, so the client gets no reply to judge. The code is a gRPC status
// code: 4 is deadline exceeded, 14 unavailable.
R failing(int code, std::string message) {
    R r;
    r.failure = standin::GrpcFailure{code, std::move(message)};
    return r;
}

// Without a header the reply carries no status; the client must then judge by what else is there.
R headerless() {
    R r;
    r.withHeader = false;
    return r;
}

standin::StandInTrack audioTrack(std::string name) {
    standin::StandInTrack t;
    t.name = std::move(name);
    return t;
}

class PTSLExtensionClientTest : public norvi::protools::testing::TypedClientFixture {
protected:
    void SetUp() override {
        TypedClientFixture::SetUp();
        client = std::make_unique<GRPCPTSLExtensionClient>(
            std::make_unique<GRPCPTSLWire>("127.0.0.1", standIn.port()), clock);
    }

    // A registered client with a session open.
    void connected() {
        openSession();
        run(client->connect());
    }

    // Reads the whole profile, changes one setting and writes it back, so other settings a test
    // has made survive.
    void setScenario(standin::ImportScenario scenario) {
        auto profile = standIn.host().profile();
        profile.importScenario = scenario;
        standIn.host().setProfile(profile);
    }

    // The match option is set here as well, because the track counts in these tests depend on each
    // import adding new tracks.
    static PTSLSessionImport importOf(const std::filesystem::path& source) {
        auto request = PTSLSessionImport::templateAtTop(source.string());
        request.matchOption = PTSLSessionImport::MatchOption::importAsNewTrack;
        return request;
    }

    // Imports with the statuses it reports collected.
    asio::awaitable<void> importing(PTSLSessionImport request) {
        // Nothing is sent until the returned awaitable is run. The callback appends to statuses
        // without clearing it, so a test with several imports clears it in between or compares
        // only once.
        return client->importSessionData(
            std::move(request), [this](const PTSLImportStatus& s) { statuses.push_back(s.description()); });
    }

    // Advances the clock by `by` once the stand-in has sent `reports` reports and a silence countdown is
    // parked, so the countdown that times out is the one after those reports.
    void advanceAfter(std::size_t reports, Duration by) {
        auto timer = std::make_shared<asio::steady_timer>(io);
        // The pending wait owns the poll; the poll only knows itself weakly, so nothing is left once it ends.
        auto poll = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> self = poll;
        *poll = [=, this] {
            // Both conditions are needed. Advancing before the reports arrived would end an
            // earlier countdown, and advancing while nothing sleeps would have no effect on a
            // sleep that starts afterwards. The count is taken from the reports that have reached
            // the client's callback.
            if (statuses.size() >= reports && clock->parkedSleeps() > 0) return clock->advance(by);
            // Real time, since the manual clock does not move until this poll moves it.
            timer->expires_after(std::chrono::milliseconds(2));
            // The lock succeeds because the poll is owned while it runs: on the first call by the
            // local pointer, later by the handler that is calling it.
            timer->async_wait([next = self.lock()](auto) { (*next)(); });
        };
        (*poll)();
    }

    // Holds streamed and unary sends alike; the streaming flag of each request tells them apart.
    std::vector<standin::ReceivedRequest> imports() { return requestsOf(ptsl::CId_Import); }

    // A small AAF of the corpus: one mono track of four clips.
    std::filesystem::path corpusAAF() {
        // An empty path means the corpus is not on this machine, and the tests that need it skip
        // themselves.
        const auto dir = testing::corpusDir();
        if (dir.empty()) return {};
        return dir / "aaf/libaaf/aaf/DR_Mono_Clip_Positioning.aaf";
    }

    // Sleeps end only when a test advances the clock, so the silence limit cannot run out by
    // chance on a slow machine.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::unique_ptr<GRPCPTSLExtensionClient> client;
    std::vector<std::string> statuses;
    testing::LogCapture log;
};

// The check happens in the client: both calls fail, and the host has seen no request at all, not
// even a registration attempt.
TEST_F(PTSLExtensionClientTest, CommandsBeforeRegistrationSendNothing) {
    openSession();
    EXPECT_EQ(extensionFailure(client->isHostReady()), E::notConnected());
    EXPECT_EQ(extensionFailure(client->importSessionData(PTSLSessionImport{}, {})), E::notConnected());
    EXPECT_TRUE(requests().empty());
}

TEST_F(PTSLExtensionClientTest, RegistersOnItsOwnConnectionWithFixedHeader) {
    connected();
    EXPECT_TRUE(run(client->isHostReady()));
    const auto sentRequests = requests();
    // Exactly two requests: the readiness check must not register again or ask for anything else
    // first.
    ASSERT_EQ(sentRequests.size(), 2u);
    const auto& registration = sentRequests[0];
    // The registration has no session id to send, as its reply is what brings one. Requests after
    // it carry that id.
    EXPECT_EQ(registration.sessionId, "");
    EXPECT_EQ(kadro::Json::parse(registration.body),
              kadro::Json({{"application_name", "Kadro"}, {"company_name", "Norvi"}}));
    const auto& check = sentRequests[1];
    EXPECT_EQ(check.command, ptsl::CId_HostReadyCheck);
    EXPECT_EQ(check.sessionId, client->sessionID());
    EXPECT_FALSE(client->sessionID().empty());
    EXPECT_EQ(check.taskId, "");
    // A command without parameters sends empty text, not an empty JSON object.
    EXPECT_EQ(check.body, "");
    // This client stays on header version 5.0.0 and does not go through the list of candidates
    // that the typed client tries.
    EXPECT_EQ(std::tuple(check.version, check.versionMinor, check.versionRevision), std::tuple(5, 0, 0));
    EXPECT_EQ(log.messages("[PTSL+]", "ptsl"), std::vector<std::string>{"[PTSL+] Connected as Norvi/Kadro"});

    auto profile = standIn.host().profile();
    profile.hostReady = false;
    standIn.host().setProfile(profile);
    // The answer comes from the host on each call: a change of the profile shows without a new
    // registration.
    EXPECT_FALSE(run(client->isHostReady()));
}

TEST_F(PTSLExtensionClientTest, RegistrationWithoutSessionIdKeepsTheEarlierOne) {
    connected();
    const auto earlier = client->sessionID();
    // The scripted reply takes the place of the host's own. An empty id is treated as a malformed
    // response although the status says completed.
    script(ptsl::CId_RegisterConnection, bodyOf(R"({"session_id":""})"));
    EXPECT_EQ(extensionFailure(client->connect()),
              E::malformedResponse("RegisterConnection", R"({"session_id":""})"));
    // The new id replaces the old one only after it proved usable, so a failed second registration
    // leaves the client able to go on.
    EXPECT_EQ(client->sessionID(), earlier);
}

TEST_F(PTSLExtensionClientTest, RepliesAreJudgedByStatusAndErrorList) {
    connected();
    // The first message has blanks and a line break around it, the second has no warning flag.
    // Messages are trimmed and joined with "; ", and a missing flag counts as a real error.
    const std::string twoErrors =
        R"({"errors":[{"command_error_message":"  no track \n","is_warning":false},)"
        R"({"command_error_message":"second"}]})";
    // A failed status always fails the command, and so does an error that is not a warning, even
    // under status 3. Error text that is not JSON matters only with a failed status, where it is
    // quoted. A blank body is accepted, while one that is not a JSON object is malformed. A reply
    // without header or error text passes.
    const struct {
        standin::ScriptedReply reply;
        std::optional<E> expected;
    } cases[] = {
        {replyOf(4), E::commandFailed("setTimelineSelection", "failed")},
        {replyOf(7), E::commandFailed("setTimelineSelection", "failedWithBadErrorResponse")},
        {standin::ScriptedReply::warnings({"just so you know"}), std::nullopt},
        {replyOf(3, "", twoErrors), E::commandFailed("setTimelineSelection", "no track; second")},
        {replyOf(3, "", "not json at all"), std::nullopt},
        {replyOf(4, "", "not json at all"), E::commandFailed("setTimelineSelection", "not json at all")},
        {bodyOf(" \n"), std::nullopt},
        {bodyOf("[1,2]"), E::malformedResponse("setTimelineSelection", "[1,2]")},
        {headerless(), std::nullopt},
    };
    for (const auto& c : cases) {
        script(ptsl::CId_SetTimelineSelection, c.reply);
        if (c.expected)
            EXPECT_EQ(extensionFailure(client->setTimelineSelection(0, 10)), *c.expected)
                << c.reply.errorJSON;
        else
            EXPECT_NO_THROW(run(client->setTimelineSelection(0, 10))) << c.reply.errorJSON;
    }
    // Four lines for nine replies: the accepted ones leave no failure line, and neither does the
    // malformed body.
    EXPECT_EQ(log.messages("[PTSL+] setTimelineSelection failed", "ptsl"),
              (Texts{"[PTSL+] setTimelineSelection failed: failed",
                     "[PTSL+] setTimelineSelection failed: failedWithBadErrorResponse",
                     "[PTSL+] setTimelineSelection failed: no track; second",
                     "[PTSL+] setTimelineSelection failed: not json at all"}));
}

TEST_F(PTSLExtensionClientTest, WireFailuresNameTheCommand) {
    connected();
    // Code 4 alone turns into a timeout; other wire failures such as 14 keep their message as a
    // failed command.
    script(ptsl::CId_HostReadyCheck, failing(4, "Deadline Exceeded"));
    EXPECT_EQ(extensionFailure(client->isHostReady()), E::timedOut("hostReadyCheck"));
    script(ptsl::CId_HostReadyCheck, failing(14, "connection refused"));
    EXPECT_EQ(extensionFailure(client->isHostReady()),
              E::commandFailed("hostReadyCheck", "connection refused"));
    // The body is a JSON object, but its field has the wrong type. Such errors carry the wire name
    // HostReadyCheck, whereas failures of the call say hostReadyCheck.
    script(ptsl::CId_HostReadyCheck, bodyOf(R"({"is_host_ready":"yes"})"));
    EXPECT_EQ(extensionFailure(client->isHostReady()),
              E::malformedResponse("HostReadyCheck", R"({"is_host_ready":"yes"})"));

    // Has to come last, as nothing in this test starts the host again.
    standIn.stop();
    const auto refused = extensionFailure(client->sessionTimecodeRate());
    EXPECT_EQ(refused.kind(), E::Kind::commandFailed);
    EXPECT_EQ(refused.command(), "getSessionTimeCodeRate");
    // The wording of a refused connection comes from gRPC, so only its presence is checked.
    EXPECT_FALSE(refused.detail().empty());
}

TEST_F(PTSLExtensionClientTest, TimecodeRateAsTheHostWritesIt) {
    connected();
    EXPECT_EQ(run(client->sessionTimecodeRate()), "STCR_Fps25");
    // The rate is handed on as text whatever its JSON type, so 30 becomes "30". A missing field
    // gives empty text and no error.
    script(ptsl::CId_GetSessionTimeCodeRate, bodyOf(R"({"time_code_rate":30})"));
    EXPECT_EQ(run(client->sessionTimecodeRate()), "30");
    script(ptsl::CId_GetSessionTimeCodeRate, bodyOf("{}"));
    EXPECT_EQ(run(client->sessionTimecodeRate()), "");
}

TEST_F(PTSLExtensionClientTest, SessionReportAsksForSampleTimes) {
    connected();
    const auto report = run(client->sessionReport());
    EXPECT_NE(report.find("Reel 1"), std::string::npos);
    const auto body = kadro::Json::parse(requestsOf(ptsl::CId_ExportSessionInfoAsText).back().body);
    // The time format is sent under both names, location_type and track_offset_options, which
    // PTSLVocabulary chooses between by host version. This client does not ask for the version, so
    // neither field may be dropped.
    EXPECT_EQ(body.size(), 13u);
    EXPECT_EQ(body["location_type"], "TLType_Samples");
    EXPECT_EQ(body["track_offset_options"], "Samples");
    EXPECT_EQ(body["output_type"], "ESI_String");
    // Unlike the timecode rate, the report must be text: a number is refused.
    script(ptsl::CId_ExportSessionInfoAsText, bodyOf(R"({"session_info":7})"));
    EXPECT_EQ(extensionFailure(client->sessionReport()).command(), "ExportSessionInfoAsText");
}

TEST_F(PTSLExtensionClientTest, ClipListRowsAndPositions) {
    connected();
    // One row with every kind of irregular field. The id 17 becomes text, the missing name becomes
    // empty, and a position may be text or a number. "4x" is not read as 4 but counts as absent,
    // and so does a point that is not an object.
    script(
        ptsl::CId_GetClipList,
        bodyOf(R"({"clip_list":[{"clip_id":17,"start_point":{"position":"480"},"end_point":{"position":960},)"
               R"("src_start_point":{"position":"4x"},"src_end_point":7}]})"));
    EXPECT_EQ(run(client->clipList()),
              (std::vector<PTSLClipListEntry>{{"17", "", 480, 960, std::nullopt, std::nullopt}}));
    // The first request asks with offset 0 and limit 0, leaving the page size to the host.
    EXPECT_EQ(kadro::Json::parse(requestsOf(ptsl::CId_GetClipList).back().body),
              kadro::Json({{"pagination_request", {{"limit", 0}, {"offset", 0}}}}));
    // A row that is not an object fails the whole list; skipping it would return a list that looks
    // complete.
    script(ptsl::CId_GetClipList, bodyOf(R"({"clip_list":[1]})"));
    EXPECT_EQ(extensionFailure(client->clipList()),
              E::malformedResponse("GetClipList", R"({"clip_list":[1]})"));
}

TEST_F(PTSLExtensionClientTest, PagedClipListIsReadWholeOrRefused) {
    // 2^33 does not fit in 32 bits. If a position were cut down on the way, the fifth clip would
    // start at 400 instead of 2^33 + 400.
    const std::int64_t past32Bits = std::int64_t{1} << 33;
    openSession([&](standin::StandInSession& s) {
        s.tracks.push_back(audioTrack("A"));
        for (int i = 0; i < 5; ++i)
            s.clips.push_back(
                {"c" + std::to_string(i), "f", "A", past32Bits + i * 100, 0, 50, "id" + std::to_string(i)});
    });
    auto profile = standIn.host().profile();
    // Five clips at two per page take three requests: 2 + 2 + 1.
    profile.maxPageSize = 2;
    standIn.host().setProfile(profile);
    run(client->connect());
    const auto clips = run(client->clipList());
    ASSERT_EQ(clips.size(), 5u);
    EXPECT_EQ(clips[4], (PTSLClipListEntry{"id4", "c4", past32Bits + 400, past32Bits + 450, 0, 50}));
    EXPECT_EQ(requestsOf(ptsl::CId_GetClipList).size(), 3u);

    // The host announces four clips but sends none. The client stops with an error, because asking
    // again could go on forever and returning what it has would hide the gap.
    script(ptsl::CId_GetClipList, bodyOf(R"({"clip_list":[],"pagination_response":{"total":4}})"));
    EXPECT_EQ(extensionFailure(client->clipList()),
              E::commandFailed("cidGetClipList", "the host listed 0 of 4 clips and sent no further page"));
}

TEST_F(PTSLExtensionClientTest, SelectionSpotAndMarkerChangeTheSession) {
    openSession([](standin::StandInSession& s) {
        s.tracks.push_back(audioTrack("Dialog"));
        s.clips.push_back({"line", "f", "Dialog", 0, 100, 600, "clip-9"});
    });
    run(client->connect());
    // Setting a selection moves more than its two ends: play start and pre-roll go to the in
    // point, 48000, and post-roll goes to the out point, 96000.
    run(client->setTimelineSelection(48000, 96000));
    run(client->spotClip("clip-9", "Dialog", 200000, std::nullopt));
    run(client->createMarker("Scene 2", "00:00:02:00", "from the script", 3));

    const auto s = session();
    EXPECT_EQ(std::tuple(s.selectionIn, s.selectionOut, s.playStartMarker, s.preRollStart, s.postRollStop),
              std::tuple(48000, 96000, 48000, 48000, 96000));
    // Spotting places another instance: the first clip stays at 0 and the new one starts at 200000
    // with the same id and source values.
    ASSERT_EQ(s.clips.size(), 2u);
    EXPECT_EQ(s.clips[1], (standin::StandInClip{"line", "f", "Dialog", 200000, 100, 600, "clip-9"}));
    // The marker's two seconds come back as 96000 samples, which is 2 * 48000. Start and end are
    // equal.
    ASSERT_EQ(s.memoryLocations.size(), 1u);
    EXPECT_EQ(s.memoryLocations[0],
              (standin::StandInMemoryLocation{1, "Scene 2", 96000, 96000, true, "", 3, "from the script"}));

    const auto spot = kadro::Json::parse(requestsOf(ptsl::CId_SpotClipsByID).back().body);
    // Without a color the attributes are left out altogether, not sent as null or zero.
    EXPECT_FALSE(spot.contains("clip_instance_attributes"));
    // The position travels as text although the method takes a number.
    EXPECT_EQ(spot["dst_location_data"]["location"]["location"], "200000");
    run(client->spotClip("clip-9", "Dialog", 0, 5));
    EXPECT_EQ(kadro::Json::parse(requestsOf(ptsl::CId_SpotClipsByID).back().body)["clip_instance_attributes"],
              kadro::Json({{"color_index", 5}}));
    // The host refuses an unknown clip id. Only the kind is compared, as the wording is the
    // host's.
    EXPECT_EQ(extensionFailure(client->spotClip("nope", "Dialog", 0, std::nullopt)).kind(),
              E::Kind::commandFailed);
}

TEST_F(PTSLExtensionClientTest, SessionDataImportOfACorpusAAFAddsItsTracks) {
    const auto source = corpusAAF();
    if (source.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus): no AAF to import";
    connected();
    run(importing(importOf(source)));
    EXPECT_EQ(statuses, (Texts{"queued 0%", "inProgress 50%", "completed 100%"}));
    const auto s = session();
    ASSERT_EQ(s.tracks.size(), 1u);
    EXPECT_EQ(s.tracks[0].name, "Audio 1");
    ASSERT_EQ(s.clips.size(), 4u);
    for (const auto& clip : s.clips) {
        EXPECT_EQ(clip.track, "Audio 1");
        EXPECT_FALSE(clip.clipId.empty());
    }
    // One streamed request shows that the import went through without the unary fallback.
    EXPECT_EQ(imports().size(), 1u);
    EXPECT_TRUE(imports()[0].streaming);
    // The blank after "Import" keeps the closing "Imported" line out of this list; that line is
    // checked on its own below.
    EXPECT_EQ(log.messages("[PTSL+] Import ", "ptsl"),
              (Texts{"[PTSL+] Import queued 0%", "[PTSL+] Import inProgress 50%",
                     "[PTSL+] Import completed 100%"}));
    EXPECT_EQ(log.messages("[PTSL+] Imported", "ptsl"),
              std::vector<std::string>{"[PTSL+] Imported \"" + source.string() + "\""});

    // Imported again, the track names stay unique.
    run(importing(importOf(source)));
    // The second import adds a track beside the first, and the new one gets a suffix because
    // "Audio 1" is taken.
    EXPECT_EQ(session().tracks.back().name, "Audio 1.1");
}

TEST_F(PTSLExtensionClientTest, ImportScenariosOfTheHost) {
    const auto source = corpusAAF();
    if (source.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus): no AAF to import";
    connected();
    const std::string failedMessage = "The session data of " + source.string() + " could not be imported";
    // A warning about missing media still fails the call, although the import ran to the end and
    // its track is in the session. A stream that stops at 60% fails too, and neither is sent
    // again. Only a host that refuses to stream gets a second request, the unary one, which
    // reports no progress.
    const struct {
        standin::ImportScenario scenario;
        std::optional<E> expected;
        std::vector<std::string> statuses;
        std::size_t importsSent;
        std::size_t tracksAdded;
    } cases[] = {
        {standin::ImportScenario::fail,
         E::commandFailed("Import", failedMessage),
         {"queued 0%", "failed 0%"},
         1,
         0},
        {standin::ImportScenario::warnOnly,
         E::commandFailed("Import", "Some clips were imported without their media"),
         {"queued 0%", "inProgress 50%", "completed 100%"},
         1,
         1},
        {standin::ImportScenario::endWithoutTerminal,
         E::commandFailed("Import", "the status stream ended at inProgress 60% without a final report"),
         {"queued 0%", "inProgress 60%"},
         1,
         0},
        {standin::ImportScenario::refuseStreaming, std::nullopt, {}, 2, 1},
    };
    for (const auto& c : cases) {
        setScenario(c.scenario);
        statuses.clear();
        // The recorded requests and the session's tracks add up over the cases, so each case is
        // measured by the difference.
        const auto before = imports().size();
        const auto tracksBefore = session().tracks.size();
        if (c.expected)
            EXPECT_EQ(extensionFailure(importing(importOf(source))), *c.expected)
                << static_cast<int>(c.scenario);
        else
            EXPECT_NO_THROW(run(importing(importOf(source))));
        EXPECT_EQ(statuses, c.statuses) << static_cast<int>(c.scenario);
        EXPECT_EQ(imports().size() - before, c.importsSent) << static_cast<int>(c.scenario);
        EXPECT_EQ(session().tracks.size() - tracksBefore, c.tracksAdded) << static_cast<int>(c.scenario);
    }
    // Refers to the last row of the table, so the refused stream has to stay the last case.
    EXPECT_FALSE(imports().back().streaming) << "the fallback is the unary call";
    EXPECT_EQ(log.messages("[PTSL+] Import streaming unavailable", "ptsl"),
              std::vector<std::string>{
                  "[PTSL+] Import streaming unavailable (Import does not stream on this host), "
                  "falling back to the plain call"});
}

TEST_F(PTSLExtensionClientTest, SilentImportTimesOutWithoutAFallback) {
    const auto source = corpusAAF();
    if (source.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus): no AAF to import";
    connected();
    setScenario(standin::ImportScenario::goSilent);
    // Called before the import is started, as it only sets up a poll that then runs beside it. The
    // clock moves by exactly the limit, so a silence of that length is already a timeout.
    advanceAfter(2, GRPCPTSLExtensionClient::importSilenceLimit);
    EXPECT_EQ(extensionFailure(importing(importOf(source))), E::timedOut("Import"));
    EXPECT_EQ(statuses, (Texts{"queued 0%", "inProgress 40%"}));
    // No second request after a timeout: the host may still be working on the first, and sending
    // it again could add the tracks twice.
    EXPECT_EQ(imports().size(), 1u);
    // Waits in real time, up to five seconds, because the cancellation reaches the host on its own
    // schedule.
    EXPECT_TRUE(standIn.host().waitForCancelledCall(std::chrono::seconds(5)))
        << "the silent call is cancelled";
    EXPECT_TRUE(session().tracks.empty());
}

TEST_F(PTSLExtensionClientTest, ScriptedImportStreams) {
    connected();
    // The unary call follows only when the stream ended before any report. Once a report has
    // arrived, a break is an error and nothing is sent again. Status 6 without an error text
    // passes as success here, although isFailure counts a completed task with a bad response as a
    // failure. Status 9 is unknown and is treated as one more interim report.
    const struct {
        const char* what;
        standin::StreamScript stream;
        std::optional<E> expected;
        std::size_t importsSent;
    } cases[] = {
        {"a report without header keeps the stream going",
         {{headerless(), replyOf(3, "", "", 100)}, false},
         std::nullopt,
         1},
        {"completed with a bad response and no error text", {{replyOf(6)}, false}, std::nullopt, 1},
        {"a stream that ends at once: the unary call", {{}, false}, std::nullopt, 2},
        {"a stream that breaks after a report: never sent again",
         {{replyOf(2, "", "", 10), failing(14, "host went away")}, false},
         E::commandFailed("Import", "the status stream failed after inProgress 10%: host went away"),
         1},
        {"an unknown status does not end the stream",
         {{replyOf(9), replyOf(3, "", "", 100)}, false},
         std::nullopt,
         1},
    };
    for (const auto& c : cases) {
        // Scripted anew for each case. In the case with the empty stream the second request is
        // unary and is answered by the host's own import.
        standIn.host().scriptStream(ptsl::CId_Import, c.stream);
        const auto before = imports().size();
        // The unary fallback imports a session file of the host's own.
        standIn.host().withSessions(
            [](standin::SessionStore& store) { store.files["/Sessions/Other.ptx"] = {}; });
        if (c.expected)
            EXPECT_EQ(extensionFailure(importing(importOf("/Sessions/Other.ptx"))), *c.expected) << c.what;
        else
            EXPECT_NO_THROW(run(importing(importOf("/Sessions/Other.ptx")))) << c.what;
        EXPECT_EQ(imports().size() - before, c.importsSent) << c.what;
    }
    // A stream that ends at once falls back without this log line; it appears when the host
    // refuses to stream.
    EXPECT_TRUE(log.messages("[PTSL+] Import streaming unavailable", "ptsl").empty());
    EXPECT_EQ(log.messages("[PTSL+] Import UNRECOGNIZED", "ptsl"),
              std::vector<std::string>{"[PTSL+] Import UNRECOGNIZED(9) 0%"});
}

TEST(PTSLSessionImportTest, TemplateImportTokens) {
    const auto request = PTSLSessionImport::templateAtTop("/T/Template.ptx");
    // The expected value is filled by position, so a field added in the middle shifts the ones
    // after it. The four flags at the end need special care, as swapping two of them still
    // compiles.
    EXPECT_EQ(request, (PTSLSessionImport{"/T/Template.ptx", PTSLSessionImport::AudioOption::copyFromSource,
                                          1000, PTSLSessionImport::VideoOption::copyFromSource,
                                          PTSLSessionImport::MatchOption::importAsNewTrack,
                                          PTSLSessionImport::PlaylistOption::doNotImport,
                                          PTSLSessionImport::TimecodeMapping::maintainRelative, "01:00:00:00",
                                          false, false, false, true}));
    EXPECT_EQ(enumFromText<PTSLSessionImport::PlaylistOption>("DoNotImport"),
              PTSLSessionImport::PlaylistOption::doNotImport);
    // Text that names no option gives an empty result, not a default option.
    EXPECT_EQ(enumFromText<PTSLSessionImport::MatchOption>("MatchTracks"), std::nullopt);
}

} // namespace
} // namespace kadro
