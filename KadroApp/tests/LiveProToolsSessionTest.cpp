// The live session against the stand-in over real gRPC.
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <asio/bind_cancellation_slot.hpp>
#include <gmock/gmock.h>

#include <functional>
#include <thread>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = ProToolsTrackInfo::Kind;
using Width = ProToolsTrackInfo::Width;

class LiveSession : public LiveSessionFixture {};

// The shared pointer is taken by value, so the coroutine frame keeps the session alive while the
// call is held. The names are dropped to give all these helpers one signature, which lets the case
// tables hold them as plain function pointers.
asio::awaitable<void> heldTrackNamesRead(std::shared_ptr<LiveProToolsSession> facade) {
    co_await facade->trackNames(false);
}
asio::awaitable<void> heldMarkerCreation(std::shared_ptr<LiveProToolsSession> facade) {
    co_await facade->createMarker("Reel", "01:00:00:00", "");
}
// The call is made in its own statement and the awaitable is moved into co_await, so the temporary
// vector does not live across the suspension. The callee must therefore hold the names itself.
asio::awaitable<void> stoppedTrackDelete(std::shared_ptr<LiveProToolsSession> facade) {
    auto deleting = facade->deleteTracks(std::vector<std::string>{"A"});
    co_await std::move(deleting);
}
asio::awaitable<void> stoppedWidthChange(std::shared_ptr<LiveProToolsSession> facade) {
    auto changing = facade->changeChannelWidth(std::vector<std::string>{"A"}, true);
    co_await std::move(changing);
}
asio::awaitable<void> stoppedDuplication(std::shared_ptr<LiveProToolsSession> facade) {
    auto duplicating = facade->duplicateTracks(std::vector<std::string>{"A"}, 1);
    co_await std::move(duplicating);
}

// ---- reads and the connection rule ----

TEST_F(LiveSession, TrackListMapsKindWidthAndColour) {
    auto facade = facadeFor();
    openSession();
    scriptBody(PTSLCommand::getTrackList, R"({"track_list": [
        {"name": "FX", "type": "TT_BasicFolder", "format": "TF_None", "color": "#3366CC"},
        {"name": "Door", "type": "TT_Audio", "format": "TF_Mono", "parent_folder_name": "FX", "color": "00000000"},
        {"name": "Bus", "type": "TT_RoutingFolder", "format": "TF_Stereo"},
        {"name": "Odd", "type": "TT_Audio", "format": "TF_Unknown"},
        {"name": "Amb", "type": "TT_Audio", "format": "TF_5_1", "parent_folder_name": "FX"},
        {"name": "Room", "type": "TT_Audio", "format": "TFormat_7_1"},
        {"name": "Master", "type": "TT_Master", "format": "TF_Stereo"}],
      "pagination_response": {"total": 7, "offset": 0}})");
    const auto tracks = run(facade->trackList());
    // Width tells mono and stereo apart and calls larger formats other, while the channel count
    // keeps the detail: 5_1 is 6 and 7_1 is 8. "#3366CC" gains an opaque alpha byte and becomes
    // 0xFF3366CC; a colour of all zeros or none at all reads as no colour. "TF_None" and
    // "TF_Unknown" have no count.
    const std::vector<ProToolsTrackInfo> expected = {
        {"FX", Kind::basicFolder, Width::other, "", 0xFF3366CCu, std::nullopt},
        {"Door", Kind::audio, Width::mono, "FX", std::nullopt, 1},
        {"Bus", Kind::routingFolder, Width::stereo, "", std::nullopt, 2},
        {"Odd", Kind::audio, Width::unknown, "", std::nullopt, std::nullopt},
        {"Amb", Kind::audio, Width::other, "FX", std::nullopt, 6},
        {"Room", Kind::audio, Width::other, "", std::nullopt, 8},
        {"Master", Kind::other, Width::stereo, "", std::nullopt, 2},
    };
    EXPECT_EQ(tracks, expected);
}

TEST_F(LiveSession, TrackNamesKeepSessionOrderAndCanDropAllButAudio) {
    auto facade = facadeFor();
    openSession([](standin::StandInSession& s) {
        s.addTrack(folder("DX"));
        s.addTrack(audio("Dia 1", "DX"));
        auto aux = audio("Verb");
        aux.kind = standin::StandInTrack::Kind::aux;
        s.addTrack(aux);
        s.addTrack(audio("Dia 2"));
        auto master = audio("Main");
        master.kind = standin::StandInTrack::Kind::master;
        s.addTrack(master);
    });
    // With true, the folder, the aux and the master drop out and the audio tracks keep their
    // order.
    EXPECT_THAT(run(facade->trackNames(true)), ElementsAre("Dia 1", "Dia 2"));
    EXPECT_THAT(run(facade->trackNames(false)), ElementsAre("DX", "Dia 1", "Verb", "Dia 2", "Main"));
}

