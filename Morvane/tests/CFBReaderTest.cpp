#include "Morvane/CFB/CFBReader.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/CFB/CFBFileByteSource.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/MorvaneFixtures/CFBFixtureBuilder.h"
#include "Morvane/MorvaneFixtures/CFBTestImage.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace morvane {
namespace {

using testing::CFBTestImage;
using testing::kEnd;
using testing::kNone;
using testing::MemorySource;
using testing::TestEntry;
using Case = morvane::AAFParseError::Case;

Case openFailure(const Bytes& bytes) {
    try {
        CFBFile file(std::make_shared<MemorySource>(bytes));
    } catch (const morvane::AAFParseError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "opened";
    return Case::unsupported;
}

std::vector<std::string> names(const std::vector<CFBFile::Child>& children) {
    std::vector<std::string> out;
    for (const auto& c : children)
        out.push_back(c.entry.name);
    return out;
}

TEST(CFBReader, HeaderFailures) {
    CFBTestImage image;
    Bytes shortFile(image.bytes.begin(), image.bytes.begin() + 511);
    EXPECT_EQ(openFailure(shortFile), Case::truncated);
    EXPECT_EQ(openFailure({}), Case::truncated);

    Bytes wrongSignature(image.bytes.begin(), image.bytes.begin() + 512);
    wrongSignature[7] = 0;
    EXPECT_EQ(openFailure(wrongSignature), Case::notCFB);

    for (const std::uint16_t shift : {10, 8, 64, 0xFFFF}) {
        CFBTestImage bad;
        bad.u16(30, shift);
        EXPECT_EQ(openFailure(bad.bytes), Case::badHeader) << shift;
    }
    // Fields the format fixes: the mini sector shift, the byte order mark, a major version that
    // matches the sector size, and no directory sector count in version 3.
    const std::vector<std::pair<std::size_t, std::uint32_t>> fixedFields = {
        {32, 0}, {32, 5}, {32, 7}, {32, 19}, {28, 0xFEFF}, {26, 4}, {26, 2}, {40, 1}};
    for (const auto& [at, value] : fixedFields) {
        CFBTestImage bad;
        if (at == 40) bad.u32(at, value);
        else bad.u16(at, static_cast<std::uint16_t>(value));
        EXPECT_EQ(openFailure(bad.bytes), Case::badHeader) << at << " = " << value;
    }
    CFBTestImage large(12);
    EXPECT_EQ(CFBFile(std::make_shared<MemorySource>(large.bytes)).header().sectorSize, 4096);
}

TEST(CFBReader, FileWithoutItsFATSectorIsTruncated) {
    CFBTestImage image;
    image.bytes.resize(1000);
    EXPECT_EQ(openFailure(image.bytes), Case::truncated);
}

TEST(CFBReader, MaxValidSidIgnoresPartialLastSector) {
    for (const std::size_t size : {5120u, 5200u}) {
        CFBTestImage image(9, 16);
        image.bytes.resize(size);
        CFBFile file(std::make_shared<MemorySource>(image.bytes));
        EXPECT_EQ(file.maxValidSid(), 8) << size;
    }
    // A chain that runs past the last whole sector: the file was cut.
    CFBTestImage image(9, 16);
    image.chain({7, 8, 9});
    image.bytes.resize(5200);
    EXPECT_EQ(openFailure(image.bytes), Case::truncated);
}

TEST(CFBReader, FourKilobyteSectorsStartAfterPaddedHeader) {
    CFBTestImage image(12, 8);
    image.entry(1, TestEntry{"big", 2, kNone, kNone, kNone, 4, 5000});
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 0});
    image.chain({4, 5});
    image.fillSectors({4, 5}, 3);
    const auto source = image.source();
    CFBFile file(source);
    EXPECT_EQ(file.header().sectorSize, 4096);
    const auto big = file.child(0, "big");
    ASSERT_TRUE(big);
    EXPECT_EQ(file.streamBytes(big->entry), testing::sectorPattern(5000, 3));
    EXPECT_EQ(file.physicalRanges(big->entry, {0, 1}), (std::vector<ByteRange>{{5 * 4096, 5 * 4096 + 1}}));
}

