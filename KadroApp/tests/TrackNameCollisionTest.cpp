// Collision renames against the session's names.
#include "KadroApp/Pipeline/TrackNameCollision.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Renames = std::map<std::size_t, std::string>;

// Feeds incoming and session names to the rename function and checks the map it returns. The map
// is keyed by position in the incoming list, because names may repeat there, and a position that
// keeps its name has no entry. The last test pins down the key by which two names count as the
// same.
struct ImportCollisionCase {
    const char* what;
    std::vector<std::string> incoming;
    std::set<std::string> session;
    Renames expected;
};

TEST(TrackNameCollision, RenamesOnlyCollisionsWithTheSession) {
    // A new name has to be free among the incoming names too: "FX" skips " (imported)" because
    // position 1 brings that name in, and takes " (imported 2)". The suffix is put on the name as
    // it came, so "Dialog " ends up with two spaces.
    const std::vector<ImportCollisionCase> cases = {
        {"width suffix and case ignored",
         {"Dialog (Stereo)"},
         {"dialog"},
         {{0, "Dialog (Stereo) (imported)"}}},
        {"taken import name numbered", {"MUSIC"}, {"Music", "Music (imported)"}, {{0, "MUSIC (imported 2)"}}},
        {"incoming name takes a key", {"FX", "FX (imported)"}, {"FX"}, {{0, "FX (imported 2)"}}},
        {"incoming duplicates alone do not collide", {"Amb", "amb"}, {"Dialog"}, {}},
        {"untrimmed name kept as it came", {"Dialog "}, {"Dialog (mono)"}, {{0, "Dialog  (imported)"}}},
        {"empty session", {"Dialog"}, {}, {}},
        {"each colliding position gets its own name",
         {"Dialog", "Dialog"},
         {"Dialog"},
         {{0, "Dialog (imported)"}, {1, "Dialog (imported 2)"}}},
        {"a side suffix stays last",
         {"DX_L", "DX_R"},
         {"dx_l", "DX_R"},
         {{0, "DX (imported)_L"}, {1, "DX (imported)_R"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackNameCollision::renames(c.incoming, c.session), c.expected) << c.what;
}

// Beside a template's track (the "MX" folder) the incoming names are numbered from 1 in order; beside a
// user's track of the same key they arrive " (imported)" as before.
TEST(TrackNameCollision, BesideATemplatesTrackTheNameIsNumbered) {
    const std::set<std::string> templates{"MX", "DX", "Sync Dialogue"};
    // A number taken by one spelling is taken for the others: "MX" gets 2, so "mx" goes on to 3.
    EXPECT_EQ(TrackNameCollision::renames({"MX", "Dialog", "mx", "MX 1"}, {"MX", "DX", "Sync Dialogue"}, templates),
              (Renames{{0, "MX 2"}, {2, "mx 3"}}))
        << "\"MX 1\" comes in too, so the first free numbers are 2 and 3";
    EXPECT_EQ(TrackNameCollision::renames({"MX", "dx"}, {"MX", "DX"}, templates), (Renames{{0, "MX 1"}, {1, "dx 1"}}));
    EXPECT_EQ(TrackNameCollision::renames({"MX"}, {"MX", "mx"}, templates), (Renames{{0, "MX (imported)"}}))
        << "the user's own \"mx\" holds the key too";
}

TEST(TrackNameCollision, KeyDropsOnlyATrailingWidth) {
    // Surrounding white space, the newline included, goes as well; otherwise the width would not
    // be at the end.
    EXPECT_EQ(TrackNameCollision::key(" Dialog (Stereo) \n"), "dialog");
    EXPECT_EQ(TrackNameCollision::key("Dialog (MONO)"), "dialog");
    EXPECT_EQ(TrackNameCollision::key("(stereo) Dialog"), "(stereo) dialog");
    // Lowering letters has to reach beyond ASCII, or names that differ only in the case of an
    // umlaut would not collide.
    EXPECT_EQ(TrackNameCollision::key("ÄMBIENCE"), "ämbience");
}

} // namespace
} // namespace kadro
