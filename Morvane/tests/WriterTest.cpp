/*
 * Runs AAFWriter over copies of corpus files and checks what it leaves on disk. Helpers read a
 * file back in two ways: through the library's own AAFFile and CFBFile, and through an independent
 * reader whose view maps stream paths to contents. The fixture gives each test its own temporary
 * folder, so a test can compare source bytes before and after a call, read the result again, and
 * look for stray files. Success tests pin down exactly which streams may differ; refusal tests
 * require an error of a given kind or text and an untouched source. The last two tests need no
 * corpus and check the shift arithmetic and the property table parser on literal values.
 */
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/CFB/CFBStrictCheck.h"
#include "Morvane/Domain/TrackSlot.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Writing/AAFWriter.h"
#include "Morvane/Writing/PropertyValueLocator.h"
#include "Morvane/tests/OlefileOracle.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using WriteCase = AAFWriteError::Case;

// A file that cannot be opened reads as empty bytes, so existence has to be checked separately.
Bytes fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Opens the file afresh, so the names come from disk. A slot without a name yields "" instead of
// being skipped, which keeps positions equal to the track indexes that renameTracks takes. The
// file must have a timeline composition, as the result is dereferenced unchecked.
std::vector<std::string> audioNames(const fs::path& path) {
    const auto file = AAFFile::open(path);
    std::vector<std::string> out;
    for (const auto& slot : audioSlots(*AAFWriter::timelineComposition(file)))
        out.push_back(slot.slot.string(pid::mobSlotSlotName).value_or(""));
    return out;
}

// The path (names joined by "/") of every directory entry reached from the root.
std::map<std::int32_t, std::string> entryPaths(const CFBFile& cfb) {
    std::map<std::int32_t, std::string> out;
    // Depth-first walk with an explicit stack. It starts at entry 0, the root, whose path is empty
    // and which gets no entry of its own in the result.
    std::vector<std::pair<std::int32_t, std::string>> stack{{0, ""}};
    while (!stack.empty()) {
        // Taken by value, because the pop on the next line destroys the element.
        const auto [index, path] = stack.back();
        stack.pop_back();
        for (const auto& child : cfb.children(index)) {
            const auto childPath = path.empty() ? child.entry.name.str() : path + "/" + child.entry.name.str();
            out[child.index] = childPath;
            stack.push_back({child.index, childPath});
        }
    }
    return out;
}

// The "properties" stream path of the k-th audio slot.
std::string audioSlotPropertiesPath(const fs::path& path, std::size_t k) {
    // Goes from the slot's directory index to its path, the key under which the independent reader
    // lists the stream. Both at() calls throw when the slot or its entry is absent.
    const auto file = AAFFile::open(path);
    const auto slots = audioSlots(*AAFWriter::timelineComposition(file));
    return entryPaths(file.cfb()).at(slots.at(k).slot.dirIndex()) + "/properties";
}

// Paths whose type, size or bytes differ between two files, as the independent reader sees them.
std::set<std::string> oracleDifferences(const fs::path& a, const fs::path& b) {
    const auto views = testing::olefileViews({a, b});
    const auto va = testing::viewFromOracle(views[0]);
    const auto vb = testing::viewFromOracle(views[1]);
    std::set<std::string> out;
    // The first loop finds streams that changed or are missing from `b`; the second adds those
    // that exist only in `b`. Together they make the result symmetric.
    for (const auto& [path, item] : va)
        if (!vb.contains(path) || vb.at(path) != item) out.insert(path);
    for (const auto& [path, item] : vb)
        if (!va.contains(path)) out.insert(path);
    return out;
}