TEST(CFBReader, DIFATSkipsSpecialValuesAndReadsLoopingChainOnce) {
    CFBTestImage image(9, 16);
    // FAT moves to sector 6; the header DIFAT starts with free markers.
    std::memcpy(image.sector(6), image.sector(0), 512);
    image.fat(6, 0xFFFFFFFD);
    image.u32(76, kNone);
    image.u32(80, kNone);
    image.u32(84, 6);
    std::memset(image.sector(0), 0xEE, 512);
    EXPECT_NO_THROW(CFBFile(std::make_shared<MemorySource>(image.bytes)));
    // A FAT sector past the file: the file was cut.
    auto cut = image.bytes;
    storeU32LE(cut.data() + 80, 500);
    EXPECT_EQ(openFailure(cut), Case::truncated);

    // Only the DIFAT chain names the FAT; its next pointer names itself.
    for (std::size_t i = 0; i < 109; ++i)
        image.u32(76 + 4 * i, kNone);
    image.u32(68, 7);
    image.u32(72, 1000);
    for (std::size_t i = 0; i < 128; ++i)
        storeU32LE(image.sector(7) + 4 * i, kNone);
    storeU32LE(image.sector(7), 6);
    storeU32LE(image.sector(7) + 508, 7);
    const auto source = image.source();
    CFBFile file(source);
    EXPECT_EQ(file.entries()[0].name, "Root Entry");
    const auto reads = source->reads();
    EXPECT_EQ(std::count(reads.begin(), reads.end(), std::pair<std::int64_t, std::int64_t>{8 * 512, 512}), 1);
}

TEST(CFBReader, HostileDIFATCannotSizeTheFATBeyondTheFile) {
    // Every DIFAT slot names sector 0, and the DIFAT chain walks many sectors full of zeros.
    CFBTestImage image(9, 64);
    for (std::size_t i = 0; i < 109; ++i)
        image.u32(76 + 4 * i, 0);
    image.u32(68, 10);
    image.u32(72, 0xFFFFFFFF);
    for (std::uint32_t s = 10; s < 60; ++s) {
        std::memset(image.sector(s), 0, 512);
        storeU32LE(image.sector(s) + 508, s + 1);
    }
    // The copies of sector 0 mark sectors past the file as used: refused, and never sized past the file.
    EXPECT_EQ(openFailure(image.bytes), Case::truncated);
}

TEST(CFBReader, ChainStopsAtLoopsAndOutsideTheFAT) {
    CFBTestImage image(9, 160);
    image.fat(5, 6);
    image.fat(6, 5);
    image.fat(8, 150); // inside the file, past the FAT's 128 entries
    image.fat(9, 15);
    image.fat(15, 0xFFFFFFFC);
    CFBFile file(std::make_shared<MemorySource>(image.bytes));
    EXPECT_EQ(file.followChain(5), (std::vector<std::uint32_t>{5, 6}));
    EXPECT_EQ(file.followChain(8), (std::vector<std::uint32_t>{8}));
    EXPECT_EQ(file.followChain(9), (std::vector<std::uint32_t>{9, 15}));
    EXPECT_TRUE(file.followChain(kEnd).empty());
}

// Long chains are measured before they are copied; one that comes back to a sector is followed
// again, and stops before the first sector it repeats.
TEST(CFBReader, LongChainsEndOrStopBeforeTheirFirstRepeat) {
    CFBTestImage image(9, 160);
    std::vector<std::uint32_t> ending, looping;
    for (std::uint32_t s = 10; s < 60; ++s)
        ending.push_back(s);
    for (std::uint32_t s = 60; s < 100; ++s)
        looping.push_back(s);
    image.chain(ending);
    image.chain(looping);
    image.fat(99, 70);
    CFBFile file(std::make_shared<MemorySource>(image.bytes));
    EXPECT_EQ(file.followChain(10), ending);
    EXPECT_EQ(file.followChain(60), looping);
    std::vector<std::uint32_t> fromInside(looping.begin() + 15, looping.end());
    fromInside.insert(fromInside.end(), looping.begin() + 10, looping.begin() + 15);
    EXPECT_EQ(file.followChain(75), fromInside);
}

// A storage may come after its children in the directory: no parents loop there.
TEST(CFBReader, StorageAfterItsChildOpens) {
    CFBTestImage image;
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 2, 3, 0});
    image.entry(1, TestEntry{"inner", 2, kNone, kNone, kNone, kEnd, 0});
    image.entry(2, TestEntry{"outer", 1, kNone, kNone, 1});
    image.entry(3, TestEntry{"", 0});
    CFBFile file(image.source());
    EXPECT_EQ(names(file.children(0)), (std::vector<std::string>{"outer"}));
    EXPECT_EQ(names(file.children(2)), (std::vector<std::string>{"inner"}));
}