TEST_F(LiveSession, CurrentSessionWithAndWithoutAPathOrNoneOpen) {
    auto facade = facadeFor();
    openSession();
    EXPECT_EQ(run(facade->currentSession()),
              (ProToolsSessionIdentity{"Reel 1", "/Sessions/Reel 1/Reel 1.ptx"}));
    // A session without a path is still an open session: the path comes back empty, which differs
    // from the empty optional when none is open.
    openSession([](standin::StandInSession& s) { s.path.clear(); });
    EXPECT_EQ(run(facade->currentSession()), (ProToolsSessionIdentity{"Reel 1", ""}));
    standIn.host().withSessions([](standin::SessionStore& store) { store.close(false); });
    EXPECT_EQ(run(facade->currentSession()), std::nullopt) << "no session open is an answer, not a failure";
}

TEST_F(LiveSession, AFailedTypedCommandMakesTheNextOperationRegisterAgain) {
    auto facade = facadeFor();
    openSession();
    // A first successful call registers the typed channel, so the drop of the flag below can be
    // put down to the failed command.
    run(facade->trackNames(false));
    EXPECT_TRUE(facade->channels().kitIsConnected());

    standin::ScriptedReply refused;
    refused.status = 4;
    refused.errorJSON =
        R"({"errors": [{"command_error_type": "PT_UnknownError", "command_error_message": "No"}]})";
    script(ptsl::CId_Cut, refused);
    // Any exception will do here; the test is about what the failure does to the connection flag,
    // not about its type.
    EXPECT_NE(anyFailure(facade->cut()), nullptr);
    EXPECT_FALSE(facade->channels().kitIsConnected());

    // The typed client keeps its registration, so connecting again sends nothing; the flag shows it.
    run(facade->trackNames(false));
    EXPECT_TRUE(facade->channels().kitIsConnected());
}

