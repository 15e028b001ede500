// Folding fade rows of one track into their clips, as a table of small tracks.
#include "Kadro2PanelUI/Core/PTX/FadeAbsorber.h"

#include <gtest/gtest.h>

#include <map>

namespace kadro {
namespace {

using FadeRow = norvi::protools::ProToolsSessionText::Row;
using FadeEntry = FadeAbsorber::Entry;

// No source file is set on the row, which is why the table expects nullopt as the fourth value of
// its entries. The duration is derived from the two ends, so a row can't contradict itself.
FadeRow fadeRow(std::string name, std::int64_t start, std::int64_t end) {
    FadeRow r;
    r.clipName = std::move(name);
    r.startSample = start;
    r.endSample = end;
    r.durationSamples = end - start;
    return r;
}

// One row of the table. An expected entry reads: name, start, end, source file, samples gained at
// the head, samples gained at the tail. Start and end already include the gain, so {"B", 0, 500,
// nullopt, 100, 0} is a clip that began at 100 and now begins at 0.
struct FadeCase {
    const char* what;
    std::vector<FadeRow> rows;
    // Where in its media a clip begins, by clip name. This limits a fade-in: a fade of 100 samples
    // fits a clip with 1000 before it but not one with 99, and a fade of 40 just fits 40. A name
    // left out has no known source range.
    std::map<std::string, std::int64_t> sourceIn;
    std::vector<FadeEntry> expected;
};

// gtest finds this through the namespace of FadeCase and prints the sentence; without it a failure
// would dump the bytes of the struct.
void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.what;
}

class FadeAbsorberTable : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeAbsorberTable, FoldsFadesIntoTheirClips) {
    const auto& c = GetParam();
    const auto lookup = [&c](const std::string& name) -> std::optional<std::int64_t> {
        const auto it = c.sourceIn.find(name);
        // A missing name gives nullopt rather than 0, which keeps an unknown source range apart
        // from media used from its very first sample.
        return it == c.sourceIn.end() ? std::nullopt : std::optional(it->second);
    };
    // The vectors are compared whole, so the order of the entries counts as much as their values.
    EXPECT_EQ(FadeAbsorber::absorbingFades(c.rows, lookup), c.expected) << c.what;
}

// The tail gain is measured from the clip's old end. A clip 0 to 98 with a fade-out 100 to 150
// gains 52, gap included, while B ending at 101, inside the fade, gains only 49. Tests are named
// by index because gtest allows no blanks in names, so a row inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    Fades, FadeAbsorberTable,
    ::testing::Values(
        FadeCase{"a fade-in named in another case with blanks around it",
                 {fadeRow("  (Fade In)\t", 0, 100), fadeRow("B", 100, 500)},
                 {{"B", 1000}},
                 {{"B", 0, 500, std::nullopt, 100, 0}}},
        FadeCase{"other names in parentheses are clips",
                 {fadeRow("(fade)", 0, 100), fadeRow("B", 100, 500)},
                 {{"B", 1000}},
                 {{"(fade)", 0, 100, std::nullopt, 0, 0}, {"B", 100, 500, std::nullopt, 0, 0}}},
        FadeCase{"a cross-fade lengthens the clip before and leaves the clip after",
                 {fadeRow("A", 0, 100), fadeRow("(cross fade)", 100, 150), fadeRow("B", 150, 300)},
                 {{"B", 1000}},
                 {{"A", 0, 150, std::nullopt, 0, 50}, {"B", 150, 300, std::nullopt, 0, 0}}},
        FadeCase{"a cross-fade with no clip before acts as a fade-in",
                 {fadeRow("(cross fade)", 0, 40), fadeRow("B", 40, 300)},
                 {{"B", 40}},
                 {{"B", 0, 300, std::nullopt, 40, 0}}},
        FadeCase{"a fade-in longer than the media before the clip changes nothing",
                 {fadeRow("(fade in)", 0, 100), fadeRow("B", 100, 300)},
                 {{"B", 99}},
                 {{"B", 100, 300, std::nullopt, 0, 0}}},
        FadeCase{"a fade-in for a clip without a source range changes nothing",
                 {fadeRow("(fade in)", 0, 100), fadeRow("B", 100, 300)},
                 {},
                 {{"B", 100, 300, std::nullopt, 0, 0}}},
        FadeCase{"a fade-out 2 samples after the clip is folded in",
                 {fadeRow("A", 0, 98), fadeRow("(fade out)", 100, 150)},
                 {},
                 {{"A", 0, 150, std::nullopt, 0, 52}}},
        FadeCase{"a fade-out 3 samples after the clip is not",
                 {fadeRow("A", 0, 97), fadeRow("(fade out)", 100, 150)},
                 {},
                 {{"A", 0, 97, std::nullopt, 0, 0}}},
        FadeCase{"of two clips in reach the later one in sorted order is lengthened",
                 {fadeRow("B", 10, 101), fadeRow("A", 0, 99), fadeRow("(fade out)", 100, 150)},
                 {},
                 {{"A", 0, 99, std::nullopt, 0, 0}, {"B", 10, 150, std::nullopt, 0, 49}}},
        FadeCase{"a fade-out with no clip before changes nothing",
                 {fadeRow("(fade out)", 0, 50), fadeRow("B", 50, 100)},
                 {{"B", 500}},
                 {{"B", 50, 100, std::nullopt, 0, 0}}},
        FadeCase{"fades at both ends give a clip both extensions",
                 {fadeRow("(fade out)", 200, 260), fadeRow("A", 50, 200), fadeRow("(fade in)", 0, 50)},
                 {{"A", 50}},
                 {{"A", 0, 260, std::nullopt, 50, 60}}},
        FadeCase{"a track of fades only yields nothing",
                 {fadeRow("(fade in)", 0, 50), fadeRow("(cross fade)", 60, 90)},
                 {},
                 {}},
        FadeCase{"an empty track yields nothing", {}, {}, {}},
        FadeCase{"rows of equal start keep their order",
                 {fadeRow("Y", 0, 10), fadeRow("X", 0, 20)},
                 {},
                 {{"Y", 0, 10, std::nullopt, 0, 0}, {"X", 0, 20, std::nullopt, 0, 0}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(FadeAbsorber, KeepsEachClipsSourceFile) {
    auto clip = fadeRow("A", 0, 100);
    clip.sourceFile = "/Media/A.wav";
    // The lookup stays empty: only a fade-out is folded here, and the table shows those folding
    // with no source positions known.
    const auto entries = FadeAbsorber::absorbingFades({clip, fadeRow("(fade out)", 100, 120)}, {});
    // Ends the test unless there is exactly one entry, since entries[0] is read next.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].sourceFile, "/Media/A.wav");
}

} // namespace
} // namespace kadro
