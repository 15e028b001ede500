// A source that holds its bytes in memory is read in place; every result must match the same bytes
// read through positional reads, on real files and on hostile images alike.
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/MorvaneFixtures/CFBTestImage.h"
#include "Morvane/MorvaneFixtures/ScenarioAAFBuilder.h"
#include <gtest/gtest.h>

namespace morvane::testing {
namespace {

// `read` goes through positional reads and is the reference; `held` is opened on the same bytes
// with the in-place flag set. The whole tables are compared first, then every stream is read
// through each way of getting at its bytes. A failed ASSERT leaves only this helper, so the caller
// still goes on to its next image.
void expectSameReading(const Bytes& bytes, const std::string& label) {
    SCOPED_TRACE(label);
    const CFBFile read(std::make_shared<MemorySource>(bytes));
    const CFBFile held(std::make_shared<MemorySource>(bytes, true));
    EXPECT_EQ(held.entries(), read.entries());
    EXPECT_EQ(held.fat(), read.fat());
    EXPECT_EQ(held.miniFAT(), read.miniFAT());
    EXPECT_EQ(held.freeMiniSectors(), read.freeMiniSectors());
    EXPECT_EQ(held.miniStream(), read.miniStream());
    for (std::size_t i = 0; i < read.entries().size(); ++i) {
        const auto& entry = read.entries()[i];
        if (entry.type != CFBDirectoryEntry::EntryType::stream) continue;
        const auto& same = held.entries()[i];
        ASSERT_EQ(held.streamBytes(same), read.streamBytes(entry)) << "entry " << i;
        // No view is an acceptable answer here, since a stream split over separate runs cannot be
        // shown as one span. StreamsInOneRunAreViewedInPlace pins down which streams must have
        // one.
        if (const auto view = held.streamView(same))
            ASSERT_EQ(Bytes(view->begin(), view->end()), read.streamBytes(entry)) << "entry " << i;
        const auto content = held.streamContent(same);
        ASSERT_EQ(Bytes(content.bytes().begin(), content.bytes().end()), read.streamBytes(entry)) << "entry " << i;
        EXPECT_FALSE(read.streamView(entry)) << "entry " << i;
        // The lengths fall on both sides of a 64-byte mini sector, and 4097 goes one byte past
        // eight 512-byte sectors. A stream shorter than the prefix gives what it holds, so short
        // streams can take part too.
        for (const std::int64_t prefix : {1, 63, 65, 4097})
            ASSERT_EQ(held.streamPrefix(same, prefix), read.streamPrefix(entry, prefix)) << "entry " << i;
        EXPECT_EQ(held.children(static_cast<std::int64_t>(i)).size(), read.children(static_cast<std::int64_t>(i)).size());
    }
}

TEST(CFBInMemory, CorpusFilesReadTheSameInPlace) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto files = kadro::testing::corpusFiles(corpus / "aaf", ".aaf");
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        const auto opened = CFBFile::open(path);
        const auto whole = opened->source().contents();
        // A file source too large to be held whole returns empty contents. Without this check such
        // a file would be compared as an empty image.
        ASSERT_EQ(static_cast<std::int64_t>(whole.size()), opened->source().count()) << path;
        expectSameReading(Bytes(whole.begin(), whole.end()), path.string());
    }
}