// Turns an expected AAFWriteError into its kind for comparison. When nothing is thrown, the test
// is already marked failed and the returned kind only satisfies the signature. Other exception
// types pass through to the test framework.
AAFWriteError::Case writeFailure(const std::function<void()>& call) {
    try {
        call();
    } catch (const AAFWriteError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no write error";
    return WriteCase::noComposition;
}

class Writer : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing X characters in place, so it needs this writable string,
        // and dir_ is set only after the final name is known.
        std::string pattern = (fs::temp_directory_path() / "morvane-writer-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A private copy of a corpus file to use as the source.
    fs::path source(const char* name) {
        // copy_file throws if the target exists, so a test can take the same corpus name twice
        // only after removing the first copy.
        const auto corpus = kadro::testing::corpusDir();
        const auto path = dir_ / name;
        fs::copy_file(corpus / "aaf/libaaf/aaf" / name, path);
        return path;
    }
    fs::path out(const char* name = "out.aaf") const { return dir_ / name; }
    // Files in the folder other than the ones named.
    std::set<std::string> leftovers(std::set<std::string> known) const {
        // Looks at one level only and compares bare file names. A temporary file the writer forgot
        // in the destination folder shows up here.
        std::set<std::string> out;
        for (const auto& item : fs::directory_iterator(dir_))
            if (!known.contains(item.path().filename().string())) out.insert(item.path().filename().string());
        return out;
    }

    fs::path dir_;
};

// Every copy the writer leaves reads strictly: chains exactly as long as their streams, each sector
// in one chain, sizes and counts consistent; the independent reader, refusing what is incorrect,
// sees in it what this reader sees. Names shorter, longer (where there is room) and a time shift.
TEST_F(Writer, EveryCopyOfEveryCorpusAAFIsStrictlyWellFormed) {
    KADRO_REQUIRE_CORPUS(corpus);
    std::vector<fs::path> copies, originals;
    int shorter = 0, longer = 0;
    for (const auto& path : testing::aafFilesUnder(corpus / "aaf")) {
        SCOPED_TRACE(path.filename().string());
        // The original has to pass the same check first; otherwise a problem found in the copy
        // could not be put down to the writer.
        ASSERT_EQ(CFBStrictCheck::problems(*CFBFile::open(path)), std::vector<std::string>{});
        const auto file = AAFFile::open(path);
        const auto composition = AAFWriter::timelineComposition(file);
        const auto count = composition ? audioSlots(*composition).size() : 0;
        if (count == 0) continue;
        const auto stem = dir_ / path.stem();
        // The first pass uses short names such as "T0" and also shifts timecode by 25 frames at 25
        // fps; the second uses 30-character names such as "Dialogue boom left take 0 long" with no
        // shift. A refusal in one pass does not stop the other.
        for (const bool grow : {false, true}) {
            std::map<std::int64_t, std::string> renames;
            for (std::size_t k = 0; k < count; ++k)
                renames[static_cast<std::int64_t>(k)] =
                    grow ? "Dialogue boom left take " + std::to_string(k) + " long" : "T" + std::to_string(k);
            const auto copy = fs::path(stem.string() + (grow ? ".longer.aaf" : ".shorter.aaf"));
            try {
                AAFWriter::renameTracks(path, copy, renames, grow ? 0 : 25, 25);
            } catch (const AAFWriteError& error) {
                // No room to grow, or no timecode to shift: refused, and nothing is left.
                EXPECT_FALSE(fs::exists(copy)) << error.what();
                continue;
            }
            ++(grow ? longer : shorter);
            EXPECT_EQ(CFBStrictCheck::problems(*CFBFile::open(copy)), std::vector<std::string>{}) << copy.filename();
            // The map iterates by ascending key, so the expected names come out in track order, as
            // audioNames returns them.
            std::vector<std::string> expected;
            for (const auto& [k, name] : renames) expected.push_back(name);
            EXPECT_EQ(audioNames(copy), expected);
            // Both lists grow together, so index i below pairs a copy with its own original.
            copies.push_back(copy);
            originals.push_back(path);
        }
    }
    // Since refusals are tolerated above, these counts keep the test from passing when every write
    // was refused.
    EXPECT_GT(shorter, 0);
    EXPECT_GT(longer, 0);
    // Strictly, a copy has the defects of its original (some writers leave a header CLSID), no more.
    const auto strictCopies = testing::olefileViews(copies, true);
    const auto strictOriginals = testing::olefileViews(originals, true);
    // Read again without strict mode, so that the contents can be compared even for files strict
    // mode rejects.
    const auto views = testing::olefileViews(copies);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(copies[i].filename().string());
        EXPECT_EQ(strictCopies[i].value("error", ""), strictOriginals[i].value("error", ""));
        EXPECT_EQ(testing::viewFromOracle(views[i]), testing::viewFromReader(*CFBFile::open(copies[i])));
    }
}

