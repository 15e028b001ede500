// The container reader against compound files built from the published format: clean files read
// back as built (and as an independent reader sees them), damaged ones fail with the parse error
// or read short, never crash or run on.
#include "Morvane/CFB/CFBReader.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/MorvaneFixtures/CFBFixtureBuilder.h"
#include "Morvane/MorvaneFixtures/CFBTestImage.h"
#include "Morvane/tests/OlefileOracle.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <unistd.h>

namespace morvane::testing {
namespace {

using Case = morvane::AAFParseError::Case;

// A file in the temporary folder, removed when the test ends.
class FixtureFile {
public:
    // Must be called inside a running test, since the test's name is part of the file name. The
    // process id keeps parallel runs apart; within one test, two files alive at the same time need
    // different tags.
    explicit FixtureFile(const CFBFixture& fixture, const std::string& tag) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        auto name = "kadro-fixture-" + std::to_string(::getpid()) + "-" + info->name() + "-" + tag + ".aaf";
        std::replace(name.begin(), name.end(), ' ', '_');
        path_ = std::filesystem::temp_directory_path() / name;
        fixture.writeTo(path_);
    }
    ~FixtureFile() { std::filesystem::remove(path_); }
    // The destructor deletes the file, so a copy would take it away from the other object.
    // Collections therefore hold these through unique_ptr.
    FixtureFile(const FixtureFile&) = delete;
    FixtureFile& operator=(const FixtureFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Every kind of stream placement: empty, mini (one and several mini sectors, just below the
// cutoff), regular (at the cutoff, several sectors), nested and empty storages.
CFBFixtureBuilder mixedTree(std::uint16_t shift) {
    using N = FixtureNode;
    // The shift sets the sector size: 9 gives 512 bytes, 12 gives 4096. MiniEdge fills one mini
    // sector of 64 bytes exactly, and "a" needs a second for its last byte. Essence is 12305
    // bytes, which takes 25 sectors of 512 or 4 of 4096.
    CFBFixtureBuilder builder(shift);
    builder.add(N::stream("Empty", {}))
        .add(N::stream("Tiny", patternBytes(1, 1)))
        .add(N::stream("MiniEdge", patternBytes(64, 2)))
        .add(N::stream("BelowCutoff", patternBytes(4095, 3)))
        .add(N::stream("AtCutoff", patternBytes(4096, 4)))
        .add(N::storage("Header-2", {N::stream("Properties", patternBytes(200, 5)),
                                     N::storage("Inner", {N::stream("Essence", patternBytes(3 * 4096 + 17, 6)),
                                                          N::stream("a", patternBytes(65, 7))})}))
        .add(N::storage("Empty storage", {}));
    return builder;
}

// Enough entries for several directory sectors and a MiniFAT of more than one sector.
CFBFixtureBuilder wideTree() {
    // 40 streams and the root make 41 entries, at four to a 512-byte sector 11 directory sectors.
    // The largest stream has 400 + 37 * 39 = 1843 bytes, so all stay below the cutoff, and
    // together they need over 700 mini sectors where one MiniFAT sector describes 128.
    CFBFixtureBuilder builder(9);
    for (int i = 0; i < 40; ++i)
        builder.add(FixtureNode::stream("Stream " + std::to_string(i), patternBytes(400 + 37 * i, static_cast<std::uint8_t>(i))));
    return builder;
}

// Walks the tree depth first and keys each node by its path, such as "Header-2/Inner/a". Storages
// get size 0 and no digest; the root itself is not listed.
void addExpected(ContainerView& view, const std::vector<FixtureNode>& nodes, const std::string& prefix) {
    for (const auto& node : nodes) {
        const auto path = prefix.empty() ? node.name : prefix + "/" + node.name;
        if (node.isStorage) {
            view[path] = {"storage", 0, {}};
            addExpected(view, node.children, path);
        } else {
            view[path] = {"stream", node.data.size(), sha256Hex(node.data)};
        }
    }
}

ContainerView expectedView(const CFBFixtureBuilder& builder) {
    ContainerView view;
    addExpected(view, builder.children(), "");
    return view;
}

// Returns nothing when the open succeeds. The file is gone again on return, so a loop can call
// this repeatedly under the one tag.
std::optional<Case> openFailure(const CFBFixture& fixture) {
    const FixtureFile file(fixture, "open");
    try {
        (void)CFBFile::open(file.path());
    } catch (const morvane::AAFParseError& error) {
        return error.kind();
    }
    return std::nullopt;
}

// Finds the entry by the index the builder gave it, not by walking the directory, so it works when
// sibling or child links are damaged. The entry holds what the reader read, damaged fields
// included.
CFBDirectoryEntry entryAt(const CFBFile& file, const CFBFixture& fixture, const std::string& path) {
    return file.entries().at(fixture.placement(path).entry);
}

// Half open: takes from up to but not including to, and to must not exceed the size.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct CleanCase {
    std::string name;
    CFBFixtureBuilder builder;
    std::uint32_t sectorSize;
};

// The header has room for 109 FAT sectors. Asking for 300 leaves 191 for the DIFAT, which at 127
// per 512-byte sector takes two sectors; 112 leaves three, enough for one DIFAT sector of 4096
// bytes.
std::vector<CleanCase> cleanCases() {
    return {{"mixed-512", mixedTree(9), 512},
            {"mixed-4096", mixedTree(12), 4096},
            {"difat-512", mixedTree(9).minimumFATSectors(300), 512},
            {"difat-4096", mixedTree(12).minimumFATSectors(112), 4096},
            {"wide-512", wideTree(), 512}};
}

TEST(CFBFixture, CleanContainersReadBackAsBuiltAndAgreeWithOlefile) {
    std::vector<std::unique_ptr<FixtureFile>> files;
    std::vector<std::filesystem::path> paths;
    const auto cases = cleanCases();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fixture = c.builder.build();
        // The check hangs on the case name, so a new case meant to use DIFAT sectors must start
        // with "difat".
        if (c.name.starts_with("difat")) {
            ASSERT_FALSE(fixture.layout.difatSectors.empty());
        }
        files.push_back(std::make_unique<FixtureFile>(fixture, c.name));
        paths.push_back(files.back()->path());

        const auto file = CFBFile::open(paths.back());
        EXPECT_EQ(file->header().sectorSize, c.sectorSize);
        EXPECT_EQ(viewFromReader(*file), expectedView(c.builder));
        // Entry numbers must match too, not just the paths. For a top-level name rfind gives npos,
        // and npos + 1 wraps to 0, so the whole path is compared.
        for (const auto& [path, placement] : fixture.layout.byPath)
            EXPECT_EQ(file->entries().at(placement.entry).name, path.substr(path.rfind('/') + 1)) << path;
    }
    // Reads all files in one call, so they must still exist here, and results are matched to cases
    // by position.
    const auto oracle = olefileViews(paths);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(viewFromOracle(oracle.at(i)), expectedView(cases[i].builder)) << cases[i].name;
}

TEST(CFBFixture, SiblingTreeInOrderIsTheNameOrder) {
    const auto builder = wideTree();
    const auto fixture = builder.build();
    const FixtureFile path(fixture, "tree");
    const auto file = CFBFile::open(path.path());
    std::vector<std::string> names;
    for (const auto& kid : file->childrenInTreeOrder(0)) names.push_back(kid.entry.name);
    std::vector<std::string> expected;
    for (const auto& node : builder.children()) expected.push_back(node.name);
    // Compound files order siblings by name length first, then by characters: "Stream 9" comes
    // before "Stream 10". Plain comparison is enough because these names do not differ in case.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    EXPECT_EQ(names, expected);
    EXPECT_EQ(file->children(0).size(), expected.size());
}

struct FailureCase {
    std::string name;
    std::uint16_t shift;
    std::function<void(CFBFixture&)> damage;
    Case expected;
};

TEST(CFBFixture, DamagedHeadersAndDirectoriesGiveTheParseError) {
    // Cuts the file exactly where the first directory sector begins, so the header still points at
    // it but none of it is there.
    const auto firstDirectorySectorCut = [](CFBFixture& f) {
        f.truncate(f.sectorOffset(f.layout.directorySectors.front()));
    };
    // The expected kinds also fix the order of the checks. A file cut to 512 bytes with a bad
    // signature is notCFB, so the signature is judged before missing sectors, while 511 bytes are
    // too few for a header and count as truncated. Shifts of 64 and 0xFFFF must be refused before
    // they are used, since shifting a 64-bit number that far is undefined.
    const std::vector<FailureCase> cases = {
        {"empty file", 9, [](CFBFixture& f) { f.truncate(0); }, Case::truncated},
        {"511 bytes", 9, [](CFBFixture& f) { f.truncate(511); }, Case::truncated},
        {"bad signature", 9, [](CFBFixture& f) { f.breakSignature(); }, Case::notCFB},
        {"bad signature, short", 9, [](CFBFixture& f) { f.breakSignature(); f.truncate(512); }, Case::notCFB},
        {"sector shift 10", 9, [](CFBFixture& f) { f.setSectorShift(10); }, Case::badHeader},
        {"sector shift 64", 9, [](CFBFixture& f) { f.setSectorShift(64); }, Case::badHeader},
        {"sector shift 0xFFFF", 12, [](CFBFixture& f) { f.setSectorShift(0xFFFF); }, Case::badHeader},
        // Sectors the tables use or point at past the file's end: the file was cut short.
        {"no whole sector", 9, [](CFBFixture& f) { f.truncate(1000); }, Case::truncated},
        {"4096 header without a whole sector", 12, [](CFBFixture& f) { f.truncate(4000); }, Case::truncated},
        {"directory cut off", 9, firstDirectorySectorCut, Case::truncated},
        {"directory cut off, 4096", 12, firstDirectorySectorCut, Case::truncated},
        {"directory past the file", 9, [](CFBFixture& f) { f.setFirstDirectorySector(0x00FFFFFF); }, Case::truncated},
        {"FAT entry past the file", 9,
         [](CFBFixture& f) { f.setFATEntry(f.layout.directorySectors.front(), 0x00FFFFFF); }, Case::truncated},
        {"directory at end of chain", 9, [](CFBFixture& f) { f.setFirstDirectorySector(kEndOfChain); }, Case::corruptDirectory},
        {"directory on a free FAT entry", 9,
         [](CFBFixture& f) { f.setFATEntry(f.layout.directorySectors.front(), kFreeSector); f.setFirstDirectorySector(0x00FFFFF0); },
         Case::truncated},
        {"root is a storage", 9, [](CFBFixture& f) { f.setEntryType(0, 1); }, Case::corruptDirectory},
        {"root has an unknown type", 12, [](CFBFixture& f) { f.setEntryType(0, 3); }, Case::corruptDirectory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own fresh image, so cases do not affect each other.
        auto fixture = mixedTree(c.shift).build();
        c.damage(fixture);
        EXPECT_EQ(openFailure(fixture), c.expected);
    }
}

// Damage inside one stream's chain: the open succeeds, that stream reads short (or bounded),
// every other stream still reads as built.
struct ChainCase {
    std::string name;
    std::string victim;
    std::function<void(CFBFixture&)> damage;
    // Gets the victim's data as built and returns what the reader should give after the damage.
    std::function<Bytes(const Bytes& data)> expected;
};

CFBFixtureBuilder chainTree() {
    using N = FixtureNode;
    // Big takes 17 sectors (16 * 512 + 100), Other 10 and TrailingStream 9, while Small takes 4
    // mini sectors and Inner 5. The tests pick streams by position in children() and sectors by
    // position in the chain, so order and sizes matter.
    CFBFixtureBuilder builder(9);
    builder.add(N::stream("Big", patternBytes(8292, 11)))
        .add(N::stream("Small", patternBytes(200, 12)))
        .add(N::stream("Other", patternBytes(5000, 13)))
        .add(N::storage("Nest", {N::stream("Inner", patternBytes(300, 14))}))
        .add(N::stream("TrailingStream", patternBytes(4600, 15)));
    return builder;
}

TEST(CFBFixture, DamagedChainsReadShortAndStayContained) {
    const auto chainOf = [](const CFBFixture& f, const std::string& path) { return f.placement(path).chain; };
    // A FAT chain stops at the first repeated sector: with the second sector linked to the first,
    // 2 * 512 = 1024 bytes are read. A free mark on the fourth sector leaves 4 * 512 = 2048. A
    // huge size is limited by the chain, so Big gives 17 * 512 = 8704 bytes, its own 8292 and 412
    // zeros. A mini chain loop is limited by the stream size instead: Small gives 128 bytes, then
    // its first 72 again, 200 in all.
    const std::vector<ChainCase> cases = {
        {"FAT cycle back to the first sector", "Big",
         [&](CFBFixture& f) { f.setFATEntry(chainOf(f, "Big")[1], chainOf(f, "Big")[0]); },
         [](const Bytes& d) { return slice(d, 0, 1024); }},
        {"FAT self loop", "Big", [&](CFBFixture& f) { f.setFATEntry(chainOf(f, "Big")[0], chainOf(f, "Big")[0]); },
         [](const Bytes& d) { return slice(d, 0, 512); }},
        {"FAT entry marked free mid-chain", "Other", [&](CFBFixture& f) { f.setFATEntry(chainOf(f, "Other")[3], kFreeSector); },
         [](const Bytes& d) { return slice(d, 0, 2048); }},
        {"huge stream size", "Big", [](CFBFixture& f) { f.setStreamSize("Big", ~std::uint64_t{0}); },
         [](const Bytes& d) { return joined({d, Bytes(17 * 512 - d.size(), 0)}); }},
        {"mini chain loop repeats up to the size", "Small",
         [&](CFBFixture& f) { f.setMiniFATEntry(chainOf(f, "Small")[1], chainOf(f, "Small")[0]); },
         [](const Bytes& d) { return joined({slice(d, 0, 128), slice(d, 0, 72)}); }},
        {"mini chain past the mini stream", "Small",
         [&](CFBFixture& f) { f.setMiniFATEntry(chainOf(f, "Small")[0], 0x00FFFFFF); },
         [](const Bytes& d) { return slice(d, 0, 64); }},
        {"mini start past the mini stream", "Nest/Inner",
         [&](CFBFixture& f) { f.setEntryField(f.placement("Nest/Inner").entry, 116, 5000); },
         [](const Bytes&) { return Bytes{}; }},
    };
    const auto builder = chainTree();
    // Not const, because operator[] is used on it further down.
    std::map<std::string, Bytes> data = {{"Big", builder.children()[0].data},
                                         {"Small", builder.children()[1].data},
                                         {"Other", builder.children()[2].data},
                                         {"Nest/Inner", builder.children()[3].children[0].data},
                                         {"TrailingStream", builder.children()[4].data}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fixture = builder.build();
        c.damage(fixture);
        const FixtureFile path(fixture, "chain");
        const auto file = CFBFile::open(path.path());
        for (const auto& [name, bytes] : data) {
            const auto& entry = entryAt(*file, fixture, name);
            EXPECT_EQ(file->streamBytes(entry), name == c.victim ? c.expected(bytes) : bytes) << name;
        }
        const auto& victim = entryAt(*file, fixture, c.victim);
        const auto whole = c.expected(data[c.victim]);
        // The prefix must agree with the full read even when that is shorter than 100 bytes, as in
        // the mini chain cases that leave 64 bytes or none.
        EXPECT_EQ(file->streamPrefix(victim, 100), slice(whole, 0, std::min<std::size_t>(100, whole.size())));
    }
}

// A stream that lies past the file's end fails the open as truncated, read in place or through
// positional reads, never as a short read.
TEST(CFBFixture, StreamsPastTheFilesEndAreTruncated) {
    const auto chainOf = [](const CFBFixture& f, const std::string& path) { return f.placement(path).chain; };
    // These fail where damaged mini chains read short, because a regular sector past the end means
    // the file was cut. The cuts leave five sectors of TrailingStream, once with 100 bytes of the
    // sixth and once with none, so a cut exactly between sectors has to be noticed too.
    const std::vector<std::pair<std::string, std::function<void(CFBFixture&)>>> atOpen = {
        {"FAT entry past the file", [&](CFBFixture& f) { f.setFATEntry(chainOf(f, "Big")[2], 0x00FFFFFF); }},
        {"file cut inside the last stream",
         [&](CFBFixture& f) { f.truncate(f.sectorOffset(chainOf(f, "TrailingStream")[5]) + 100); }},
        {"file cut at a sector boundary inside the last stream",
         [&](CFBFixture& f) { f.truncate(f.sectorOffset(chainOf(f, "TrailingStream")[5])); }},
        {"start sector past the file",
         [&](CFBFixture& f) { f.setEntryField(f.placement("Other").entry, 116, 0x00FFFFFF); }},
    };
    for (const auto& [name, damage] : atOpen) {
        SCOPED_TRACE(name);
        auto fixture = chainTree().build();
        damage(fixture);
        EXPECT_EQ(openFailure(fixture), Case::truncated);
        // The same image, now read from memory, must fail in the same way as the file on disk.
        try {
            (void)CFBFile(std::make_shared<testing::MemorySource>(fixture.image));
            ADD_FAILURE() << "opened through positional reads";
        } catch (const morvane::AAFParseError& error) {
            EXPECT_EQ(error.kind(), Case::truncated);
        }
    }
}

TEST(CFBFixture, DirectoryLoopsListEachEntryOnce) {
    const auto builder = chainTree();
    auto fixture = builder.build();
    const auto nest = fixture.placement("Nest").entry;
    const auto small = fixture.placement("Small").entry;
    // In a directory entry, offsets 68 and 72 hold the left and right sibling and 76 the child,
    // each as an entry number. The walk has to remember visited entries to end here.
    fixture.setEntryField(small, 68, small);                        // a sibling link to itself
    fixture.setEntryField(fixture.placement("Nest/Inner").entry, 72, nest); // back up to its parent
    fixture.setEntryField(fixture.placement("Big").entry, 76, 0);        // a stream claiming the root as child
    const FixtureFile path(fixture, "loop");
    const auto file = CFBFile::open(path.path());

    // A multiset keeps repeats, so an entry listed twice would show up; a set would hide it.
    std::multiset<std::string> rootNames;
    for (const auto& kid : file->children(0)) rootNames.insert(kid.entry.name);
    EXPECT_EQ(rootNames, (std::multiset<std::string>{"Big", "Nest", "Other", "Small", "TrailingStream"}));
    const auto inTreeOrder = file->childrenInTreeOrder(0);
    EXPECT_EQ(inTreeOrder.size(), 5u);
    ASSERT_EQ(file->children(nest).size(), 1u);
    EXPECT_EQ(file->children(nest)[0].entry.name, "Inner");
    EXPECT_EQ(file->streamBytes(entryAt(*file, fixture, "Small")), builder.children()[1].data);
}

TEST(CFBFixture, StoragesHoldingThemselvesAreRefused) {
    // Cut every root child but "Big" loose, so the other entries are claimed by whoever names them.
    const auto orphan = [](CFBFixture& f) {
        // Offset 76 of the root names the top of its sibling tree. Pointing it at Big and clearing
        // Big's siblings leaves the other entries unreachable; the free sector value also means
        // "no entry" here.
        const auto big = f.placement("Big").entry;
        f.setEntryField(0, 76, big);
        f.setEntryField(big, 68, kFreeSector);
        f.setEntryField(big, 72, kFreeSector);
    };
    const std::vector<std::pair<std::string, std::function<void(CFBFixture&)>>> cases = {
        {"an orphan storage is its own child",
         [&](CFBFixture& f) {
             orphan(f);
             // Nest is no longer reachable from the root, so a check that only walks down from the
             // root would miss this loop.
             f.setEntryField(f.placement("Nest").entry, 76, f.placement("Nest").entry);
         }},
        {"two orphan storages hold each other",
         [&](CFBFixture& f) {
             orphan(f);
             // Only a storage can hold children, so Inner is first turned from a stream into one.
             // Then Nest holds Inner and Inner holds Nest.
             f.setEntryType(f.placement("Nest/Inner").entry, 1);
             f.setEntryField(f.placement("Nest/Inner").entry, 76, f.placement("Nest").entry);
         }},
        {"a storage claims the root",
         [](CFBFixture& f) {
             // The type change matters: in the loop test above, a stream that names the root as
             // its child still opens.
             f.setEntryType(f.placement("Nest/Inner").entry, 1);
             f.setEntryField(f.placement("Nest/Inner").entry, 76, 0);
         }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        auto fixture = chainTree().build();
        damage(fixture);
        EXPECT_EQ(openFailure(fixture), Case::corruptDirectory);
    }
    // Loose entries that form no loop still open.
    auto loose = chainTree().build();
    // Being unreachable is no error in itself; only the loops in the cases above are refused.
    orphan(loose);
    EXPECT_EQ(openFailure(loose), std::nullopt);
}

TEST(CFBFixture, DamagedFATSectorListsStillFindTheTables) {
    const std::vector<std::pair<std::string, std::function<void(CFBFixture&)>>> cases = {
        {"header list starts with a free value",
         [](CFBFixture& f) {
             // Moves the header's list up one slot and leaves the first one free, so the reader
             // must look past a free value. The 109th FAT sector drops off the list; it describes
             // sectors from 108 * 128 = 13824 on, which this file does not reach.
             for (std::uint32_t i = 108; i > 0; --i) f.putU32(76 + 4 * i, f.layout.fatSectors.size() > i - 1 ? f.layout.fatSectors[i - 1] : kFreeSector);
             f.putU32(76, kFreeSector);
         }},
        {"DIFAT chain loops on itself",
         [](CFBFixture& f) {
             // The last four bytes of a DIFAT sector, at 508, link to the next one. This link
             // points back to its own sector, and the count at offset 72 is raised to 50, so a
             // correct count does not end the walk before the loop.
             const auto last = f.layout.difatSectors.back();
             f.putU32(f.sectorOffset(last) + 508, last);
             f.putU32(72, 50);
         }},
        {"DIFAT count below the chain", [](CFBFixture& f) { f.putU32(72, 0); }},
    };
    // The FAT sectors listed only in the DIFAT describe free sectors past the end of the file, so
    // losing them must not change what is read.
    const auto builder = mixedTree(9).minimumFATSectors(300);
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        auto fixture = builder.build();
        damage(fixture);
        const FixtureFile path(fixture, "difat");
        EXPECT_EQ(viewFromReader(*CFBFile::open(path.path())), expectedView(builder));
    }
    auto pastTheEnd = builder.build();
    // Offset 68 holds the first DIFAT sector. Unlike the damage above this is not tolerated: a
    // start past the end counts as a file cut short.
    pastTheEnd.putU32(68, 0x00FFFFFF);
    EXPECT_EQ(openFailure(pastTheEnd), Case::truncated) << "DIFAT start past the file";
}

} // namespace
} // namespace morvane::testing