TEST(CFBInMemory, HostileImagesReadTheSameInPlace) {
    {
        // A mini chain that loops, a root size past its chain, and a partial last sector.
        CFBTestImage image;
        image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 0});
        image.entry(1, TestEntry{"small", 2, 2, kNone, kNone, 2, 300});
        image.entry(2, TestEntry{"big", 2, kNone, kNone, kNone, 5, 5000});
        for (std::uint32_t k = 0; k < 8; ++k)
            image.miniSector(k, static_cast<std::uint8_t>(0x20 + k));
        image.miniChain({2, 4, 2});
        // Three 512-byte sectors hold 1536 bytes while the entry claims 5000, so both readers also
        // have to agree on where a stream with too short a chain ends.
        image.chain({5, 6, 9});
        image.fillSectors({5, 6, 9}, 3);
        // Offset 120 of the first directory record is the root's size. It is stored after the
        // calls above so that nothing they write replaces it; 100000 bytes is far more than the
        // root's single sector holds.
        storeU64LE(image.sector(1) + 120, 100000);
        expectSameReading(image.bytes, "looping mini chain");
        // The last sector keeps 412 of its 512 bytes. The damage made above stays in the image, so
        // this reading meets both problems together.
        image.bytes.resize(image.bytes.size() - 100);
        expectSameReading(image.bytes, "partial last sector");
    }
    {
        // A regular chain longer than a short scan covers, looping back into its middle.
        CFBTestImage image(9, 80);
        image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, kEnd, 0});
        // The claimed size is 1 MiB but the 60 sectors hold 30720 bytes, so the chain, not the
        // size, decides where reading stops.
        image.entry(1, TestEntry{"long", 2, kNone, kNone, kNone, 10, 1u << 20});
        std::vector<std::uint32_t> sids;
        for (std::uint32_t s = 10; s < 70; ++s)
            sids.push_back(s);
        image.chain(sids);
        // Replaces the end mark that chain() left on sector 69, so it has to come after that call.
        image.fat(69, 40);
        image.fillSectors(sids, 9);
        expectSameReading(image.bytes, "long looping chain");
        const CFBFile file(std::make_shared<MemorySource>(image.bytes, true));
        // The walk runs 10 to 69, then meets 40 again and stops before listing it twice, which
        // leaves exactly the sectors in `sids`.
        EXPECT_EQ(file.followChain(10), sids);
        EXPECT_EQ(file.followChain(45).size(), 25u + 5u); // 45..69, then 40..44 before 45 repeats
    }
}

TEST(CFBInMemory, DirectoryLargerThanOneReadReadsTheSame) {
    // 300 clips give a directory of several thousand entries, read in several runs of sectors.
    fixtures::FixtureScenario scenario;
    scenario.name = "directory";
    scenario.media = fixtures::MediaPlacement::absent;
    fixtures::ScenarioTrack track{"Track 1", {}};
    for (std::int64_t c = 0; c < 300; ++c)
        track.clips.push_back({"take" + std::to_string(c) + ".wav", "", c * 9600, 4800, 0, 0, 0, 0});
    scenario.tracks.push_back(std::move(track));
    const auto bytes = fixtures::ScenarioAAFBuilder(scenario, "/media", {}).image();
    const CFBFile read(std::make_shared<MemorySource>(bytes));
    // Entries take 128 bytes, so this demands more than 4096 of them. A smaller directory would
    // still compare equal, but without reaching the case this test is for.
    ASSERT_GT(read.entries().size() * CFBDirectoryEntry::byteCount, std::size_t{512} << 10);
    expectSameReading(bytes, "large directory");
}

TEST(CFBInMemory, MiniChainRunsAcrossTheMiniStreamsSectors) {
    // The mini stream spans sectors 3 and 5; the stream's chain 6, 7, 8, 9 runs from one into the
    // other, then jumps back to 2. Mini sector k holds the byte 0x30 + k.
    CFBTestImage image;
    image.chain({3, 5});
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 1024});
    // 310 bytes are four whole mini sectors (256) and 54 bytes of the fifth, which is why
    // `expected` ends with 54 bytes of 0x32.
    image.entry(1, TestEntry{"small", 2, kNone, kNone, kNone, 6, 310});
    // Mini sectors 0 to 7 lie in sector 3 and 8 to 15 in sector 5. Mini sectors 7 and 8 are
    // neighbours by number but not in the file: copying 6 to 9 as one block would run into sector
    // 4.
    for (std::uint32_t k = 0; k < 16; ++k)
        std::memset(image.sector(k < 8 ? 3 : 5) + 64 * (k % 8), 0x30 + static_cast<int>(k), 64);
    image.miniChain({6, 7, 8, 9, 2});
    Bytes expected;
    for (const std::uint8_t k : {6, 7, 8, 9}) expected.insert(expected.end(), 64, static_cast<std::uint8_t>(0x30 + k));
    expected.insert(expected.end(), 54, 0x32);
    // Both ways of reading are held against bytes worked out by hand, so a mistake they share
    // would show as well.
    for (const bool inPlace : {false, true}) {
        const CFBFile file(std::make_shared<MemorySource>(image.bytes, inPlace));
        const auto small = file.child(0, "small")->entry;
        EXPECT_EQ(file.streamBytes(small), expected) << inPlace;
        // 200 bytes end 8 bytes into mini sector 9, past the change from sector 3 to sector 5.
        EXPECT_EQ(file.streamPrefix(small, 200), Bytes(expected.begin(), expected.begin() + 200)) << inPlace;
    }
}