TEST(CFBReader, DirectoryRootAndPlaceholders) {
    CFBTestImage storageFirst;
    storageFirst.entry(0, TestEntry{"Root Entry", 1});
    EXPECT_EQ(openFailure(storageFirst.bytes), Case::corruptDirectory);

    CFBTestImage image;
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 0});
    image.entry(1, TestEntry{"odd", 3, kNone, 2});
    image.entry(2, TestEntry{"after", 4});
    image.entry(3, TestEntry{"kept", 2});
    CFBFile file(std::make_shared<MemorySource>(image.bytes));
    ASSERT_EQ(file.entries().size(), 4u);
    EXPECT_EQ(file.entries()[1], CFBDirectoryEntry::placeholder());
    EXPECT_EQ(file.entries()[2], CFBDirectoryEntry::placeholder());
    EXPECT_EQ(file.entries()[3].name, "kept");
    ASSERT_EQ(file.children(0).size(), 1u); // the placeholder's stored siblings are gone
    EXPECT_EQ(file.children(0)[0].index, 1);
}

TEST(CFBReader, EntryNameLengths) {
    Bytes record(128, 0);
    const Bytes name = encodeUTF16LE(std::string(40, 'x')).value();
    std::memcpy(record.data(), name.data(), 64);
    record[66] = 2;
    struct Case {
        std::uint16_t length;
        std::string expected;
    } cases[] = {{0, ""}, {2, ""}, {4, "x"}, {100, std::string(31, 'x')}, {7, "xx"}};
    for (const auto& c : cases) {
        storeU16LE(record.data() + 64, c.length);
        const auto entry = CFBDirectoryEntry::parsing(record, 0);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->name, c.expected) << c.length;
    }
    // The longest names that are not ASCII keep every character (31 units, up to 93 bytes).
    std::string cjk, astral = "\u00e9";
    for (int i = 0; i < 31; ++i) cjk += "\u4e2d";
    for (int i = 0; i < 15; ++i) astral += "\U0001D11E";
    for (const auto& text : {cjk, astral}) {
        const Bytes units = encodeUTF16LE(text).value();
        ASSERT_EQ(units.size(), 62u);
        std::memcpy(record.data(), units.data(), units.size());
        storeU16LE(record.data() + 64, 64);
        EXPECT_EQ(CFBDirectoryEntry::parsing(record, 0)->name, text);
    }
    // Units past the stored length never count, whatever they hold; one wide unit anywhere inside
    // it (first, last of a group of four, first of the next, last) decodes the whole name.
    for (const int wideAt : {-1, 0, 3, 4, 6}) {
        std::string text;
        for (int i = 0; i < 7; ++i) text += i == wideAt ? "\u00e9" : std::string(1, static_cast<char>('a' + i));
        const Bytes units = encodeUTF16LE(text + std::string(24, 'x')).value();
        std::memcpy(record.data(), units.data(), 62);
        for (int i = 7; i < 31; ++i) storeU16LE(record.data() + 2 * i, 0x4E2D);
        storeU16LE(record.data() + 64, 16);
        EXPECT_EQ(CFBDirectoryEntry::parsing(record, 0)->name, text) << wideAt;
    }
    storeU16LE(record.data(), 0xDC00); // a lone low surrogate does not decode
    storeU16LE(record.data() + 64, 10);
    EXPECT_EQ(CFBDirectoryEntry::parsing(record, 0)->name, "");
    EXPECT_FALSE(CFBDirectoryEntry::parsing(record, 1));
    EXPECT_FALSE(CFBDirectoryEntry::parsing(record, -1));
}