// A call the caller's cancellation (a Stop) cuts short ends as an abort on either channel, whatever its
// client makes of the cancelled call; the next call goes through.
TEST_F(LiveSession, ACallCutShortByCancellationIsAnAbort) {
    openSession();
    const struct {
        const char* what;
        ptsl::CommandId held;
        asio::awaitable<void> (*call)(std::shared_ptr<LiveProToolsSession>);
    } cases[] = {
        {"typed", ptsl::CId_GetTrackList, heldTrackNamesRead},
        {"raw", ptsl::CId_CreateMemoryLocation, heldMarkerCreation},
    };
    for (const auto& c : cases) {
        auto facade = facadeFor();
        standin::ScriptedReply slow;
        // The delay is far longer than the polling loops below are meant to take, so the
        // cancellation, not the reply, has to end the call.
        slow.delay = std::chrono::minutes(2);
        script(c.held, slow);
        asio::cancellation_signal cancel;
        // The signal's slot is bound to the completion token, which is how the emit below reaches
        // the coroutine. The future then carries its result or its exception out.
        auto done =
            asio::co_spawn(io, c.call(facade), asio::bind_cancellation_slot(cancel.slot(), asio::use_future));
        // An io context that has run out of work stays stopped, and poll would return at once
        // without this restart.
        io.restart();
        // Waits until the host has received the request, so that the cancellation strikes a call
        // in flight and not one that has yet to start.
        for (int i = 0; i < 5000 && requestsOf(c.held).empty(); ++i) {
            io.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(requestsOf(c.held).size(), 1u) << c.what;
        cancel.emit(asio::cancellation_type::terminal);
        // Polling continues after the emit because the coroutine needs the loop to unwind and
        // complete its future.
        for (int i = 0; i < 5000 && done.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
             ++i) {
            io.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::exception_ptr failure;
        try {
            done.get();
        } catch (...) {
            failure = std::current_exception();
        }
        // A call that ended without an exception fails here too, since failure is then null.
        EXPECT_TRUE(failure && isAbortFailure(failure))
            << c.what << ": " << (failure ? describeFailure(failure) : "no failure");
        // The same session object is used again, so a cancelled call must not leave its channel
        // unusable.
        run(c.call(facade));
    }
}

// A track-gone or session-change wait cut short by cancellation (a Stop) ends the operation as an abort:
// no track reported left standing, no width or duplication reported failed, nothing tried after it.
TEST_F(LiveSession, AWaitCutShortByCancellationIsAnAbortWithNoFailureOfItsOwn) {
    using Arrange = std::function<void(const std::shared_ptr<ManualClock>&)>;
    // Each case arranges a wait that cannot finish by itself, names the operation that enters it,
    // and gives the log line that would show the operation took the cancellation for a failure of
    // its own.
    const struct {
        const char* what;
        std::optional<standin::ServiceVersion> version;
        Arrange arrange;
        asio::awaitable<void> (*call)(std::shared_ptr<LiveProToolsSession>);
        const char* category;
        const char* unwanted;
    } cases[] = {
        {"DeleteTracks answered, the track still there", newest,
         [this](const std::shared_ptr<ManualClock>& parking) {
             policy.trackGoneWait.clock = parking;
             script(ptsl::CId_DeleteTracks, standin::ScriptedReply{});
         },
         stoppedTrackDelete, "ptsl", "[PT] DeleteTracks answered but"},
        {"a menu delete the track survives", standin::ServiceVersion{2025, 6, 0},
         [this](const std::shared_ptr<ManualClock>& parking) {
             policy.trackGoneWait.clock = parking;
             // 99 ignored presses are far more than the delete attempts, so the track is still
             // there while the operation waits.
             withUI([](auto& ui) { ui.ignoredMenuDeletes = 99; });
         },
         stoppedTrackDelete, "automation", "[PT] Delete of \"A\", attempt"},
        {"a width not changed yet", newest,
         [this](const std::shared_ptr<ManualClock>& parking) {
             policy.sessionChangeWait.clock = parking;
             withUI([](auto& ui) { ui.widthRefusingTracks = {"A"}; });
         },
         stoppedWidthChange, "ptsl", "[PT] Change Track Width"},
        {"copies not made yet", newest,
         [this](const std::shared_ptr<ManualClock>& parking) {
             policy.sessionChangeWait.clock = parking;
             // One copy is requested and one is left out, so the expected change to the session
             // does not arrive.
             withUI([](auto& ui) { ui.duplicatesLeftOut = 1; });
         },
         stoppedDuplication, "ptsl", "[PT] Duplicate of"},
    };
    for (const auto& c : cases) {
        // Starts each case from a fresh policy; otherwise the parking clock set by the case before
        // would stay in a wait this case does not mean to hold.
        policy = LiveProToolsSession::Policy::standard(clock);
        // Sleeps on this clock park until it is advanced, and it never is here, so the waits can
        // end by cancellation alone.
        auto parking = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
        openSession([](standin::StandInSession& s) { s.addTrack(audio("A")); });
        // Must come before facadeFor, because the session is built with the policy as it stands at
        // that moment.
        c.arrange(parking);
        auto facade = facadeFor(c.version);
        const auto failure = cancelledWhenParked(c.call(facade), *parking);
        EXPECT_TRUE(isAbortFailure(failure)) << c.what << ": " << (failure ? describeFailure(failure) : "no failure");
        // The abort alone is not enough: the log must also be free of the line the operation
        // writes when its wait runs out in the ordinary way.
        EXPECT_THAT(log.messages(c.unwanted, c.category), IsEmpty()) << c.what;
        EXPECT_THAT(log.messages("[PT] \"A\" survived", "ptsl"), IsEmpty()) << c.what;
    }
}

TEST_F(LiveSession, SettleSleepsOnThePolicyClockAndEndsQuietlyWhenCancelled) {
    auto facade = facadeFor();
    // A wait of zero does not reach the clock at all, so no sleep is recorded.
    run(facade->settle(0));
    EXPECT_TRUE(clock->sleeps().empty());
    run(facade->settle(250));
    EXPECT_THAT(clock->sleeps(), ElementsAre(std::chrono::milliseconds(250)));

    auto parked = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    auto waiting = LiveProToolsSession::Policy::standard(parked);
    // This second session has its own policy on the parking clock, which leaves the fixture's
    // clock and its recorded sleeps alone. Settle is the one call made on it.
    auto slow = LiveProToolsSession::make(makeClient(), nullptr, nullptr, waiting);
    asio::cancellation_signal cancel;
    auto done = asio::co_spawn(io, slow->settle(60'000),
                               asio::bind_cancellation_slot(cancel.slot(), asio::use_future));
    io.restart();
    io.poll();
    // A single poll must have carried the coroutine as far as its sleep; otherwise the emit below
    // would come before there is anything to cancel.
    ASSERT_EQ(parked->parkedSleeps(), 1u);
    cancel.emit(asio::cancellation_type::terminal);
    io.run();
    // A cancelled settle returns normally, unlike the cancelled calls and waits above, which end
    // as aborts.
    EXPECT_NO_THROW(done.get());
}

TEST(ProToolsSessionError, MessagesAndItems) {
    using E = ProToolsSessionError;
    const struct {
        E error;
        const char* message;
        // The number of items an error lists. It is not always the number of names passed in: the
        // track order error takes two lists and lists no items.
        std::size_t items;
    } cases[] = {
        {E::channelWidthNotChanged({"A", "B"}, true), "Pro Tools did not make 2 tracks stereo", 2},
        {E::channelWidthNotChanged({"A"}, false), "Pro Tools did not make 1 track mono", 1},
        {E::duplicationIncomplete(1, {}), "Pro Tools duplicated 0 of 1 track", 0},
        {E::trackOrderNotApplied({"A", "B"}, {"B", "A"}), "Pro Tools did not apply the track order", 0},
        {E::tracksMissingAfterReorder({"A"}), "1 track is missing after the reorder", 1},
        {E::tracksMissingAfterReorder({}), "0 tracks are missing after the reorder", 0},
        {E::reorderFolderNotEmpty("NorviMove", {"A"}),
         "The folder \u201cNorviMove\u201d still holds 1 track. Move them out of it in Pro Tools", 1},
        {E::reorderFolderNotEmpty("NorviMove", {"A", "B", "C"}),
         "The folder \u201cNorviMove\u201d still holds 3 tracks. Move them out of it in Pro Tools", 3},
    };
    // The noun follows the count it stands with: 1 gives "1 track", 0 and 2 give "tracks", and "0
    // of 1 track" goes by the total.
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.message(), c.message);
        ASSERT_EQ(c.error.items().size(), c.items) << c.message;
        if (c.items > 0) {
            // An item carries just the track name here, with its other two fields left empty.
            EXPECT_EQ(c.error.items().front(), (IssueItem{"A", std::nullopt, std::nullopt}));
        }
    }
    // Both errors list the same single track, so equality has to look at the kind of error as
    // well.
    EXPECT_NE(E::tracksMissingAfterReorder({"A"}), E::channelWidthNotChanged({"A"}, true));
}

// ---- tracks ----

TEST_F(LiveSession, CreateTrackTakesTheWidthOfItsChannelCount) {
    auto facade = facadeFor();
    openSession([](standin::StandInSession& s) { s.addTrack(audio("Anchor")); });
    run(facade->createTrack("Stereo", 2, std::nullopt));
    run(facade->createTrack("Wide", 6, std::nullopt));
    run(facade->createTrack("Wider", 8, std::nullopt));
    // The optional name is the track to insert before, so "Mono" lands ahead of "Anchor", while
    // the tracks created without one follow at the end in the order they were made.
    run(facade->createTrack("Mono", 1, std::string("Anchor")));
    // No format exists here for 16 channels, so the call throws before a request goes out; the
    // list of sent formats below has four entries for five calls.
    EXPECT_THROW(run(facade->createTrack("Sixteen", 16, std::nullopt)), std::invalid_argument);
    const auto tracks = session().tracks;
    ASSERT_EQ(sessionTrackNames(), (std::vector<std::string>{"Mono", "Anchor", "Stereo", "Wide", "Wider"}));
    using F = standin::StandInTrack::Format;
    // The indexes follow the session order, not the order of creation: 0 is "Mono", and 1 is
    // "Anchor", which the test made itself.
    EXPECT_EQ(tracks[0].format, F::mono);
    EXPECT_EQ(tracks[2].format, F::stereo);
    EXPECT_EQ(tracks[3].format, F::fiveOne);
    EXPECT_EQ(tracks[4].format, F::sevenOne);
    std::vector<std::string> formats;
    for (const auto& body : sent(PTSLCommand::createNewTracks)) {
        EXPECT_EQ(body["number_of_tracks"], 1);
        EXPECT_EQ(body["track_timebase"], "TTB_Samples");
        formats.push_back(body["track_format"].get<std::string>());
    }
    EXPECT_EQ(formats, (std::vector<std::string>{"TF_Stereo", "TF_5_1", "TF_7_1", "TF_Mono"}))
        << "a count without a width sends nothing";
}

TEST_F(LiveSession, DeleteOnANewHostUsesOneScriptingCommand) {
    auto facade = facadeFor();
    openSession([](standin::StandInSession& s) {
        for (const char* n : {"A", "B", "C"})
            s.addTrack(audio(n));
    });
    // An empty list and a blank name both end early with nothing left standing and no request
    // sent.
    EXPECT_TRUE(run(facade->deleteTracks({})).empty());
    EXPECT_TRUE(run(facade->deleteTracks({""})).empty());
    EXPECT_TRUE(requestsOf(ptsl::CId_DeleteTracks).empty());

    // The repeated name is merged before sending, so the request holds A and B, while the log line
    // gives the three names passed in.
    EXPECT_TRUE(run(facade->deleteTracks({"A", "A", "B"})).empty());
    const auto bodies = sent(PTSLCommand::deleteTracks);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["track_names"], Json::array({"A", "B"}));
    EXPECT_EQ(sessionTrackNames(), std::vector<std::string>{"C"});
    EXPECT_THAT(log.messages("[PT] Deleted", "ptsl"),
                ElementsAre("[PT] Deleted 3 track(s) with DeleteTracks"));
    EXPECT_TRUE(withUI([](auto& ui) { return ui.performed; }).empty());
}