// "Dia" fits in the space the table already has, so the file keeps its size and only one stream
// may change. The source is compared byte for byte, as the writer must work on the copy.
TEST_F(Writer, RenameInPlaceChangesOnlyThatSlotsProperties) {
    KADRO_REQUIRE_CORPUS(corpus);
    for (const char* name : {"PR_Audio_Levels-noBTM.aaf", "LogicPro 10.7.4.5614.AAF"}) {
        SCOPED_TRACE(name);
        const auto src = source(name);
        const Bytes before = fileBytes(src);
        const auto names = audioNames(src);
        const auto result = AAFWriter::renameTracks(src, out(), {{1, "Dia"}}, 0, 0);
        // The first count is tracks renamed, the second timecode components moved; a shift of 0
        // moves none.
        EXPECT_EQ(result, (AAFWriter::RenameResult{1, 0}));
        auto expected = names;
        expected[1] = "Dia";
        EXPECT_EQ(audioNames(out()), expected);
        EXPECT_EQ(fileBytes(src), before);
        EXPECT_EQ(fs::file_size(out()), before.size());
        EXPECT_EQ(oracleDifferences(src, out()), std::set<std::string>{audioSlotPropertiesPath(src, 1)});
        fs::remove(out());
        fs::remove(src);
    }
}

// Mini sectors are 64 bytes: a table of 106 bytes owns two (128 bytes) and one of 156 owns three
// (192 bytes), so growing past those limits needs new sectors. Two tables growing in one call must
// not be given the same ones.
TEST_F(Writer, GrowingRenamesTakeDistinctAppendedMiniSectors) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto src = source("DR_Audio_Levels.aaf"); // slots of 106 and 156 bytes, room after the mini stream
    const auto before = CFBFile::open(src);
    const std::string longA = "Dialogue boom left channel take 3"; // grows both tables by mini sectors
    const std::string longB = "Production effects and ambiences B";
    const auto result = AAFWriter::renameTracks(src, out(), {{0, longA}, {1, longB}}, 0, 0);
    EXPECT_EQ(result.renamed, 2);
    EXPECT_EQ(audioNames(out()), (std::vector<std::string>{longA, longB}));

    const auto file = AAFFile::open(out());
    const auto slots = audioSlots(*AAFWriter::timelineComposition(file));
    std::set<std::uint32_t> seen;
    for (const auto& slot : slots) {
        const auto properties = file.cfb().child(slot.slot.dirIndex(), "properties");
        // insert reports false for a sector already seen, whether in the other slot's chain or
        // earlier in the same one.
        for (const auto sector : file.cfb().miniChain(properties->entry))
            EXPECT_TRUE(seen.insert(sector).second) << "mini sector " << sector << " shared";
    }
    // Entry 0 is the root, whose size is the length of the whole mini stream. It must have grown,
    // and by whole sectors.
    EXPECT_GT(file.cfb().entries()[0].byteSize, before->entries()[0].byteSize);
    EXPECT_EQ(file.cfb().entries()[0].byteSize % 64, 0u);
    EXPECT_EQ(oracleDifferences(src, out()),
              (std::set<std::string>{audioSlotPropertiesPath(src, 0), audioSlotPropertiesPath(src, 1)}));
}

TEST_F(Writer, RefusedRenamesLeaveNothingBehind) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto src = source("PT_WAV_External.aaf"); // its mini stream fills its sectors
    const Bytes before = fileBytes(src);
    { std::ofstream(out()) << "older output"; }
    // Names are stored as UTF-16, two bytes a character. 2100 characters take over 4200 bytes,
    // past the 4096-byte limit below which streams live in the mini stream; 40000 take over 80000,
    // more than the 16-bit length field of a table entry can hold. The file has one track, so
    // index 0 is the only valid one and both neighbours are tried.
    struct Case {
        std::map<std::int64_t, std::string> renames;
        WriteCase error;
        std::string text;
    } cases[] = {
        {{{0, "A much longer name for the first track"}},
         WriteCase::unwritable,
         "not enough spare mini-sectors"},
        {{{0, std::string(2100, 'x')}}, WriteCase::unwritable, "across the mini-stream cutoff"},
        {{{0, std::string(40000, 'y')}}, WriteCase::unwritable, "too long"},
        {{{0, std::string("bad \xff name")}}, WriteCase::unwritable, "not valid UTF-8"},
        {{{-1, "x"}}, WriteCase::trackIndexOutOfRange, "Track index -1 out of range (have 1 audio tracks)"},
        {{{1, "x"}}, WriteCase::trackIndexOutOfRange, "Track index 1 out of range (have 1 audio tracks)"},
    };
    for (const auto& c : cases) {
        try {
            AAFWriter::renameTracks(src, out(), c.renames, 0, 0);
            ADD_FAILURE() << c.text;
        } catch (const AAFWriteError& error) {
            EXPECT_EQ(error.kind(), c.error);
            EXPECT_NE(error.errorDescription().find(c.text), std::string::npos) << error.errorDescription();
        }
        // Checked after each case, as all cases share one source and one destination. The older
        // output must survive a refusal, so the destination may be replaced only once the new copy
        // is complete.
        EXPECT_EQ(fileBytes(src), before);
        EXPECT_EQ(fileBytes(out()), (Bytes{'o', 'l', 'd', 'e', 'r', ' ', 'o', 'u', 't', 'p', 'u', 't'}));
        EXPECT_TRUE(leftovers({"PT_WAV_External.aaf", "out.aaf"}).empty());
    }
}

