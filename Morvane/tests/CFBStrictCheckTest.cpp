/*
 * Checks CFBStrictCheck from both sides: corpus AAF files and an undamaged fixture must give no
 * problems, while a fixture with one deliberate edit must give the expected one. The synthetic
 * images are built in memory, changed through the fixture's setters and read back through CFBFile.
 * Each damaged image must also make require throw.
 */
#include "Morvane/CFB/CFBStrictCheck.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/MorvaneFixtures/CFBFixtureBuilder.h"
#include "Morvane/MorvaneFixtures/CFBTestImage.h"
#include "Morvane/tests/OlefileOracle.h"

#include "KadroShared/Testing/Corpus.h"

#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace morvane::testing {
namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

TEST(CFBStrictCheck, EveryCorpusAAFIsWellFormed) {
    KADRO_REQUIRE_CORPUS(corpus);
    for (const auto& path : aafFilesUnder(corpus / "aaf")) {
        const auto file = CFBFile::open(path);
        EXPECT_EQ(joined(CFBStrictCheck::problems(*file)), "") << path.filename();
    }
}

// Big and Other lie above the format's usual 4096-byte cutoff and occupy FAT sectors; Small and
// Inner lie below it and use 64-byte mini sectors. With 512-byte sectors Big takes 17 (8292 / 512,
// rounded up) and Small takes 4 mini sectors. The expected messages below depend on these sizes.
CFBFixture strictTree() {
    using N = FixtureNode;
    return CFBFixtureBuilder(9)
        .add(N::stream("Big", patternBytes(8292, 11)))
        .add(N::stream("Small", patternBytes(200, 12)))
        .add(N::stream("Other", patternBytes(5000, 13)))
        .add(N::storage("Nest", {N::stream("Inner", patternBytes(300, 14))}))
        .build();
}

std::vector<std::string> problemsOf(const CFBFixture& fixture) {
    return CFBStrictCheck::problems(CFBFile(std::make_shared<MemorySource>(fixture.image)));
}

// Each damage the lenient reader reads through is a problem the strict reading names.
TEST(CFBStrictCheck, NamesWhatALenientReadingLetsPass) {
    EXPECT_EQ(joined(problemsOf(strictTree())), "");
    const auto chainOf = [](const CFBFixture& f, const std::string& path) { return f.placement(path).chain; };
    // Shrinking Big to 5000 bytes calls for 10 sectors but leaves 17 chained. Ending its chain at
    // index 5 breaks two rules, hence two rows: 6 sectors remain for a size that needs 17, and the
    // 11 cut off are still marked used.
    const std::vector<std::pair<std::string, std::function<void(CFBFixture&)>>> cases = {
        {"chain of 17 for 10", [](CFBFixture& f) { f.setStreamSize("Big", 5000); }},
        {"chain of 4 for 2", [](CFBFixture& f) { f.setStreamSize("Small", 104); }},
        {"chain of 6 for 17", [&](CFBFixture& f) { f.setFATEntry(chainOf(f, "Big")[5], kEndOfChain); }},
        {"marked used but in no chain", [&](CFBFixture& f) { f.setFATEntry(chainOf(f, "Big")[5], kEndOfChain); }},
        {"is in two chains", [&](CFBFixture& f) { f.setFATEntry(chainOf(f, "Other").back(), chainOf(f, "Big")[0]); }},
        {"repeats in its chain", [&](CFBFixture& f) { f.setFATEntry(chainOf(f, "Big")[3], chainOf(f, "Big")[1]); }},
        {"ends on a marker", [&](CFBFixture& f) { f.setFATEntry(chainOf(f, "Big").back(), kFreeSector); }},
        {"mini sector", [&](CFBFixture& f) { f.setMiniFATEntry(chainOf(f, "Small")[1], chainOf(f, "Nest/Inner")[0]); }},
        {"links to missing entry", [](CFBFixture& f) { f.setEntryField(f.placement("Small").entry, 68, 200); }},
        {"MiniFAT sectors", [](CFBFixture& f) { f.putU32(64, 7); }},
        {"FAT sectors", [](CFBFixture& f) { f.putU32(44, 3); }},
    };
    for (const auto& [expected, damage] : cases) {
        SCOPED_TRACE(expected);
        // A fresh image for each case keeps damages from adding up.
        auto fixture = strictTree();
        damage(fixture);
        const auto found = joined(problemsOf(fixture));
        // A substring search, since one edit can raise several problems at once.
        EXPECT_NE(found.find(expected), std::string::npos) << found;
        EXPECT_THROW(CFBStrictCheck::require(CFBFile(std::make_shared<MemorySource>(fixture.image))), AAFParseError);
    }
}

} // namespace
} // namespace morvane::testing
