// Channel width and duplication through the live session, against the stand-in over real gRPC.
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using Format = standin::StandInTrack::Format;

// Runs changeChannelWidth and duplicateTracks through a live session facade and checks each
// outcome from several sides: the tracks the simulated host holds afterwards, the gestures its
// user interface recorded, and the log. A test opens its tracks first, scripts any misbehaviour
// through withUI, then calls the facade. Calls that name nothing are also checked by their request
// count, because an unchanged session alone would not show that they asked for nothing.
class LiveSessionShape : public LiveSessionFixture {
protected:
    void openWith(std::initializer_list<const char*> names) {
        openSession([&](standin::StandInSession& s) {
            for (const char* n : names)
                s.addTrack(audio(n));
        });
    }
    // The formats come in session track order, so expectations written in opening order also rely
    // on a width change leaving the tracks where they were.
    std::vector<Format> formats() {
        std::vector<Format> out;
        for (const auto& t : session().tracks)
            out.push_back(t.format);
        return out;
    }
    std::size_t trackListReads() { return requestsOf(ptsl::CId_GetTrackList).size(); }
};

TEST_F(LiveSessionShape, WidthGoesStereoAndBackCountingEachNameOnce) {
    auto facade = facadeFor();
    openWith({"Dia", "Amb", "Other"});
    withUI([](auto& ui) { ui.tracksWithAutomation = {"Amb"}; });

    // The repeated Dia and the empty name drop out, leaving Dia and Amb selected in the order
    // first given. The logged confirmations fit one per converted track plus one for Amb's
    // automation: 2 + 1 here, 1 + 1 on the way back to mono.
    run(facade->changeChannelWidth({"Dia", "", "Amb", "Dia"}, true));
    EXPECT_THAT(formats(), ElementsAre(Format::stereo, Format::stereo, Format::mono));
    EXPECT_EQ(sent(PTSLCommand::selectTracksByName).back()["track_names"], Json::array({"Dia", "Amb"}));
    run(facade->changeChannelWidth({"Amb"}, false));
    EXPECT_THAT(formats(), ElementsAre(Format::stereo, Format::mono, Format::mono));
    EXPECT_THAT(log.messages("[PT]", "ptsl"), ElementsAre("[PT] 2 track(s) now stereo (3 confirmation(s))",
                                                          "[PT] 1 track(s) now mono (2 confirmation(s))"));

    // Nothing named: nothing selected, pressed or read.
    const auto reads = trackListReads();
    run(facade->changeChannelWidth({"", ""}, true));
    EXPECT_EQ(trackListReads(), reads);
    // Both gestures belong to the two calls above that named tracks; the call with empty names
    // adds none.
    EXPECT_THAT(withUI([](auto& ui) { return ui.performed; }), ElementsAre("width", "width"));
}

TEST_F(LiveSessionShape, ATrackLeftAtTheOtherWidthFailsTheChangeAtTheDeadline) {
    auto facade = facadeFor();
    openWith({"Dia", "Amb"});
    withUI([](auto& ui) { ui.widthRefusingTracks = {"Amb"}; });
    const auto start = clock->now();
    try {
        run(facade->changeChannelWidth({"Dia", "Amb"}, true));
        ADD_FAILURE() << "the change should fail";
    } catch (const ProToolsSessionError& e) {
        // Dia did change, so the error names only Amb, the track still at the old width.
        EXPECT_EQ(e, ProToolsSessionError::channelWidthNotChanged({"Amb"}, true));
    }
    // The change is not given up early: the facade keeps waiting for Amb until the full 30 seconds
    // have passed on the test's clock.
    EXPECT_EQ(clock->now() - start, std::chrono::seconds(30));
    EXPECT_THAT(log.messages("[PT] Change Track Width", "ptsl"),
                ElementsAre("[PT] Change Track Width (1 confirmation(s)) left [\"Amb\"] at the other width"));
}

TEST_F(LiveSessionShape, DuplicatesAreNamedAndPlacedAfterTheirOriginals) {
    auto facade = facadeFor();
    openWith({"A", "B", "C"});
    // A is named twice but copied as one track, so two names times two copies give four new
    // tracks, not six.
    run(facade->duplicateTracks({"A", "C", "A"}, 2));
    EXPECT_THAT(sessionTrackNames(), ElementsAre("A", "A.dup1", "A.dup2", "B", "C", "C.dup1", "C.dup2"));
    EXPECT_THAT(
        log.messages("[PT] Duplicated", "ptsl"),
        ElementsAre("[PT] Duplicated [\"A\", \"C\"] \u00d72 \u2192 [\"A.dup1\", \"A.dup2\", \"C.dup1\", "
                    "\"C.dup2\"] (options the dialog lacked: [])"));

    // No count or no name: nothing read, selected or pressed.
    const auto reads = trackListReads();
    run(facade->duplicateTracks({"A"}, 0));
    run(facade->duplicateTracks({""}, 3));
    EXPECT_EQ(trackListReads(), reads);
    EXPECT_THAT(withUI([](auto& ui) { return ui.performed; }), ElementsAre("duplicate"));
}

TEST_F(LiveSessionShape, ADuplicationThatFallsShortRemovesItsCopies) {
    auto facade = facadeFor();
    openWith({"A", "B"});
    withUI([](auto& ui) { ui.duplicatesLeftOut = 1; });
    try {
        run(facade->duplicateTracks({"A", "B"}, 2));
        ADD_FAILURE() << "the duplication should fail";
    } catch (const ProToolsSessionError& e) {
        // Two tracks times two copies should give 4; one is left out, so 3 names are reported. The
        // final true selects the message saying that the copies were removed, which the track list
        // below confirms.
        EXPECT_EQ(e, ProToolsSessionError::duplicationIncomplete(4, {"A.dup1", "A.dup2", "B.dup1"}, true));
        EXPECT_EQ(e.message(), "Pro Tools duplicated 3 of 4 tracks; the copies it made were removed");
    }
    EXPECT_THAT(sessionTrackNames(), ElementsAre("A", "B"));
    EXPECT_THAT(
        log.messages("[PT] Duplicate of", "ptsl"),
        ElementsAre("[PT] Duplicate of [\"A\", \"B\"] \u00d72: expected 4 new track(s), got [\"A.dup1\", "
                    "\"A.dup2\", \"B.dup1\"]"));
}

} // namespace
} // namespace kadro::testing