TEST_F(Writer, NeverWritesToItsSource) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto src = source("PT_WAV_External.aaf");
    const Bytes before = fileBytes(src);
    fs::create_symlink(src, out("link.aaf"));
    fs::create_hard_link(src, out("hard.aaf"));
    // Four ways to name the same file: its own path, a symbolic link, a hard link and a path with
    // a "." in it. Comparing path text would catch only the first, so the refusal has to rest on
    // file identity.
    for (const auto& destination :
         {src, out("link.aaf"), out("hard.aaf"), dir_ / "." / "PT_WAV_External.aaf"}) {
        EXPECT_EQ(writeFailure([&] {
                      AAFWriter::renameTracks(src, destination, {{0, "x"}}, 0, 0);
                  }),
                  WriteCase::unwritable);
        EXPECT_EQ(fileBytes(src), before);
    }
    // A source that does not exist fails as a parse error, not a write error, and before any
    // destination is created.
    EXPECT_THROW(AAFWriter::renameTracks(out("missing.aaf"), out(), {}, 0, 0), morvane::AAFParseError);
    EXPECT_FALSE(fs::exists(out()));
}

TEST_F(Writer, UnreplaceableDestinationLeavesNothingAndCopiesKeepTheSourcesMode) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto src = source("PR_Audio_Levels-noBTM.aaf");
    fs::create_directories(out() / "inside"); // a folder with content cannot be renamed over
    EXPECT_EQ(writeFailure([&] { AAFWriter::renameTracks(src, out(), {{0, "Dia"}}, 0, 0); }),
              WriteCase::unwritable);
    // The folder at the destination is expected to remain, so any other name here would be an
    // abandoned temporary copy.
    EXPECT_EQ(leftovers({"PR_Audio_Levels-noBTM.aaf", "out.aaf"}), std::set<std::string>{});

    // The source is not writable, yet its copy has to be patched and still end up with exactly
    // this mode.
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read;
    fs::permissions(src, readOnly);
    AAFWriter::renameTracks(src, out("copy.aaf"), {{0, "Dia"}}, 0, 0);
    EXPECT_EQ(fs::status(out("copy.aaf")).permissions(), readOnly);
    EXPECT_EQ(audioNames(out("copy.aaf")).at(0), "Dia");
}

TEST_F(Writer, UnchangedNamesGiveAnUnpatchedCopy) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto src = source("PR_Audio_Levels-noBTM.aaf");
    // Both names equal the current ones, so nothing counts as renamed, but the copy is still
    // written and matches the source byte for byte.
    EXPECT_EQ(AAFWriter::renameTracks(src, out(), {{0, "Audio 1"}, {1, "Audio 2"}}, 0, 0),
              (AAFWriter::RenameResult{0, 0}));
    EXPECT_EQ(fileBytes(out()), fileBytes(src));
    // Two tracks may share a new name.
    EXPECT_EQ(AAFWriter::renameTracks(src, out(), {{0, "Same"}, {1, "Same"}}, 0, 0).renamed, 2);
    EXPECT_EQ(audioNames(out()), (std::vector<std::string>{"Same", "Same"}));
}