TEST_F(LiveSession, DeleteOnAnOldHostGoesThroughTheTrackMenu) {
    auto facade = facadeFor(standin::ServiceVersion{2025, 6, 0});
    openSession([](standin::StandInSession& s) {
        for (const char* n : {"A", "B"})
            s.addTrack(audio(n));
    });
    // Starts with the track and edit selections unlinked, so the menu path has to link them itself
    // and say so in the log.
    withUI([](auto& ui) { ui.linkTrackAndEdit = false; });

    // A track already gone is not touched again.
    EXPECT_TRUE(run(facade->deleteTracks({"Gone"})).empty());
    EXPECT_TRUE(withUI([](auto& ui) { return ui.performed; }).empty());

    EXPECT_TRUE(run(facade->deleteTracks({"A"})).empty());
    EXPECT_EQ(sessionTrackNames(), std::vector<std::string>{"B"});
    EXPECT_THAT(withUI([](auto& ui) { return ui.performed; }), ElementsAre("prepare", "delete"));
    // One line for each deleteTracks call on this host, counting the one for the track that was
    // already gone.
    EXPECT_THAT(log.messages("[PT] DeleteTracks not available here", "ptsl").size(), 2u);
    EXPECT_THAT(log.messages("[PT] Deleted", "ptsl"),
                ElementsAre("[PT] Deleted \"A\" through the Track menu"));
    EXPECT_THAT(log.messages("[PT] Edit selection links", "automation"),
                ElementsAre("[PT] Edit selection links turned on: [trackAndEditSelection]"));
}