// A record read in place names what the entry decoded from it names, for every kind of stored
// name: ASCII, wide, cut by its length, undecodable (read as ""), or in a record that does not parse.
TEST(CFBReader, RecordNamesMatchTheirEntries) {
    struct Stored {
        std::string text;
        std::uint16_t length; // 0: the text's own, with its terminator
        std::uint8_t type = 2;
    };
    const std::vector<Stored> stored = {{"properties", 0}, {"propertie", 0}, {"Slots-4403{1a}", 0},
                                        {"caf\u00e9", 0},   {"\u4e2d\u6587", 0}, {"abcdef", 8},
                                        {"", 0},            {"x", 2},           {"name", 0, 3}};
    const std::vector<std::string> queries = {"",        "properties", "propertiesX", "Properties", "caf\u00e9",
                                              "cafe",    "\u4e2d\u6587", "abc",        "ab",         "name",
                                              "Slots-4403{1a}", std::string("ab\0", 3), std::string(40, 'x')};
    for (const auto& s : stored) {
        Bytes record(128, 0);
        const Bytes units = encodeUTF16LE(s.text).value();
        std::memcpy(record.data(), units.data(), units.size());
        storeU16LE(record.data() + 64, s.length ? s.length : static_cast<std::uint16_t>(units.size() + 2));
        record[66] = s.type;
        const auto expected = CFBDirectoryEntry::parsingRecord(record.data()).value_or(CFBDirectoryEntry::placeholder());
        const CFBDirectoryRecord inPlace(record.data());
        EXPECT_EQ(inPlace.entry(), expected) << s.text;
        EXPECT_EQ(inPlace.name(), expected.name) << s.text;
        for (const auto& q : queries)
            EXPECT_EQ(inPlace.nameIs(CFBDirectoryRecord::Sought(q)), expected.name == q) << s.text << " / " << q;
    }
    // A lone surrogate leaves the name empty: only the empty text names it.
    Bytes record(128, 0);
    storeU16LE(record.data(), 0xDC00);
    storeU16LE(record.data() + 64, 4);
    record[66] = 1;
    EXPECT_TRUE(CFBDirectoryRecord(record.data()).nameIs(CFBDirectoryRecord::Sought("")));
    EXPECT_FALSE(CFBDirectoryRecord(record.data()).nameIs(CFBDirectoryRecord::Sought("x")));
}

// A storage whose sibling tree is A (top) with left B and right C.
CFBTestImage abcImage() {
    CFBTestImage image;
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 0});
    image.entry(1, TestEntry{"A", 2, 2, 3});
    image.entry(2, TestEntry{"B", 2});
    image.entry(3, TestEntry{"C", 2});
    return image;
}

TEST(CFBReader, ChildOrderIsPreOrderAndTreeOrderIsInOrder) {
    const auto image = abcImage();
    CFBFile file(image.source());
    EXPECT_EQ(names(file.children(0)), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(names(file.childrenInTreeOrder(0)), (std::vector<std::string>{"B", "A", "C"}));
    for (const std::int64_t bad : {std::int64_t{-1}, std::int64_t{4}, std::int64_t{1} << 40}) {
        EXPECT_TRUE(file.children(bad).empty());
        EXPECT_TRUE(file.childrenInTreeOrder(bad).empty());
        EXPECT_FALSE(file.child(bad, "A"));
    }
    EXPECT_EQ(file.child(0, "C")->index, 3);
    EXPECT_FALSE(file.child(0, "c"));
}

TEST(CFBReader, SharedAndDuplicateChildren) {
    CFBTestImage image(9, 16);
    const std::vector<std::uint32_t> dir{1, 4};
    image.chain(dir);
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 0}, dir);
    image.entry(1, TestEntry{"S1", 1, 2, kNone, 3}, dir);
    image.entry(2, TestEntry{"S2", 1, kNone, kNone, 3}, dir); // S2's child is S1's child too
    image.entry(3, TestEntry{"dup", 2, kNone, 4}, dir);
    image.entry(4, TestEntry{"dup", 2, 5}, dir);
    image.entry(5, TestEntry{"loop", 2, 3}, dir); // links back to entry 3
    for (std::uint32_t i = 6; i < 8; ++i)
        image.entry(i, TestEntry{"", 0}, dir);
    CFBFile file(image.source());
    EXPECT_EQ(names(file.children(1)), (std::vector<std::string>{"dup", "dup", "loop"}));
    EXPECT_TRUE(file.children(2).empty());
    EXPECT_EQ(file.child(1, "dup")->index, 3);
    EXPECT_FALSE(file.child(2, "dup"));
    EXPECT_EQ(file.childrenInTreeOrder(1).size(), 3u);
}

// The first of a storage's children, in their listed order, whose entry has that name; -1 for none.
std::int32_t firstChildNamed(const CFBFile& file, std::int64_t parent, const std::string& name) {
    for (const auto& c : file.children(parent))
        if (c.entry.name == name) return c.index;
    return -1;
}

