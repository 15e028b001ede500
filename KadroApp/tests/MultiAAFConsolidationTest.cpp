// Multi-AAF consolidation: the per-entry moves onto merged tracks, what becomes of each staging track,
// and clip ranges joined into runs.
#include "KadroApp/Pipeline/MultiAAF/MultiAAFConsolidation.h"
#include "KadroApp/tests/MultiAAFFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::entryWith;
using Action = MultiAAFStagingTrack::Action;
using Triples = std::vector<MultiAAFTrackConsolidation>;

// A plan reduced to its map from original track to import name; the renames stay empty.
MultiAAFEntryImportPlan importing(std::map<std::string, std::string> names) {
    return {{}, std::move(names)};
}

// A triple holds the original name, the name the track was imported under and the merged track it
// goes to. A track that already landed under its merged name needs no move, and "lone" has no
// placement, so neither gives one. With x imported as "B" and y as "A", y comes first: the order
// is that of the import names, not of the raw tracks. An entry index outside the manifest gives an
// empty list.
TEST(MultiAAFConsolidationTest, Triples) {
    MultiAAFManifest m;
    m.entries = {entryWith("A", {"Dial", "x", "y", "lone"}, {{"Dial", "Dial"}, {"x", "DX"}, {"y", "DX"}})};
    EXPECT_EQ(MultiAAFConsolidation::triples(0, m, importing({{"Dial", "Dial.2"}})),
              (Triples{{"Dial", "Dial.2", "Dial"}}));
    EXPECT_EQ(MultiAAFConsolidation::triples(0, m, importing({{"Dial", "Dial"}})), Triples{});
    EXPECT_EQ(MultiAAFConsolidation::triples(0, m, importing({{"x", "B"}, {"y", "A"}, {"lone", "lone.1"}})),
              (Triples{{"y", "A", "DX"}, {"x", "B", "DX"}}));
    for (std::int64_t outside : {-1, 1})
        EXPECT_EQ(MultiAAFConsolidation::triples(outside, m, importing({{"x", "B"}})), Triples{});
}

TEST(MultiAAFConsolidationTest, StagingTracks) {
    MultiAAFManifest m;
    // The raw order runs against the name order, so the expected FX, t1, lone can only come from
    // the raw indexes.
    auto a = entryWith("A", {"t2", "t1", "t0", "lone"}, {{"t0", "DX"}, {"t1", "DX"}, {"t2", "FX"}});
    auto b = entryWith("B", {"s"}, {{"s", "DX"}});
    auto c = entryWith("C", {"q", "p"}, {{"p", "DX"}, {"q", "DX"}});
    c.rawIndexByOriginalTrack.clear(); // no raw order: by original name
    m.entries = {a, b, c};
    Project project;
    project.tracks = {testing::mergedTrack(1, "DX", {})};
    // Keys are entry indexes. Entry 1 imports "s" under the name "t1", which entry 0 already
    // listed, so only entry 0's row remains.
    const std::map<std::int64_t, MultiAAFEntryImportPlan> plans{
        {2, importing({{"q", "q"}, {"p", "p"}})},
        {0, importing({{"t0", "DX"}, {"t1", "t1"}, {"t2", "FX"}, {"lone", "lone"}})},
        {1, importing({{"s", "t1"}})},
        {7, importing({{"z", "z"}})}}; // no such entry
    using Staging = std::vector<MultiAAFStagingTrack>;
    // DX is a project track; FX is its own landing track but no project track; "t1" is listed once.
    EXPECT_EQ(MultiAAFConsolidation::stagingTracks(project, m, plans, {}),
              (Staging{{"FX", 0, Action::remove()},
                       {"t1", 0, Action::move("DX")},
                       {"lone", 0, Action::keep()},
                       {"p", 2, Action::move("DX")},
                       {"q", 2, Action::move("DX")}}));
    // The last argument names entries whose staging tracks must stay: with 2 in it, "q" changes
    // from a move onto "DX" to keep.
    EXPECT_EQ(MultiAAFConsolidation::stagingTracks(project, m, plans, {2}).back(),
              (MultiAAFStagingTrack{"q", 2, Action::keep()}));
}

// Ranges that touch or overlap become one, and a range inside another disappears. With 0 as the
// second argument, a gap of a single sample, 100 to 101, still separates two runs. Input may be
// unsorted: 10-20 and 0-5 don't meet, but 4-12 bridges them into 0-20.
TEST(MultiAAFConsolidationTest, ContiguousRuns) {
    using Ranges = std::vector<SampleRange>;
    struct Case {
        Ranges in, out;
    };
    for (const auto& c :
         {Case{{{0, 100}, {100, 200}, {250, 300}}, {{0, 200}, {250, 300}}},
          Case{{{50, 80}, {0, 100}}, {{0, 100}}}, Case{{{0, 100}, {101, 150}}, {{0, 100}, {101, 150}}},
          Case{{}, {}}, Case{{{10, 20}, {0, 5}, {4, 12}}, {{0, 20}}}}) {
        EXPECT_EQ(MultiAAFConsolidation::contiguousRuns(c.in, 0), c.out);
    }
}

} // namespace
} // namespace kadro