// Builds a damaged source whose slot name is readable while the entry after it is not. Rewriting
// such a table from its parsed entries would drop the lost one, so the writer has to refuse.
TEST_F(Writer, TableThatDidNotParseFullyIsRefused) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto src = source("PR_Audio_Levels-noBTM.aaf");
    {
        // Move the slot name before the last entry, whose value is then made to run past the
        // stream's end: the name still reads, the entry after it is lost to a table parse.
        const auto file = AAFFile::open(src);
        const auto slot = audioSlots(*AAFWriter::timelineComposition(file)).at(0).slot;
        const auto properties = file.cfb().child(slot.dirIndex(), "properties")->entry;
        const Bytes stream = file.cfb().streamBytes(properties);
        auto entries = PropertyValueLocator::entries(stream).value();
        // The swap below relies on the name being last; it then becomes the second to last, ahead
        // of the entry to be damaged.
        ASSERT_EQ(entries.back().pid, pid::mobSlotSlotName);
        std::swap(entries[entries.size() - 1], entries[entries.size() - 2]);
        // The four header bytes, which include the entry count, stay valid because entries are
        // only reordered.
        Bytes damaged(stream.begin(), stream.begin() + 4);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const auto& e = entries[k];
            // The last entry claims 0xF0 (240) bytes, more than remain in the stream. The others
            // keep their real lengths.
            const std::uint16_t length =
                k + 1 == entries.size() ? 0xF0 : static_cast<std::uint16_t>(e.length);
            for (const std::uint16_t field : {e.pid, e.format, length})
                kadro::appendLE(damaged, field);
        }
        // The index holds no offsets, only lengths, so values must follow in the swapped order.
        // The real lengths are used here, which leaves the stream's total size unchanged.
        for (const auto& e : entries)
            damaged.insert(damaged.end(), stream.begin() + e.offset, stream.begin() + e.offset + e.length);
        // Equal size lets the bytes be written straight over the stream's existing sectors, with
        // no change to its directory entry or chain.
        ASSERT_EQ(damaged.size(), stream.size());
        StreamPatcher patcher(src);
        patcher.write(damaged, file.cfb().physicalRanges(properties, {0, damaged.size()}));
        // Closed before the file is opened again, so that the checks below read the damaged bytes.
        patcher.close();
    }
    ASSERT_EQ(audioNames(src).at(0), "Audio 1"); // the name itself still reads
    const auto before = fileBytes(src);
    try {
        AAFWriter::renameTracks(src, out(), {{0, "New"}}, 0, 0);
        ADD_FAILURE();
    } catch (const AAFWriteError& error) {
        EXPECT_NE(error.text().find("did not parse fully"), std::string::npos) << error.text();
    }
    EXPECT_FALSE(fs::exists(out()));
    EXPECT_EQ(fileBytes(src), before);
}

// 50 frames at 25 fps are two seconds. The 25 fps components move by 50, from 90000 to 90050, and
// the 24 fps one by 50 * 24 / 25 = 48, from 86400 to 86448.
TEST_F(Writer, TimecodeShiftMovesEveryComponentAtItsOwnRate) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto src = source("MC_TC_25.aaf"); // starts 90000 at 25, 86400 at 24, 90000 at 25
    const auto result = AAFWriter::renameTracks(src, out(), {{0, "Dia"}}, 50, 25);
    EXPECT_EQ(result, (AAFWriter::RenameResult{1, 3}));

    const auto file = AAFFile::open(out());
    std::vector<std::int64_t> starts;
    // Starts with the renamed slot; the loop adds the stream of each shifted timecode segment,
    // giving the full set of streams allowed to differ.
    std::set<std::string> changed{audioSlotPropertiesPath(src, 0)};
    const auto paths = entryPaths(file.cfb());
    for (const auto& slot : AAFWriter::timelineComposition(file)->refChildren(pid::mobSlots)) {
        const auto segment = slot.strongRefChild(pid::mobSlotSegment);
        if (segment && segment->has(pid::timecodeStart)) {
            starts.push_back(*segment->integer(pid::timecodeStart));
            changed.insert(paths.at(segment->dirIndex()) + "/properties");
        }
    }
    EXPECT_EQ(starts, (std::vector<std::int64_t>{90050, 86448, 90050}));
    EXPECT_EQ(oracleDifferences(src, out()), changed);
}