// Storages with many children are searched through a table, small ones in place; either way a
// name finds the first child of that storage reached under it, and never another storage's child.
TEST(CFBReader, NameLookupInLargeAndSmallStorages) {
    CFBTestImage image(9, 16);
    const std::vector<std::uint32_t> dir{1, 4, 5, 6, 7, 8, 9, 10, 11};
    image.chain(dir);
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 0}, dir);
    // Root: streams 1..20 and storage 21, linked right; entry 5 repeats the name of entry 3.
    for (std::uint32_t i = 1; i <= 20; ++i)
        image.entry(i, TestEntry{"s" + std::to_string(i == 5 ? 3 : i), 2, kNone, i + 1}, dir);
    image.entry(21, TestEntry{"big", 1, kNone, kNone, 22}, dir);
    // "big": nine streams under the root's names and a storage "small" holding "s9" and "s10".
    for (std::uint32_t i = 22; i <= 30; ++i)
        image.entry(i, TestEntry{"s" + std::to_string(i - 21), 2, kNone, i + 1}, dir);
    image.entry(31, TestEntry{"small", 1, kNone, kNone, 32}, dir);
    image.entry(32, TestEntry{"s9", 2, kNone, 33}, dir);
    image.entry(33, TestEntry{"s10", 2}, dir);
    for (std::uint32_t i = 34; i < 36; ++i)
        image.entry(i, TestEntry{"", 0}, dir);
    CFBFile file(image.source());
    ASSERT_EQ(file.children(0).size(), 21u);
    ASSERT_EQ(file.children(21).size(), 10u);

    // First look-ups race from several threads while the table is built.
    std::vector<std::thread> threads;
    std::vector<std::int32_t> found(4, -2);
    for (std::size_t t = 0; t < found.size(); ++t)
        threads.emplace_back([&, t] {
            const auto child = file.child(t % 2 ? 21 : 0, "s7");
            found[t] = child ? child->index : -1;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(found, (std::vector<std::int32_t>{7, 28, 7, 28}));

    for (std::int64_t parent = 0; parent < 36; ++parent) {
        std::set<std::string> names{"", "S1", "s1 ", "missing"};
        for (const auto& c : file.children(parent)) names.insert(c.entry.name);
        for (const auto& name : names) {
            const auto child = file.child(parent, name);
            EXPECT_EQ(child ? child->index : -1, firstChildNamed(file, parent, name)) << parent << " " << name;
        }
    }
    EXPECT_EQ(file.child(0, "s3")->index, 3);
    EXPECT_EQ(file.child(21, "s3")->index, 24);
    EXPECT_EQ(file.child(31, "s9")->index, 32);
    EXPECT_EQ(file.child(31, "s10")->index, 33);
    EXPECT_FALSE(file.child(31, "s1"));
}

// Names past ASCII sit among ASCII ones, in a storage searched in place and in one searched through
// its table: each name, and an ASCII one of as many units, finds only its own child.
TEST(CFBReader, NameLookupAmongNamesPastASCII) {
    const std::vector<std::string> rootNames{"caf\u00e9", "cafe", "\u4e2d\u6587", "a\u0080", "ab", "x"};
    std::vector<std::string> bigNames = rootNames;
    for (int i = 0; i < 6; ++i) bigNames.push_back("s\u00e9" + std::to_string(i));
    CFBTestImage image(9, 16);
    const std::vector<std::uint32_t> dir{1, 4, 5, 6, 7};
    image.chain(dir);
    const auto root = static_cast<std::uint32_t>(rootNames.size());
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 0}, dir);
    for (std::uint32_t i = 1; i <= root; ++i)
        image.entry(i, TestEntry{rootNames[i - 1], 2, kNone, i < root ? i + 1 : root + 1}, dir);
    const auto big = root + 1;
    image.entry(big, TestEntry{"big\u00e9", 1, kNone, kNone, big + 1}, dir);
    for (std::uint32_t k = 0; k < bigNames.size(); ++k)
        image.entry(big + 1 + k,
                    TestEntry{bigNames[k], 2, kNone, k + 1 < bigNames.size() ? big + 2 + k : kNone}, dir);
    CFBFile file(image.source());
    ASSERT_EQ(file.children(0).size(), rootNames.size() + 1);
    ASSERT_EQ(file.children(big).size(), bigNames.size());
    CFBEntryName decoded;
    for (std::size_t i = 0; i < file.entries().size(); ++i)
        EXPECT_EQ(file.index().name(static_cast<std::int32_t>(i), decoded), file.entries()[i].name.view()) << i;
    // Past the scans that come before a table, look-ups go through it.
    for (int pass = 0; pass < 12; ++pass)
        for (const auto parent : {std::int64_t{0}, std::int64_t{big}})
            for (const auto& name : std::vector<std::string>{"caf\u00e9", "cafe", "caff", "\u4e2d\u6587", "a\u0080",
                                                             "a?", "s\u00e93", "s\u00e99", "big\u00e9", ""}) {
                const auto child = file.child(parent, name);
                ASSERT_EQ(child ? child->index : -1, firstChildNamed(file, parent, name)) << parent << " " << name;
            }
}

