// Canonical read-back, its differences and the clean-session check.
#include "StandIns/ProTools/ReadBack/SessionReadBack.h"

#include <gtest/gtest.h>

using namespace standin;

namespace {

StandInSession scene() {
    StandInSession s;
    s.name = "Reel 1";
    s.addTrack({.name = "Dialog"});
    s.addTrack({.name = "Amb", .format = StandInTrack::Format::stereo});
    // Stored against time order on purpose: "b" starts at 900 and "a" at 100. Each takes source
    // samples 0 to 100, so "a" ends at 200.
    s.clips = {{"b", "/m/b.wav", "Dialog", 900, 0, 100}, {"a", "/m/a.wav", "Dialog", 100, 0, 100}};
    return s;
}

} // namespace

TEST(SessionReadBack, CanonicalFormIgnoresStorageOrderAndSelections) {
    auto a = scene(), b = scene();
    std::reverse(b.clips.begin(), b.clips.end());
    b.selectTracks({"Amb"}, StandInSession::SelectionMode::replace);
    b.selectionOut = 500;
    EXPECT_EQ(SessionReadBack::canonical(a), SessionReadBack::canonical(b));
    // "a" is stored second but starts earlier, so it comes first in the canonical list.
    EXPECT_EQ(SessionReadBack::canonical(a)["clips"]["Dialog"][0]["name"], "a");
}

TEST(SessionReadBack, DiffNamesWhatDiffers) {
    const auto expected = SessionReadBack::canonical(scene());
    auto changed = scene();
    // Index 1 in storage is clip "a", which the canonical form lists as Dialog[0]. Moving its
    // start from 100 to 110 also moves its end from 200 to 210, so one change gives two lines.
    changed.clips[1].start = 110;
    // Index 0 is a real colour, distinct from a track that has none and reads back as null.
    changed.track("Amb")->colorIndex = 0;
    changed.addTrack({.name = "Extra"});
    changed.fades.push_back({StandInFade::Kind::in, "Dialog", 110, 120});
    const auto lines = SessionReadBack::diff(expected, SessionReadBack::canonical(changed));
    // Compared as a whole, so the order and wording of the lines count as well. An added track is
    // printed with its content, while a track name new under "fades" is only called unexpected.
    const std::vector<std::string> want{
        R"("clips"."Dialog"[0]."end": 200 → 210)",
        R"("clips"."Dialog"[0]."start": 100 → 110)",
        R"("fades"."Dialog": unexpected)",
        R"("tracks"[1]."color": null → "#FF2C00FC")",
        R"("tracks"[2]: unexpected {"color":null,"format":"mono","kind":"audio","muted":false,"name":"Extra","parent":"","soloed":false,"widthUnknown":false})",
    };
    EXPECT_EQ(lines, want);
    // Equal inputs must give no lines at all, as callers can take an empty result to mean no
    // difference.
    EXPECT_TRUE(SessionReadBack::diff(expected, expected).empty());
}

TEST(SessionReadBack, LeftoversOfARunAreNamed) {
    auto s = scene();
    EXPECT_TRUE(SessionReadBack::leftovers(s).empty());
    s.addTrack({.name = "NorviMove", .kind = StandInTrack::Kind::basicFolder});
    // Carries a number after the name, so an exact match on the bare name would miss it.
    s.addTrack({.name = "NORVITEMPTRACK 2"});
    s.addTrack({.name = "Dialog_stereo_merge", .format = StandInTrack::Format::stereo});
    s.addTrack({.name = "FX-zk"});
    s.addTrack({.name = "zk-FX"}); // only a trailing "-zk" marks a temporary name
    s.fileLocations.push_back("/Media/reel.kadro-1a2b3c4d.aaf");
    // A stereo clip is named once.
    s.clips.push_back({"Amb-zk", "/m/c.wav", "Amb", 0, 0, 10, "9", 1});
    // Same clip id as the entry before, on channel 2; the expected list still holds a single line
    // for "Amb-zk".
    s.clips.push_back({"Amb-zk", "/m/c.wav", "Amb", 0, 0, 10, "9", 2});
    const auto lines = SessionReadBack::leftovers(s);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "track \"NorviMove\": a move folder",
                         "track \"NORVITEMPTRACK 2\": a temporary track",
                         "track \"Dialog_stereo_merge\": a stereo merge in progress",
                         "track \"FX-zk\": a temporary rename",
                         "clip \"Amb-zk\": a temporary rename",
                         "file \"/Media/reel.kadro-1a2b3c4d.aaf\": a working copy",
                     }));
}