TEST(CFBInMemory, StreamsInOneRunAreViewedInPlace) {
    // The directory fills sectors 1 and 4; the mini stream spans sectors 3 and 5 (eight mini
    // sectors apiece). "regular" runs over sectors 6 to 14, "jumping" over 15 to 22, then 24.
    CFBTestImage image(9, 40);
    image.chain({1, 4});
    image.chain({3, 5});
    const auto run = [](std::uint32_t from, std::uint32_t to) {
        std::vector<std::uint32_t> sids;
        for (auto s = from; s <= to; ++s) sids.push_back(s);
        return sids;
    };
    auto jumping = run(15, 22);
    // Sectors 15 to 22 give 4096 bytes and sector 24 the other 404. The gap at 23 is all that
    // keeps this stream from being one run.
    jumping.push_back(24);
    image.chain(run(6, 14));
    image.chain(jumping);
    const std::vector<std::uint32_t> directory{1, 4};
    // A 512-byte sector holds four records, so entries 4 and 5 land in sector 4. Each call needs
    // the directory's sector list to find the place.
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 1024}, directory);
    image.entry(1, TestEntry{"inOne", 2, kNone, 2, kNone, 1, 150}, directory);
    // Its mini sectors 6, 7 and 8 are consecutive, yet 8 is in sector 5, so consecutive numbers
    // alone must not earn a view.
    image.entry(2, TestEntry{"acrossTwo", 2, kNone, 3, kNone, 6, 150}, directory);
    image.entry(3, TestEntry{"jumpsBack", 2, kNone, 4, kNone, 11, 100}, directory);
    image.entry(4, TestEntry{"regular", 2, kNone, 5, kNone, 6, 4500}, directory);
    image.entry(5, TestEntry{"jumping", 2, kNone, kNone, kNone, 15, 4500}, directory);
    image.miniChain({1, 2, 3});
    image.miniChain({6, 7, 8});
    image.miniChain({11, 4});
    image.fillSectors({3, 5}, 5);
    image.fillSectors(run(6, 14), 6);
    image.fillSectors(jumping, 7);
    const CFBFile file(std::make_shared<MemorySource>(image.bytes, true));
    const CFBFile read(std::make_shared<MemorySource>(image.bytes));
    for (const auto& [name, inPlace] : {std::pair{"inOne", true}, {"acrossTwo", false}, {"jumpsBack", false},
                                        {"regular", true}, {"jumping", false}}) {
        SCOPED_TRACE(name);
        const auto entry = file.child(0, name)->entry;
        const auto expected = read.streamBytes(entry);
        // Makes sure no chain is too short for its stream; otherwise the comparisons below would
        // cover only part of it.
        ASSERT_EQ(expected.size(), entry.byteSize);
        const auto view = file.streamView(entry);
        EXPECT_EQ(view.has_value(), inPlace);
        if (view) EXPECT_EQ(Bytes(view->begin(), view->end()), expected);
        // Content is expected for all five streams, including the three that have no view.
        const auto content = file.streamContent(entry);
        EXPECT_EQ(Bytes(content.bytes().begin(), content.bytes().end()), expected);
    }
}

} // namespace
} // namespace morvane::testing