// The track is emptied first, with a selection reaching past the 32-bit sample range.
TEST_F(LiveSession, TrackMenuDeleteClearsClipsPastThe32BitRange) {
    auto facade = facadeFor(standin::ServiceVersion{2025, 6, 0});
    openSession([](standin::StandInSession& s) {
        s.addTrack(audio("Long"));
        standin::StandInClip clip;
        clip.name = "Late";
        clip.track = "Long";
        // 3 << 31 is 6442450944, above the 4294967296 values that 32 bits can hold. The 64-bit
        // literal keeps the shift itself from overflowing.
        clip.start = std::int64_t{3} << 31;
        clip.sourceEnd = 48000;
        s.clips.push_back(clip);
    });
    // The menu delete does nothing, so only the clearing can have removed the clip.
    withUI([](auto& ui) { ui.ignoredMenuDeletes = 99; });
    // The name comes back because the track is still there, although its clips have been removed.
    EXPECT_THAT(run(facade->deleteTracks({"Long"})), ElementsAre("Long"));
    EXPECT_EQ(sessionTrackNames(), std::vector<std::string>{"Long"});
    EXPECT_TRUE(session().clips.empty());
}

TEST_F(LiveSession, ATrackThatWillNotGoIsReturnedAfterItsAttempts) {
    const struct {
        int attempts;
        int expectedDeletes;
    } cases[] = {{3, 3}, {0, 1}};
    // Asking for 0 attempts still gives one: the delete is tried at least once, and the survival
    // message counts the tries really made.
    for (const auto& c : cases) {
        policy.deleteAttempts = c.attempts;
        auto facade = facadeFor(standin::ServiceVersion{2025, 6, 0});
        openSession([](standin::StandInSession& s) { s.addTrack(audio("Stuck")); });
        withUI([](auto& ui) {
            // The record of interface actions carries over from the case before, so it is cleared
            // to count this case's deletes alone.
            ui.performed.clear();
            ui.ignoredMenuDeletes = 99;
        });
        EXPECT_THAT(run(facade->deleteTracks({"Stuck"})), ElementsAre("Stuck"));
        const auto performed = withUI([](auto& ui) { return ui.performed; });
        EXPECT_EQ(std::count(performed.begin(), performed.end(), "delete"), c.expectedDeletes);
        // The log keeps the lines of both cases, so the last one belongs to this run.
        EXPECT_EQ(log.messages("[PT] \"Stuck\" survived", "ptsl").back(),
                  "[PT] \"Stuck\" survived " + std::to_string(c.expectedDeletes) + " delete attempts");
    }
}