// A directory large enough to be gathered on the index's pass: the root's storages, linked right,
// each holding "properties", a name past ASCII and a stream whose record does not parse. Every
// entry's name, units and facts are its record's, and look-ups find what they find in records.
TEST(CFBReader, GatheredDirectoryAnswersAsItsRecords) {
    constexpr std::uint32_t storages = 8192;
    constexpr std::uint32_t perStorage = 4;
    const std::size_t count = 1 + std::size_t{storages} * perStorage;
    ASSERT_GE(count, CFBDirectoryIndex::gatheredFrom);
    std::vector<std::uint8_t> bytes((count + 31) / 32 * 4096, 0);
    const auto put = [&](std::uint32_t i, const std::string& name, std::uint8_t type, std::uint32_t right,
                         std::uint32_t child, std::uint32_t start, std::uint64_t size) {
        std::uint8_t* const p = bytes.data() + std::size_t{128} * i;
        const Bytes units = encodeUTF16LE(name).value();
        std::memcpy(p, units.data(), units.size());
        storeU16LE(p + 64, static_cast<std::uint16_t>(units.size() + 2));
        p[66] = type;
        storeU32LE(p + 68, kNone);
        storeU32LE(p + 72, right);
        storeU32LE(p + 76, child);
        p[80] = static_cast<std::uint8_t>(i);
        p[95] = static_cast<std::uint8_t>(i >> 8);
        storeU32LE(p + 116, start);
        storeU64LE(p + 120, size);
    };
    put(0, "Root Entry", 5, kNone, 1, kEnd, 0);
    for (std::uint32_t j = 0; j < storages; ++j) {
        const std::uint32_t at = 1 + j * perStorage;
        put(at, "s" + std::to_string(j), 1, j + 1 < storages ? at + perStorage : kNone, at + 1, 0, 0);
        put(at + 1, "properties", 2, at + 2, kNone, j, 100 + j);
        put(at + 2, "caf\u00e9", 2, at + 3, kNone, 2 * j, 7);
        put(at + 3, "cafe", 9, kNone, kNone, 3 * j, 8); // no such type: read as a placeholder
    }
    std::vector<const std::uint8_t*> sectors;
    for (std::size_t at = 0; at < bytes.size(); at += 4096)
        sectors.push_back(bytes.data() + at);
    const CFBDirectory directory(std::move(sectors), 4096);
    const CFBDirectoryIndex index(directory);
    ASSERT_TRUE(index.gathered());
    CFBEntryName decoded;
    for (std::size_t i = 0; i < directory.size(); ++i) {
        const auto e = static_cast<std::int32_t>(i);
        const auto record = directory.record(i);
        ASSERT_EQ(index.name(e, decoded), record.name().view()) << i;
        ASSERT_EQ(index.nameUnits(e), record.nameUnits()) << i;
        const auto facts = index.facts(e);
        ASSERT_EQ(facts.byteSize, record.byteSize()) << i;
        ASSERT_EQ(facts.startSector, record.startSector()) << i;
        ASSERT_EQ(index.type(e), record.type()) << i;
        ASSERT_TRUE(std::ranges::equal(index.classID(e), record.classID())) << i;
    }
    for (const std::uint32_t j : {0u, 1u, 4095u, storages - 1}) {
        const auto at = static_cast<std::int32_t>(1 + j * perStorage);
        EXPECT_EQ(index.child(0, "s" + std::to_string(j)), at);
        EXPECT_EQ(index.child(at, "properties"), at + 1);
        EXPECT_EQ(index.child(at, "caf\u00e9"), at + 2);
        EXPECT_EQ(index.child(at, "cafe"), -1);
        EXPECT_EQ(index.child(at, ""), at + 3);
    }
    for (int pass = 0; pass < 10; ++pass)
        EXPECT_EQ(index.child(0, "s77"), 1 + 77 * static_cast<std::int32_t>(perStorage));
    EXPECT_EQ(index.child(0, "s" + std::to_string(storages)), -1);
}

