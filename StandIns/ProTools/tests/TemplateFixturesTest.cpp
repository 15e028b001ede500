/*
 * Writes a template session to disk and reads it back through the session store, to show that
 * nested folders, track formats and the time code rate survive. The fixtures build and write the
 * session, and the store then finds it by folder and name, so both must be given the same
 * templates root. Building a session with a repeated track name must throw.
 */
#include "StandIns/ProTools/Fixtures/TemplateFixtures.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "StandIns/ProTools/Session/SessionStore.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

TEST(TemplateFixturesTest, NestedFoldersRoundTripThroughTheTemplatesRoot) {
    kadro::testing::ScratchFolder scratch;
    const auto written = TemplateFixtures::session("Post", TemplateFixtures::nestedFolders(),
                                                   StandInTimecodeRate{30, true, true});
    const auto path = TemplateFixtures::write(scratch / "Session Templates", "Film", written);
    EXPECT_EQ(path, scratch / "Session Templates" / "Film" / "Post.ptxt");

    SessionStore store;
    store.templatesRoot = scratch / "Session Templates";
    const auto read = store.readTemplate("Film", "Post");
    // The checks below dereference the result, so a template that was not found must end the test
    // here.
    ASSERT_TRUE(read.has_value());
    // Holds just the fields being compared, so other track fields cannot affect the result.
    struct Row {
        std::string name, parent;
        bool folder;
        StandInTrack::Format format;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    for (const auto& track : read->tracks)
        rows.push_back({track.name, track.parent, track.isFolder(), track.format});
    using F = StandInTrack::Format;
    EXPECT_EQ(rows, (std::vector<Row>{{"DX", "", true, F::none},
                                      {"Dialog", "DX", false, F::mono},
                                      {"FX", "", true, F::none},
                                      {"Amb", "FX", true, F::none},
                                      {"Wind", "Amb", false, F::stereo}}));
    EXPECT_EQ(read->timecodeRate, (StandInTimecodeRate{30, true, true}));
    EXPECT_FALSE(store.readTemplate("Film", "Missing").has_value());
}

TEST(TemplateFixturesTest, ATrackNamedTwiceIsRefused) {
    using Node = TemplateTrackNode;
    EXPECT_ANY_THROW(TemplateFixtures::session(
        "Twice", {Node::folder("DX", {Node::audio("Dialog")}), Node::audio("Dialog")}));
}

} // namespace
} // namespace standin