// Every check fails and no menu delete is pressed without a selection: every name comes back.
TEST_F(LiveSession, DeletingWithProToolsGoneReturnsEveryName) {
    auto facade = facadeFor();
    openSession([](standin::StandInSession& s) {
        for (const char* n : {"A", "B"})
            s.addTrack(audio(n));
    });
    standIn.stop();
    // Each name is returned once, in the order it first appeared: A, B, A gives A, B.
    EXPECT_THAT(run(facade->deleteTracks({"A", "B", "A"})), ElementsAre("A", "B"));
    // The session store is read in this process, not over the connection, so it can still be
    // checked after the server has stopped.
    EXPECT_EQ(sessionTrackNames(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(LiveSession, LinkEditSelectionLogsOnlyWhatItTurnedOnAndNeverFails) {
    auto facade = facadeFor();
    // The links are already on at this point, so there is nothing to turn on and nothing to log.
    run(facade->linkEditSelection());
    EXPECT_TRUE(log.messages("[PT] Edit selection", "automation").empty());
    // With the application not running, the check fails inside; the caller sees a normal return
    // and the log gets one line.
    withUI([](auto& ui) { ui.running = false; });
    run(facade->linkEditSelection());
    EXPECT_EQ(log.messages("[PT] Could not make sure", "automation").size(), 1u);
}

// ---- sessions ----

TEST_F(LiveSession, BlankSessionsAskForARateProToolsOffers) {
    auto facade = facadeFor();
    // A rate from the offered list is asked for as it is. 47999 and 0 are not on it and come out
    // as 48000, so the request always names a valid rate in these cases.
    const std::pair<std::int64_t, const char*> cases[] = {{48000, "SR_48000"},
                                                          {47999, "SR_48000"},
                                                          {0, "SR_48000"},
                                                          {44100, "SR_44100"},
                                                          {192000, "SR_192000"}};
    for (const auto& [rate, token] : cases) {
        run(facade->createBlankSession("Split " + std::to_string(rate), "/Sessions", rate));
        const auto body = sent(PTSLCommand::createSession).back();
        EXPECT_EQ(body["sample_rate"], token) << rate;
        EXPECT_EQ(body["bit_depth"], "Bit24");
        EXPECT_EQ(body["session_location"], "/Sessions");
    }
    // Creating a session also opens it, so the last one made is the current one.
    EXPECT_EQ(session().name, "Split 192000");
}

TEST_F(LiveSession, OpenAndCloseReturnWhenProToolsAnswers) {
    auto facade = facadeFor();
    standIn.host().withSessions([](standin::SessionStore& store) {
        standin::StandInSession other;
        other.name = "Reel 2";
        other.path = "/Sessions/Reel 2/Reel 2.ptx";
        // Puts the session among the stored files without opening it, so openSession has something
        // to find by its path.
        store.files[other.path] = other;
    });
    run(facade->openSession("/Sessions/Reel 2/Reel 2.ptx"));
    EXPECT_EQ(session().name, "Reel 2");
    run(facade->closeSession(false));
    EXPECT_EQ(standIn.host().withSessions([](standin::SessionStore& s) { return s.current(); }), nullptr);
    EXPECT_NE(anyFailure(facade->openSession("/Sessions/Nowhere.ptx")), nullptr);
    // A refused open counts as a failed typed command, so the next operation has to register
    // again.
    EXPECT_FALSE(facade->channels().kitIsConnected());
}

// ---- selection, edits and clips ----

TEST(LiveProToolsSession, SamplePositionsReadOnlyAsSignedDecimalIntegers) {
    // The whole text must be one optional sign followed by digits. Blanks, letters, a second sign
    // or a lone sign give nothing, and 9223372036854775808, one above the largest 64-bit value, is
    // refused and does not wrap round.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"+48000", 48000},
        {"96000", 96000},
        {"-5", -5},
        {"9223372036854775807", INT64_MAX},
        {"", std::nullopt},
        {"48k", std::nullopt},
        {"+-5", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {" 1", std::nullopt},
        {"9223372036854775808", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(LiveProToolsSession::parseSamplePosition(text), expected) << text;
}

TEST_F(LiveSession, TimelineSelectionInSamplesOrNothing) {
    auto facade = facadeFor();
    openSession([](standin::StandInSession& s) {
        s.selectionIn = 48000;
        s.selectionOut = 96000;
    });
    EXPECT_EQ(run(facade->timelineSelection()), (std::pair<std::int64_t, std::int64_t>{48000, 96000}));
    EXPECT_EQ(sent(PTSLCommand::getTimelineSelection).back()["location_type"], "TLType_Samples");
    // One position that cannot be read is enough to drop the whole selection, even though the
    // other holds a valid number.
    scriptBody(PTSLCommand::getTimelineSelection, R"({"in_time": "", "out_time": "96000"})");
    EXPECT_EQ(run(facade->timelineSelection()), std::nullopt);
}

TEST_F(LiveSession, EditsSendTheirCommandsUnchanged) {
    auto facade = facadeFor();
    openSession([](standin::StandInSession& s) {
        s.addTrack(audio("A"));
        s.addTrack(audio("B"));
        // A track starts out selected, so the empty list sent next has something to clear.
        s.tracks[0].selected = true;
    });
    // An empty list is sent, not skipped: in replace mode it is what clears the selection.
    run(facade->selectTracks({}));
    EXPECT_EQ(sent(PTSLCommand::selectTracksByName).back()["track_names"], Json::array());
    EXPECT_EQ(sent(PTSLCommand::selectTracksByName).back()["selection_mode"], "SM_Replace");

    // A rename to the same name still reaches the host; the session does not judge whether it
    // changes anything.
    run(facade->renameTrack("B", "B"));
    EXPECT_EQ(sent(PTSLCommand::renameTargetTrack).back()["new_name"], "B");

    // Works in two steps, selecting the track by name and then the clips on it.
    run(facade->selectAllClips("A"));
    EXPECT_EQ(sent(PTSLCommand::selectTracksByName).back()["track_names"], Json::array({"A"}));

    // The call before left A selected. The folder is made after an empty selection has been sent,
    // and it ends up last in the track list.
    run(facade->createFolder("Stems"));
    EXPECT_EQ(sent(PTSLCommand::selectTracksByName).back()["track_names"], Json::array());
    const auto last = session().tracks.back();
    EXPECT_EQ(last.name, "Stems");
    EXPECT_EQ(last.kind, standin::StandInTrack::Kind::basicFolder);
}

// A failing first call stops the operation before its second.
TEST_F(LiveSession, SelectAllClipsOfAMissingTrackStopsAfterTheSelection) {
    auto facade = facadeFor();
    openSession();
    EXPECT_NE(anyFailure(facade->selectAllClips("Nowhere")), nullptr);
    // If the second command were sent after the failed selection, it would act on whatever was
    // selected before.
    EXPECT_TRUE(requestsOf(ptsl::CId_SelectAllClipsOnTrack).empty());
}

// The host hands the clip list out in pages of two; the facade gets it whole.
TEST_F(LiveSession, APagedClipListIsReadWhole) {
    // Five clips in pages of two take three requests, with 2, 2 and 1 clips.
    auto facade = facadeFor(newest, 2);
    openSession([](standin::StandInSession& s) {
        s.addTrack(audio("Dia 1"));
        for (int i = 0; i < 5; ++i) {
            standin::StandInClip clip;
            clip.name = "Take " + std::to_string(i);
            clip.clipId = "c-" + std::to_string(i);
            clip.track = "Dia 1";
            clip.start = i * 48000;
            clip.sourceEnd = 24000;
            s.clips.push_back(clip);
        }
    });
    const auto clips = run(facade->clipList());
    ASSERT_EQ(clips.size(), 5u);
    // The last id comes from the third page, so reading must neither stop early nor change the
    // order.
    EXPECT_EQ(clips.back().clipID, "c-4");
}

// ---- markers ----

TEST_F(LiveSession, MarkersListEveryMemoryLocation) {
    auto facade = facadeFor();
    openSession();
    EXPECT_TRUE(run(facade->markers()).empty());
    openSession([](standin::StandInSession& s) {
        standin::StandInMemoryLocation marker;
        marker.number = 1;
        marker.name = "Scene 1";
        marker.start = 0;
        standin::StandInMemoryLocation range = marker;
        range.number = 2;
        range.name = "Loop";
        range.start = 48000;
        range.end = 96000;
        // This location is a range, not a marker, and must still appear in the list.
        range.isMarker = false;
        s.memoryLocations = {marker, range};
    });
    const auto markers = run(facade->markers());
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].name, "Scene 1");
    EXPECT_EQ(markers[1].name, "Loop");
    EXPECT_FALSE(markers[1].startTime.empty());
}

TEST_F(LiveSession, MarkersSessionTextAndTimecodeRateReadBack) {
    auto facade = facadeFor();
    openSession([](standin::StandInSession& s) {
        s.timecodeRate = 25;
        s.addTrack(audio("Dia 1"));
    });
    run(facade->createMarker("Scene 2", "01:00:10:00", "from the AAF"));
    const auto locations = session().memoryLocations;
    ASSERT_EQ(locations.size(), 1u);
    EXPECT_EQ(locations[0].colorIndex, 1);
    EXPECT_EQ(locations[0].comment, "from the AAF");
    // Marker times count from zero timecode: one hour and ten seconds are 3610 s, which at 48000
    // samples a second is 173280000. The frame field is 00, so the rate of 25 does not enter the
    // sum.
    EXPECT_EQ(locations[0].start, (3600 + 10) * 48000);

    const auto markers = run(facade->markers());
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].name, "Scene 2");
    EXPECT_EQ(run(facade->sessionTimecodeRate()), "STCR_Fps25");
    const auto report = run(facade->sessionReport());
    EXPECT_NE(report.find("Dia 1"), std::string::npos);
}

// Like the typed channel, the raw one registers again after a failure, before its next command.
TEST_F(LiveSession, AFailedRawCommandMakesTheNextOneRegisterFirst) {
    auto facade = facadeFor();
    openSession();
    standin::ScriptedReply refused;
    refused.status = 4;
    refused.errorJSON = R"({"errors": [{"command_error_message": "busy"}]})";
    script(ptsl::CId_ExportSessionInfoAsText, refused);
    EXPECT_NE(anyFailure(facade->sessionReport()), nullptr);
    EXPECT_FALSE(facade->channels().extensionIsConnected());
    // Counted after the failure, so the difference below is what the next command alone caused.
    const auto before = registrations();
    run(facade->sessionTimecodeRate());
    EXPECT_TRUE(facade->channels().extensionIsConnected());
    const auto all = requests();
    EXPECT_EQ(registrations(), before + 1);
    // The last two requests show the order: the registration first, then the command that needed
    // it.
    EXPECT_EQ(all[all.size() - 2].command, ptsl::CId_RegisterConnection);
    EXPECT_EQ(all.back().command, ptsl::CId_GetSessionTimeCodeRate);
}

TEST_F(LiveSession, ReadinessIsFalseAndNeverFailsWhenNobodyAnswers) {
    auto facade = facadeFor();
    // Asking for readiness is itself enough to connect the raw channel.
    EXPECT_TRUE(run(facade->isReady()));
    EXPECT_TRUE(facade->channels().extensionIsConnected());
    // The lambda runs on the spot: it copies the current profile, changes one field and hands the
    // copy back, so the other settings stay as they are.
    standIn.host().setProfile([&] {
        auto p = standIn.host().profile();
        p.hostReady = false;
        return p;
    }());
    EXPECT_FALSE(run(facade->isReady()));
    standIn.stop();
    // A host that says it is not ready and a host that does not answer both give false; the second
    // one also drops the connection flag.
    EXPECT_FALSE(run(facade->isReady()));
    EXPECT_FALSE(facade->channels().extensionIsConnected());
}

TEST_F(LiveSession, ClipsAreSpottedByIdAndListedWithTheirPositions) {
    auto facade = facadeFor();
    openSession([](standin::StandInSession& s) { s.addTrack(audio("Dia 1")); });
    standIn.host().withSessions([](standin::SessionStore& store) {
        // The clip has an id but no track, so it exists in the session without a place until it is
        // spotted.
        standin::StandInClip clip;
        clip.name = "Take 1";
        clip.clipId = "c-1";
        clip.sourceEnd = 48000;
        store.require().clips.push_back(clip);
    });
    // 5 << 31 is 10737418240, too large for 32 bits, so a position narrowed anywhere on the way
    // out or back would not be found again.
    const std::int64_t late = std::int64_t{5} << 31;
    run(facade->spotClip("c-1", "Dia 1", late));
    const auto spotted = requestsOf(ptsl::CId_SpotClipsByID);
    ASSERT_EQ(spotted.size(), 1u);
    // Checks the raw request text, because the colour field must be absent, not merely empty.
    EXPECT_EQ(spotted[0].body.find("color_index"), std::string::npos);
    const auto clips = run(facade->clipList());
    // Looks the clip up by its new start and does not rely on its place in the list.
    const auto onTrack =
        std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c.startSample == late; });
    ASSERT_NE(onTrack, clips.end());
    EXPECT_EQ(onTrack->endSample, late + 48000);
}