TEST(CFBReader, MiniStreamReadIsCutAndBoundedOnLoops) {
    CFBTestImage image;
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 0});
    image.entry(1, TestEntry{"small", 2, kNone, kNone, kNone, 2, 100});
    for (std::uint32_t k = 0; k < 6; ++k)
        image.miniSector(k, static_cast<std::uint8_t>(0x10 + k));
    image.miniChain({2, 4});
    CFBFile file(image.source());
    const auto small = file.child(0, "small")->entry;
    Bytes expected(64, 0x12);
    expected.insert(expected.end(), 36, 0x14);
    EXPECT_EQ(file.streamBytes(small), expected);
    EXPECT_EQ(file.streamPrefix(small, 70), Bytes(expected.begin(), expected.begin() + 70));

    image.miniFAT(2, 2);
    CFBFile looping(image.source());
    Bytes repeated(64, 0x12);
    repeated.insert(repeated.end(), 36, 0x12);
    EXPECT_EQ(looping.streamBytes(looping.child(0, "small")->entry), repeated);
    EXPECT_EQ(looping.miniChain(looping.child(0, "small")->entry), (std::vector<std::uint32_t>{2}));
}

TEST(CFBReader, FreeMiniSectorsAndMiniFATCutToTheMiniStream) {
    CFBTestImage image;
    for (std::uint32_t k = 0; k < 4; ++k)
        image.miniSector(k, 1);
    image.miniChain({0, 2});
    CFBFile file(image.source());
    EXPECT_EQ(file.freeMiniSectors(), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(file.miniFAT().size(), 4u);
}

TEST(CFBReader, RegularStreamReadsRunsOnce) {
    CFBTestImage image(9, 16);
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 0});
    image.entry(1, TestEntry{"big", 2, kNone, kNone, kNone, 7, 10000});
    const std::vector<std::uint32_t> chain{7, 8, 9, 3, 4};
    image.chain(chain);
    image.fillSectors(chain, 9);
    const auto source = image.source();
    CFBFile file(source);
    source->clearReads();
    const auto big = file.child(0, "big")->entry;
    EXPECT_EQ(file.streamBytes(big), testing::sectorPattern(2560, 9));
    EXPECT_EQ(source->reads(),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{4096, 1536}, {2048, 1024}}));

    source->clearReads();
    EXPECT_TRUE(file.streamPrefix(big, 0).empty());
    EXPECT_TRUE(source->reads().empty());
    EXPECT_EQ(file.streamPrefix(big, 600), testing::sectorPattern(600, 9));
    EXPECT_EQ(source->reads(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{4096, 1024}}));
}

TEST(CFBReader, HugeStreamSizesReadWhatTheChainHolds) {
    CFBTestImage image;
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, ~0ull});
    image.entry(1, TestEntry{"huge", 2, kNone, kNone, kNone, 5, 1ull << 63});
    image.chain({5, 6});
    CFBFile file(image.source());
    EXPECT_EQ(file.miniStream().size(), 512u);
    EXPECT_EQ(file.streamBytes(file.child(0, "huge")->entry).size(), 1024u);
    EXPECT_EQ(file.streamPrefix(file.child(0, "huge")->entry, INT64_MAX).size(), 1024u);
}

TEST(CFBReader, CancellationIsCheckedThreeTimes) {
    struct Cancelled {};
    int calls = 0;
    CFBFile file(abcImage().source(), [&] { ++calls; });
    EXPECT_EQ(calls, 3);
    for (int at = 1; at <= 3; ++at) {
        calls = 0;
        EXPECT_THROW(CFBFile(abcImage().source(),
                             [&] {
                                 if (++calls == at) throw Cancelled{};
                             }),
                     Cancelled);
    }
}

TEST(CFBReader, ByteSourcesAndCursor) {
    EXPECT_THROW(CFBFileByteSource("/nonexistent/file.aaf"), morvane::AAFParseError);
    MemorySource source(Bytes{1, 2, 3, 4});
    EXPECT_EQ(source.bytes(1, 3), (Bytes{2, 3}));
    EXPECT_TRUE(source.bytes(4, 4).empty());
    for (const auto& [lower, upper] : {std::pair{-1, 2}, {3, 2}, {0, 5}})
        EXPECT_THROW(source.bytes(lower, upper), morvane::AAFParseError);

    ByteReader reader(Bytes{1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 9}, 0, 12);
    EXPECT_EQ(reader.readU32(), 1u);
    EXPECT_EQ(reader.readU64(), 2u);
    EXPECT_THROW(reader.readBytes(1), morvane::AAFParseError);
    EXPECT_EQ(reader.position(), 12u);
    ByteReader copy = reader;
    EXPECT_TRUE(copy.readBytes(0).empty());
}

