// The track list: one palette behind SetTrackColor and the Color Palette window, widths on demand and
// surround widths.
#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

#include "NorviProToolsKit/Models/Track.h"

#include "StandIns/ProTools/Session/StandInPalette.h"

using norvi::protools::PTSLError;
using norvi::protools::Track;
using norvi::protools::TrackFormat;

namespace {
class TrackList : public norvi::protools::testing::TypedClientFixture {};
} // namespace

TEST_F(TrackList, ACellGivesOneColourByEitherRoute) {
    auto client = clientOf();
    openSession([](standin::StandInSession& s) {
        for (const auto* name : {"Script", "Window", "Default", "None"})
            s.addTrack({.name = name});
        s.track("None")->colorIndex = 0;
    });
    const auto palette = run(client->trackColorPalette());
    ASSERT_EQ(palette.size(), 69u);

    // Row 2, column 5: palette position 27, colour index 28 (palette colours count from 1).
    run(client->setTrackColor({"Script"}, 28));
    standIn.host().withSessions([](standin::SessionStore& store) {
        auto& s = store.require();
        s.selectTracks({"Window"}, standin::StandInSession::SelectionMode::replace);
        store.ui.colorSelection(s, 2, 5);
    });
    run(client->setTrackColor({"Default"}, -2));
    run(client->setTrackColor({"None"}, -1));

    const auto tracks = run(client->getTrackList());
    ASSERT_EQ(tracks.size(), 4u);
    EXPECT_EQ(tracks[0].color, Track::parseHexColor(palette[27]));
    EXPECT_EQ(tracks[1].color, tracks[0].color);
    EXPECT_EQ(tracks[0].color, standin::StandInPalette::argb(27));
    // "Default" is the colour of row 3, column 22.
    EXPECT_EQ(tracks[2].color, standin::StandInPalette::argb(*standin::StandInPalette::position(3, 22)));
    EXPECT_EQ(tracks[3].color, std::nullopt);

    for (const std::int64_t outside : {0, 70, -3})
        EXPECT_EQ(failure(client->setTrackColor({"Script"}, outside)).kind(), PTSLError::Kind::commandFailed);
    EXPECT_THROW(standIn.host().withSessions(
                     [](standin::SessionStore& store) { store.ui.colorSelection(store.require(), 1, 24); }),
                 standin::StandInUserInterface::Refusal);
}

TEST_F(TrackList, AWidthReadsUnknownWhenATestAsksForItAndASurroundOneOther) {
    const struct {
        std::optional<standin::ServiceVersion> version;
    } hosts[] = {{newest}, {standin::ServiceVersion{2024, 6, 0}}};
    for (const auto& host : hosts) {
        auto client = clientOf(host.version);
        openSession([](standin::StandInSession& s) {
            s.addTrack({.name = "Mono"});
            s.addTrack(
                {.name = "Odd", .format = standin::StandInTrack::Format::stereo, .widthUnknown = true});
            s.addTrack({.name = "Bed", .format = standin::StandInTrack::Format::fiveOne});
        });
        const auto tracks = run(client->getTrackList());
        ASSERT_EQ(tracks.size(), 3u);
        EXPECT_EQ(tracks[0].format, TrackFormat::mono);
        EXPECT_EQ(tracks[1].format, TrackFormat::unknown);
        // A surround width is a format of the host's own generation that the client counts as other.
        EXPECT_EQ(tracks[2].format, TrackFormat::other);
    }
    // Its clips still play on both channels.
    EXPECT_EQ(session().track("Odd")->channels(), 2);
}