// ---- gestures ----

TEST_F(LiveSession, GesturesLogWhatHappened) {
    auto facade = facadeFor();
    openSession([](standin::StandInSession& s) {
        s.addTrack(audio("A"));
        // Painting works on the selection, so a track has to be selected for the colour to show up
        // in the session.
        s.tracks[0].selected = true;
    });
    withUI([](auto& ui) {
        ui.paletteClick = ProToolsPaletteClick::clickedGrid;
        ui.raise({standin::StandInUserInterface::Dialog::Kind::automationMismatch, "automation", {}});
    });
    run(facade->dismissAutomationMismatch());
    // The first call answered the one dialog raised. This one finds none and writes nothing, which
    // is why a single line is expected.
    run(facade->dismissAutomationMismatch());
    run(facade->closeVideoWindow());
    run(facade->colorSelection(2, 5));
    run(facade->closeColorPalette());
    run(facade->pressTab());
    EXPECT_THAT(log.messages("[PT]", "automation"),
                ElementsAre("[PT] Answered 1 automation dialog(s)",
                            "[PT] Painted the selection with cell 2_5 (clickedGrid)"));
    // Rows and columns count from 1 and the colour index from 0, with 23 cells to a row: cell 2_5
    // is (2 - 1) * 23 + (5 - 1) = 27.
    EXPECT_EQ(session().tracks[0].colorIndex, 23 + 4);
    EXPECT_FALSE(withUI([](auto& ui) { return ui.colorPaletteOpen; }));
}