// Files up to the limit are read whole; larger ones are read where asked; both read alike, and
// neither past its end.
TEST(CFBReader, FileSourcesReadTheWholeFileOrWhereAsked) {
    kadro::testing::ScratchFolder folder;
    for (const std::int64_t size : {std::int64_t{4096}, CFBFileByteSource::wholeFileLimit + 4096}) {
        const auto path = folder.path() / ("file" + std::to_string(size));
        {
            std::ofstream out(path, std::ios::binary);
            out << "head";
            out.seekp(size - 4);
            out << "tail";
        }
        const CFBFileByteSource source(path);
        ASSERT_EQ(source.count(), size);
        EXPECT_EQ(source.contents().size(), size > CFBFileByteSource::wholeFileLimit ? 0u : std::size_t(size));
        EXPECT_EQ(source.bytes(0, 4), (Bytes{'h', 'e', 'a', 'd'}));
        EXPECT_EQ(source.bytes(size - 4, size), (Bytes{'t', 'a', 'i', 'l'}));
        EXPECT_THROW(source.bytes(size - 2, size + 2), morvane::AAFParseError) << size;
    }
}

// Whole-file buffers are kept for the next file read: a file read after a larger one, or beside one
// still open, holds its own bytes alone, on a page boundary.
TEST(CFBReader, FileSourcesReadAfterOthersHoldTheirOwnBytes) {
    kadro::testing::ScratchFolder folder;
    const auto write = [&](const std::string& name, std::size_t size, std::uint8_t seed) {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
        std::ofstream(folder.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return std::pair{folder.path() / name, bytes};
    };
    const auto large = write("large", 300000, 1), small = write("small", 5000, 2), other = write("other", 300000, 3);
    const auto holds = [](const CFBFileByteSource& source, const Bytes& bytes) {
        const auto held = source.contents();
        return reinterpret_cast<std::uintptr_t>(held.data()) % 4096 == 0 && Bytes(held.begin(), held.end()) == bytes;
    };
    for (int round = 0; round < 2; ++round) {
        { EXPECT_TRUE(holds(CFBFileByteSource(large.first), large.second)); }
        { EXPECT_TRUE(holds(CFBFileByteSource(small.first), small.second)); }
        const CFBFileByteSource first(large.first), second(other.first);
        EXPECT_TRUE(holds(first, large.second));
        EXPECT_TRUE(holds(second, other.second));
    }
}

// A large file cut short by another program while it is read fails that read as truncated; the
// process goes on. The cut is made from a second thread while the reader waits at a cancellation
// point: while the container is opened, and between opening it and reading a stream.
TEST(CFBReader, AFileCutShortWhileItIsReadFailsTheReadAsTruncated) {
    kadro::testing::ScratchFolder folder;
    const auto path = folder.path() / "large.cfb";
    const Bytes media = testing::patternBytes(std::size_t(CFBFileByteSource::wholeFileLimit) + (1 << 20));
    const auto image = testing::CFBFixtureBuilder(12).add(testing::FixtureNode::stream("Media", media)).build().image;
    const auto write = [&] {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    };
    // To the header sector alone.
    const auto cutShort = [&] { std::thread([&] { std::filesystem::resize_file(path, 4096); }).join(); };

    write();
    bool cut = false;
    const auto cutAtFirstCheck = [&] {
        if (!std::exchange(cut, true)) cutShort();
    };
    try {
        CFBFile::open(path, cutAtFirstCheck);
        ADD_FAILURE() << "opened a file cut short while its directory was read";
    } catch (const AAFParseError& e) {
        EXPECT_EQ(e.kind(), Case::truncated);
    }
    EXPECT_TRUE(cut);

    write();
    const auto opened = CFBFile::open(path);
    const auto entry = opened->child(0, "Media");
    ASSERT_TRUE(entry);
    EXPECT_EQ(opened->streamPrefix(entry->entry, 16), Bytes(media.begin(), media.begin() + 16));
    cutShort();
    try {
        opened->streamBytes(entry->entry);
        ADD_FAILURE() << "read a stream of a file cut short";
    } catch (const AAFParseError& e) {
        EXPECT_EQ(e.kind(), Case::truncated);
    }
}

} // namespace
} // namespace morvane