TEST_F(Writer, FailedTimecodeShiftLeavesNoCopy) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto src = source("MC_TC_25.aaf");
    const auto before = fileBytes(src);
    try {
        AAFWriter::renameTracks(src, out(), {{0, "Dia"}}, -2400000, 30);
        ADD_FAILURE();
    } catch (const AAFWriteError& error) {
        // The error carries the shift converted to the component's rate: -2400000 * 25 / 30 =
        // -2000000, which would take 90000 to -1910000.
        EXPECT_EQ(error, AAFWriteError::negativeTimecode(90000, -2000000));
        EXPECT_EQ(error.errorDescription(),
                  "TC shift -2000000 would make the start timecode negative (90000 -> -1910000)");
    }
    EXPECT_FALSE(fs::exists(out()));
    EXPECT_TRUE(leftovers({"MC_TC_25.aaf"}).empty());
    EXPECT_EQ(fileBytes(src), before);
    // In place, a refused shift moves no component at all.
    EXPECT_THROW(AAFWriter::shiftStartTimecode(src, -88000, 24), AAFWriteError);
    EXPECT_EQ(fileBytes(src), before);
    // A zero shift is accepted and reports no component moved.
    EXPECT_EQ(AAFWriter::shiftStartTimecode(src, 0, 24), 0);
}

// The shift is frames * componentFPS / shiftFPS, rounded to nearest with halves away from zero: 3
// at 30 fps becomes 2.5 at 25 and gives 3, -3 gives -3, and 1 * 25 / 60 = 0.42 gives 0. If either
// rate is 0, the frame count passes through unchanged.
TEST(WriterRules, EffectiveShift) {
    struct Case {
        std::int64_t frames;
        std::uint32_t shiftFPS, componentFPS;
        std::int64_t expected;
    } cases[] = {
        {60, 30, 25, 50}, {50, 25, 30, 60}, {3, 30, 25, 3},   {-3, 30, 25, -3},
        {7, 0, 25, 7},    {7, 25, 0, 7},    {7, 24, 24, 7},   {INT64_MAX / 2, 30, 1, INT64_MAX / 60 + 0},
        {-1, 30, 25, -1}, {1, 60, 25, 0},   {-12, 60, 25, -5}};
    for (const auto& c : cases)
        EXPECT_EQ(AAFWriter::effectiveShift(c.frames, c.shiftFPS, c.componentFPS), c.expected)
            << c.frames << " " << c.shiftFPS << " " << c.componentFPS;
    // INT64_MAX * 25 / 24 does not fit in 64 bits, so it must throw instead of wrapping.
    EXPECT_THROW(AAFWriter::effectiveShift(INT64_MAX, 24, 25), AAFWriteError);
}

TEST(WriterRules, PropertyValueLocator) {
    // Two entries: pid 0x4802 (4 bytes) and pid 0x4801 (4 bytes) whose value runs past the end.
    Bytes stream{0x4C, 0x00, 0x02, 0x00, 0x02, 0x48, 0x1F, 0x00, 0x04, 0x00, 0x01,
                 0x48, 0x02, 0x00, 0x04, 0x00, 'a',  0x00, 'b',  0x00, 0x01, 0x00};
    // The header takes 4 bytes and the index 2 * 6, so values start at offset 16. The first fills
    // 16 to 19; the second needs 20 to 23, but the stream has only 22 bytes. The table then holds
    // the first entry alone and is not complete, until two more bytes are added.
    const auto table = PropertyValueLocator::table(stream);
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->complete());
    EXPECT_EQ(table->entries, (std::vector<PropertyValueLocator::Entry>{{0x4802, 0x1F, 16, 4}}));
    stream.insert(stream.end(), {0x00, 0x00});
    EXPECT_TRUE(PropertyValueLocator::table(stream)->complete());
    // No result comes back for a wrong first byte, or for an index cut short: one entry is
    // declared but a single byte follows the header. A count of zero is valid and gives an empty
    // list.
    EXPECT_FALSE(PropertyValueLocator::entries(Bytes{0x4D, 0, 0, 0}));
    EXPECT_FALSE(PropertyValueLocator::entries(Bytes{0x4C, 0, 1, 0, 0}));
    EXPECT_EQ(PropertyValueLocator::entries(Bytes{0x4C, 0, 0, 0}),
              std::vector<PropertyValueLocator::Entry>{});
}

} // namespace
} // namespace morvane