TEST_F(LiveSession, FailedGesturesReachOnlyTheLogExceptPainting) {
    auto facade = facadeFor();
    openSession();
    withUI([](auto& ui) { ui.running = false; });
    run(facade->pressTab());
    run(facade->closeVideoWindow());
    run(facade->closeColorPalette());
    run(facade->dismissAutomationMismatch());
    const auto lines = log.messages("[PT] Could not", "automation");
    // Four calls give four lines, in the order they were made, and none of them throws.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("[PT] Could not press Tab in Pro Tools: "));
    EXPECT_TRUE(lines[1].starts_with("[PT] Could not close the Video window: "));
    EXPECT_TRUE(lines[2].starts_with("[PT] Could not close the Color Palette: "));
    EXPECT_TRUE(lines[3].starts_with("[PT] Could not answer the automation dialog: "));
    try {
        run(facade->colorSelection(1, 1));
        // Reached when no exception came, so a quiet return fails the test. Painting changes the
        // session, and its caller has to learn that it did not happen.
        ADD_FAILURE() << "painting should fail";
    } catch (const ProToolsUIAutomationError& e) {
        EXPECT_EQ(e, ProToolsUIAutomationError::proToolsNotRunning());
    }
}

TEST_F(LiveSession, ColourPaletteNeedsARegisteredClientOnANewHost) {
    const std::pair<std::optional<standin::ServiceVersion>, bool> hosts[] = {
        {newest, true}, {standin::ServiceVersion{2025, 6, 0}, false}};
    for (const auto& [version, offersPalette] : hosts) {
        auto facade = facadeFor(version);
        openSession();
        // An unregistered client gets an empty palette and not an error, even on a host that
        // offers one.
        EXPECT_TRUE(run(facade->trackColorPalette()).empty()); // not registered yet
        run(facade->trackNames(false));
        // Reading the track names registers the client, so what remains is the host's version: the
        // new one returns colours, the old one still none.
        EXPECT_EQ(run(facade->trackColorPalette()).empty(), !offersPalette);
    }
    // The new host adds one line, from the call before registration, and the old host adds two,
    // which makes three.
    EXPECT_EQ(log.messages("[PT] No headless colour palette (Pro Tools before 2025.10?): ", "ptsl").size(),
              3u);
}

} // namespace
} // namespace kadro::testing
