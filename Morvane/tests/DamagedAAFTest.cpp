// Corpus AAFs cut short or with bytes flipped, through the file check and the session read: a
// damaged file is refused by both with the user's text for a damaged file, or read by both, and the
// check never calls a file safe that reads as less than it holds.
#include "Morvane/CFB/CFBStrictCheck.h"
#include "Morvane/Checks/AAFCheckRun.h"
#include "Morvane/Domain/TimelineMob.h"
#include "Morvane/Domain/TrackSlot.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/LargeSessions.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "Morvane/tests/OlefileOracle.h"
#include "Morvane/tests/SessionEngineTestFile.h"

#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <random>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

const std::string damagedText =
    "It may be corrupted or truncated. Try re-exporting it from your editor, then drop it in again.";

Bytes bytesOfFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct WrittenFile {
    fs::path path;
    WrittenFile(const fs::path& name, const Bytes& content)
        : path(fs::temp_directory_path() / ("kadro-damaged-" + std::to_string(::getpid()) + "-" + name.string())) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    ~WrittenFile() { fs::remove(path); }
};

// What the session read made of a file: its tracks and clips, or nothing when it refused it.
struct SessionShape {
    std::size_t tracks = 0;
    std::size_t clips = 0;
    bool operator==(const SessionShape&) const = default;
};

std::optional<SessionShape> sessionRead(const fs::path& file, std::string& refusal) {
    try {
        const auto payload = NativeAAFValidator().session(file);
        SessionShape shape{payload.tracks.size(), 0};
        for (const auto& track : payload.tracks) shape.clips += track.clips.size();
        return shape;
    } catch (const AAFParseError& error) {
        refusal = error.userMessage() + " (" + error.technicalDetail() + ")";
        return std::nullopt;
    }
}

// One row of the table: how many damaged files, and what became of them.
struct Tally {
    int files = 0, refused = 0, readWhole = 0, readOther = 0, fewerTracks = 0, calledSafe = 0;
};

// Reads a damaged copy both ways and checks they agree; counts it.
void judge(const Bytes& damaged, const std::string& label, const SessionShape& whole, bool wasReady,
           bool mustRefuse, Tally& tally) {
    SCOPED_TRACE(label);
    const WrittenFile file(fs::path(label).filename(), damaged);
    std::string refusal;
    const auto session = sessionRead(file.path, refusal);
    const auto check = AAFCheckRun::check(file.path);
    const bool checkRefused = check.overall.status == OverallStatus::fail &&
                              check.summary.size() == 1 && check.summary[0].key == "container_format";
    ++tally.files;
    EXPECT_EQ(checkRefused, !session) << "the check and the session read disagree: " << refusal << " / "
                                      << check.overall.summaryText;
    if (!session) {
        ++tally.refused;
        EXPECT_EQ(refusal.substr(0, damagedText.size()), damagedText);
        if (checkRefused && check.summary[0].value == "Not a valid/complete AAF file") {
            EXPECT_EQ(check.summary[0].explanation, damagedText);
        }
        return;
    }
    EXPECT_FALSE(mustRefuse) << "read " << session->tracks << " tracks from a cut file";
    ++(*session == whole ? tally.readWhole : tally.readOther);
    if (session->tracks < whole.tracks) ++tally.fewerTracks;
    if (check.overall.status == OverallStatus::ready) {
        ++tally.calledSafe;
        // Only a file that reads as it did whole, and was ready whole, may be called ready.
        EXPECT_TRUE(wasReady && session->tracks >= whole.tracks) << check.overall.summaryText;
    }
}

// The sectors of the file's tables: header, FAT, directory, MiniFAT.
std::vector<ByteRange> tableRanges(const CFBFile& file) {
    const auto size = static_cast<std::uint64_t>(file.header().sectorSize);
    std::vector<ByteRange> out{{0, 512}};
    const auto add = [&](std::uint32_t sid) { out.push_back({(sid + 1ull) * size, (sid + 2ull) * size}); };
    for (const auto sid : file.fatSectors()) add(sid);
    for (const auto sid : file.followChain(file.header().firstDirSector)) add(sid);
    for (const auto sid : file.followChain(file.header().firstMiniFATSector)) add(sid);
    return out;
}

void print(const std::string& name, const Tally& t) {
    std::cout << name << ": n " << t.files << ", refused " << t.refused << ", read whole " << t.readWhole
              << ", read otherwise " << t.readOther << ", read with fewer tracks " << t.fewerTracks
              << ", called ready " << t.calledSafe << "\n";
}

TEST(DamagedAAF, CutAndFlippedCorpusFilesAreRefusedOrReadAlikeByCheckAndSessionRead) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto files = testing::aafFilesUnder(corpus / "aaf");
    ASSERT_FALSE(files.empty());
    std::mt19937 random(20261229);
    Tally cut, flippedAnywhere, flippedTables;
    for (const auto& path : files) {
        const Bytes whole = bytesOfFile(path);
        std::string refusal;
        const auto wholeSession = sessionRead(path, refusal);
        if (!wholeSession) continue; // refused whole: nothing to compare with
        const bool wasReady = AAFCheckRun::check(path).overall.status == OverallStatus::ready;
        const auto cfb = CFBFile::open(path);
        // Sectors past the last one the FAT uses are free: a cut inside them loses nothing.
        std::uint64_t used = 0;
        for (std::size_t sid = 0; sid < cfb->fat().size(); ++sid)
            if (cfb->fat()[sid] != cfbFreeSector) used = sid + 1;
        const auto needed = (used + 1) * static_cast<std::uint64_t>(cfb->header().sectorSize);
        const auto name = path.filename().string();
        for (const double fraction : {0.01, 0.1, 0.25, 0.39, 0.5, 0.75, 0.9, 0.99}) {
            const auto size = static_cast<std::size_t>(static_cast<double>(whole.size()) * fraction);
            judge(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)),
                  name + " cut to " + std::to_string(size), *wholeSession, wasReady, size < needed, cut);
        }
        judge(Bytes(whole.begin(), whole.end() - 1), name + " less one byte", *wholeSession, wasReady,
              whole.size() - 1 < needed, cut);

        auto anywhere = whole;
        for (int k = 0; k < 200; ++k)
            anywhere[random() % anywhere.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        judge(anywhere, name + " with 200 bytes flipped", *wholeSession, wasReady, false, flippedAnywhere);

        const auto tables = tableRanges(*cfb);
        for (int round = 0; round < 3; ++round) {
            auto damaged = whole;
            for (int k = 0; k < 8; ++k) {
                const auto& range = tables[random() % tables.size()];
                const auto at = range.lower + random() % range.size();
                if (at < damaged.size()) damaged[at] ^= static_cast<std::uint8_t>(1 + random() % 255);
            }
            judge(damaged, name + " with its tables flipped " + std::to_string(round), *wholeSession, wasReady,
                  false, flippedTables);
        }
    }
    print("cut", cut);
    print("200 bytes flipped", flippedAnywhere);
    print("table bytes flipped", flippedTables);
    EXPECT_EQ(cut.readOther, 0);
}

// Both readers refuse the file with the user's text for a damaged file.
void expectRefusedAsDamaged(const fs::path& file) {
    std::string refusal;
    EXPECT_FALSE(sessionRead(file, refusal));
    EXPECT_EQ(refusal.substr(0, damagedText.size()), damagedText);
    const auto check = AAFCheckRun::check(file);
    EXPECT_EQ(check.overall.status, OverallStatus::fail);
    ASSERT_EQ(check.summary.size(), 1u);
    EXPECT_EQ(check.summary[0].value, "Not a valid/complete AAF file");
}

// A file whose root holds an object graph but whose header cannot be found is a damaged AAF to
// both readers, never a compound file of another kind.
TEST(DamagedAAF, LostHeaderIsRefusedByBothReaders) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto path = corpus / "aaf/libaaf/aaf/PT_Fades.aaf";
    auto bytes = bytesOfFile(path);
    const auto cfb = CFBFile::open(path);
    const auto header = cfb->child(0, "Header-2");
    ASSERT_TRUE(header);
    bytes[cfb->directoryEntryPhysicalRange(header->index).front().lower + 14] = 'X'; // "Header-X"
    expectRefusedAsDamaged(WrittenFile("lost-header.aaf", bytes).path);
}

// The check's verdict on a file it reads: not ready, with the container entry telling of damage.
void expectCheckTellsOfDamage(const AAFCheckResult& check, const std::string& named) {
    EXPECT_NE(check.overall.status, OverallStatus::ready) << check.overall.summaryText;
    ASSERT_FALSE(check.summary.empty());
    EXPECT_EQ(check.summary[0].key, "container_format");
    EXPECT_EQ(check.summary[0].status, CheckStatus::warn);
    EXPECT_NE(check.summary[0].explanation.value_or("").find(named), std::string::npos)
        << check.summary[0].explanation.value_or("");
}

// Header fields the format fixes, each set to a value it does not allow, on a real reel: each is
// refused by both readers, where a wrong mini sector size once read as no tracks and "Ready".
TEST(DamagedAAF, HeaderFieldsOutsideTheFormatRefuseTheFile) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto path = corpus / "aaf/libaaf/aaf/MC_TC_24.aaf";
    const auto whole = bytesOfFile(path);
    std::string refusal;
    ASSERT_TRUE(sessionRead(path, refusal));
    struct Case {
        std::string name;
        std::size_t at;
        std::uint16_t value;
    };
    const std::vector<Case> cases = {
        {"mini sector shift 0", 0x20, 0},   {"mini sector shift 5", 0x20, 5},
        {"mini sector shift 7", 0x20, 7},   {"mini sector shift 19", 0x20, 19},
        {"byte order", 0x1C, 0xFEFF},       {"major version 3 with 4096-byte sectors", 0x1A, 3},
    };
    ASSERT_EQ(whole[0x1E], 12) << "the reel has 4096-byte sectors";
    for (const auto& [name, at, value] : cases) {
        SCOPED_TRACE(name);
        auto damaged = whole;
        damaged[at] = static_cast<std::uint8_t>(value & 0xFF);
        damaged[at + 1] = static_cast<std::uint8_t>(value >> 8);
        expectRefusedAsDamaged(WrittenFile("header.aaf", damaged).path);
    }
}

// The composition mob's storage with one byte of its class flipped, as a damaged directory sector
// leaves it: the file once read as no tracks with no word of damage; both readers refuse it now.
TEST(DamagedAAF, AMobOfAClassNeitherTheFormatsNorDeclaredRefusesTheFile) {
    const kadro::testing::ScratchFolder scratch;
    const auto written = fixtures::FixtureWriter::write(fixtures::PipelineFixtures::stereoPairs(), scratch.path());
    ASSERT_FALSE(NativeAAFValidator().session(written.aaf).tracks.empty());
    auto bytes = bytesOfFile(written.aaf);
    {
        const auto aaf = AAFFile::open(written.aaf);
        const auto mobs = aaf.mobsInStorageOrder();
        const auto composition = std::find_if(mobs.begin(), mobs.end(), [](const AAFObject& mob) {
            return mob.classID() == AAFWellKnownIDs::compositionMob;
        });
        ASSERT_NE(composition, mobs.end());
        // The class's 0x35 byte, the eighth of the entry's class identifier at offset 80.
        const auto at = aaf.cfb().directoryEntryPhysicalRange(composition->dirIndex()).front().lower + 87;
        ASSERT_EQ(bytes[at], 0x35);
        bytes[at] = 0xC9;
    }
    expectRefusedAsDamaged(WrittenFile("unknown-mob-class.aaf", bytes).path);
}

// One flipped byte of a sibling link in the reel's directory: a component's left link, which led to a lone
// sibling component, leads to another component's properties stream. That stream is then linked from two
// places; the file once read with a clip lost and the rest of its track moved, without a word. Both
// readers refuse it now, and the strict check names it.
TEST(DamagedAAF, AnEntryLinkedFromTwoPlacesRefusesTheFile) {
    const kadro::testing::ScratchFolder scratch;
    const auto written = fixtures::FixtureWriter::write(fixtures::LargeSessions::reel(), scratch.path());
    auto bytes = bytesOfFile(written.aaf);
    {
        const auto cfb = CFBFile::open(written.aaf);
        const auto& entries = cfb->entries();
        const auto isComponent = [&](std::uint32_t i) {
            return i < entries.size() && entries.record(i).type() == CFBDirectoryEntry::EntryType::storage &&
                   entries[i].name.view().starts_with("Components-1001{");
        };
        std::optional<std::pair<std::int32_t, std::uint32_t>> relink; // the component, its left link's new end
        for (std::size_t parent = 0; parent < entries.size() && !relink; ++parent) {
            const auto children = cfb->children(static_cast<std::int64_t>(parent));
            for (const auto& x : children) {
                const auto left = entries.record(static_cast<std::size_t>(x.index)).leftID();
                if (!isComponent(static_cast<std::uint32_t>(x.index)) || !isComponent(left) ||
                    entries.record(left).leftID() != cfbNoStream || entries.record(left).rightID() != cfbNoStream)
                    continue;
                for (const auto& z : children)
                    if (z.index > static_cast<std::int32_t>(parent) && z.index != x.index &&
                        static_cast<std::uint32_t>(z.index) != left && isComponent(static_cast<std::uint32_t>(z.index)))
                        if (const auto properties = cfb->child(z.index, "properties")) {
                            relink = {x.index, static_cast<std::uint32_t>(properties->index)};
                            break;
                        }
                if (relink) break;
            }
        }
        ASSERT_TRUE(relink) << "no component of the reel is linked as the damage needs";
        const auto at = cfb->directoryEntryPhysicalRange(relink->first).front().lower + 68;
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(relink->second >> (8 * k));
    }
    const WrittenFile file("linked-twice.aaf", bytes);
    const auto problems = CFBStrictCheck::problems(*CFBFile::open(file.path));
    EXPECT_NE(std::find(problems.begin(), problems.end(), "an entry is linked from two places in the directory"),
              problems.end())
        << ::testing::PrintToString(problems);
    expectRefusedAsDamaged(file.path);
}

// A source clip of the reel whose SourceID entry is renamed by one byte: the clip is left out with a
// warning that names it, and every other clip of its track keeps its place.
TEST(DamagedAAF, SourceClipWithoutItsSourceIDIsLeftOutInPlaceWithAWarning) {
    const kadro::testing::ScratchFolder scratch;
    const auto written = fixtures::FixtureWriter::write(fixtures::LargeSessions::clips(40), scratch.path());
    const auto whole = NativeAAFValidator().session(written.aaf);

    // The properties stream of the track's second source clip, and its SourceID entry renamed.
    auto bytes = bytesOfFile(written.aaf);
    std::size_t trackIndex = 0;
    {
        const auto aaf = AAFFile::open(written.aaf);
        const auto content = aaf.header()->strongRefChild(pid::headerContent);
        const auto timeline = TimelineMob::find(content->refChildren(pid::contentStorageMobs));
        const auto slots = trackSlots(*timeline);
        std::vector<AAFObject> clips;
        // The first track of three clips or more.
        for (; trackIndex < slots.size() && clips.size() < 3; ++trackIndex) {
            clips.clear();
            for (const auto& component : slots[trackIndex].segment.refChildren(pid::sequenceComponents))
                if (component.has(pid::sourceReferenceSourceID)) clips.push_back(component);
        }
        ASSERT_GE(clips.size(), 3u);
        --trackIndex;
        const auto properties = aaf.cfb().child(clips[1].dirIndex(), "properties");
        ASSERT_TRUE(properties);
        const auto stream = aaf.cfb().streamBytes(properties->entry);
        const auto count = loadU16LE(stream.data() + 2);
        std::optional<std::size_t> entry;
        for (std::size_t k = 0; k < count; ++k)
            if (loadU16LE(stream.data() + 4 + 6 * k) == pid::sourceReferenceSourceID) entry = 4 + 6 * k;
        ASSERT_TRUE(entry);
        const auto ranges = aaf.cfb().physicalRanges(properties->entry, {*entry + 1, *entry + 2});
        ASSERT_EQ(ranges.size(), 1u);
        bytes[ranges.front().lower] ^= 0x80; // 0x1101 becomes 0x9101
    }
    ASSERT_LT(trackIndex, whole.tracks.size());
    const auto& track = whole.tracks[trackIndex];
    ASSERT_GE(track.clips.size(), 3u);
    const WrittenFile file("renamed-source-id.aaf", bytes);
    const auto read = NativeAAFValidator().session(file.path);
    ASSERT_EQ(read.tracks.size(), whole.tracks.size());
    auto expected = track.clips;
    expected.erase(expected.begin() + 1);
    const auto& got = read.tracks[trackIndex].clips;
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].timelineStartSamples, expected[k].timelineStartSamples) << k;
        EXPECT_EQ(got[k].durationSamples, expected[k].durationSamples) << k;
    }
    expectCheckTellsOfDamage(AAFCheckRun::check(file.path), "on track \"" + track.name + "\"");
}

// The stored Length of the first `count` clips of the corpus file's first track of that many, set to
// `length`: one such clip past any real timeline, or lengths whose sum passes 64 bits, once read as is or
// lost the rest of the track without a word.
Bytes withClipLengths(const fs::path& path, std::size_t count, std::int64_t length) {
    auto bytes = bytesOfFile(path);
    const auto aaf = AAFFile::open(path);
    const auto content = aaf.header()->strongRefChild(pid::headerContent);
    const auto timeline = TimelineMob::find(content->refChildren(pid::contentStorageMobs));
    std::vector<AAFObject> clips;
    for (const auto& slot : trackSlots(*timeline)) {
        clips.clear();
        for (const auto& component : slot.segment.refChildren(pid::sequenceComponents))
            if (component.has(pid::sourceReferenceSourceID) && component.has(pid::componentLength))
                clips.push_back(component);
        if (clips.size() >= count) break;
    }
    if (clips.size() < count) throw std::runtime_error("no track of enough clips");
    for (std::size_t k = 0; k < count; ++k) {
        const auto properties = aaf.cfb().child(clips[k].dirIndex(), "properties");
        const auto stream = aaf.cfb().streamBytes(properties->entry);
        const auto entries = loadU16LE(stream.data() + 2);
        std::size_t value = 4 + 6 * std::size_t{entries};
        for (std::size_t e = 0; e < entries; ++e) {
            const auto size = loadU16LE(stream.data() + 4 + 6 * e + 4);
            if (loadU16LE(stream.data() + 4 + 6 * e) == pid::componentLength) {
                if (size != 8) throw std::runtime_error("a Length not of 8 bytes");
                std::size_t written = 0;
                for (const auto& range : aaf.cfb().physicalRanges(properties->entry, {value, value + 8}))
                    for (auto at = range.lower; at < range.upper; ++at, ++written)
                        bytes[at] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(length) >> (8 * written));
                break;
            }
            value += size;
        }
    }
    return bytes;
}

// The corpus file the damage table named: PT_Fades with a clip of five million years, and with two clip
// lengths whose sum passes 64 bits; both refused by both readers.
TEST(DamagedAAF, CorpusClipLengthsPastAnyTimelineRefuseTheFile) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto path = corpus / "aaf/libaaf/aaf/PT_Fades.aaf";
    constexpr std::int64_t fiveMillionYearsAt48k = 5'000'000LL * 365 * 24 * 3600 * 48000;
    const struct {
        const char* name;
        std::size_t clips;
        std::int64_t length;
    } cases[] = {{"one clip of five million years", 1, fiveMillionYearsAt48k},
                 {"two lengths summed past 64 bits", 2, std::numeric_limits<std::int64_t>::max() / 2 + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto damaged = withClipLengths(path, c.clips, c.length);
        ASSERT_NE(damaged, bytesOfFile(path));
        expectRefusedAsDamaged(WrittenFile("long-clips.aaf", damaged).path);
    }
}

using namespace testing;
using namespace testing::engine;

WrittenFile writtenAAF(const std::string& name, const TestObject& root) {
    return WrittenFile(name, compoundImage(root.rootChildren(), root.classID()));
}

TestObject filler(std::int64_t length) {
    return std::move(TestObject(aafClass(0x09)).weakRef(pid::componentDataDefinition, AAFWellKnownIDs::dataDefSound)
                         .integer(pid::componentLength, length));
}

// At 25 edit units a second and 48000 Hz, a clip placed just inside 64 bits of samples whose
// length takes its end past them.
TEST(DamagedAAF, ClipEndingPast64BitsRefusesTheFileInBothReaders) {
    const auto position = std::numeric_limits<std::int64_t>::max() / 1920 - 1;
    const auto root = fileRoot({composition({slot(sequence({filler(position), sourceClip(1)}), 25, 1)})});
    const auto file = writtenAAF("far-clip.aaf", root);
    std::string refusal;
    EXPECT_FALSE(sessionRead(file.path, refusal));
    EXPECT_NE(refusal.find("value out of range"), std::string::npos) << refusal;
    const auto check = AAFCheckRun::check(file.path);
    EXPECT_EQ(check.overall.status, OverallStatus::fail);
    ASSERT_EQ(check.summary.size(), 1u);
    EXPECT_EQ(check.summary[0].explanation, damagedText);

    // One edit unit nearer, the clip ends inside 64 bits, yet far past any real timeline: refused too.
    const auto near = fileRoot({composition({slot(sequence({filler(position - 10), sourceClip(1)}), 25, 1)})});
    const auto nearFile = writtenAAF("near-clip.aaf", near);
    EXPECT_FALSE(sessionRead(nearFile.path, refusal));
    EXPECT_NE(refusal.find("past 1000 hours"), std::string::npos) << refusal;
}

// Clip lengths past the longest timeline read (1,000 hours), alone or summed past 64 bits, refuse
// the file in both readers, where they once read as is or lost the rest of their track.
TEST(DamagedAAF, TimelinesPastAnyRealLengthRefuseTheFile) {
    constexpr std::int64_t fiveMillionYears = 5'000'000LL * 365 * 24 * 3600 * 25; // edit units at 25 fps
    constexpr std::int64_t half = std::numeric_limits<std::int64_t>::max() / 2;
    struct Case {
        std::string name;
        std::vector<TestObject> components;
        std::int32_t rate;
    };
    const auto clip = [](std::int64_t length) {
        return std::move(TestObject(AAFWellKnownIDs::sourceClip)
                             .weakRef(pid::componentDataDefinition, AAFWellKnownIDs::dataDefSound)
                             .integer(pid::componentLength, length)
                             .raw(pid::sourceReferenceSourceID, 0x82, mobIDBytes(1))
                             .integer(pid::sourceReferenceSourceMobSlotID, 1, 4));
    };
    const std::vector<Case> cases = {
        {"a clip of five million years", {clip(fiveMillionYears)}, 25},
        {"a clip just past 1,000 hours", {filler(1000LL * 3600 * 25), clip(1)}, 25},
        {"lengths summed past 64 bits", {clip(half), clip(half), clip(half), clip(10)}, 48000},
        {"fillers summed past 64 bits", {filler(half), filler(half), filler(half), clip(10)}, 48000},
    };
    for (const auto& [name, components, rate] : cases) {
        SCOPED_TRACE(name);
        const auto file = writtenAAF("long.aaf", fileRoot({composition({slot(sequence(components), rate, 1)})}));
        std::string refusal;
        EXPECT_FALSE(sessionRead(file.path, refusal));
        EXPECT_NE(refusal.find("value out of range"), std::string::npos) << refusal;
        const auto check = AAFCheckRun::check(file.path);
        EXPECT_EQ(check.overall.status, OverallStatus::fail);
    }
    // A clip that ends one edit unit inside 1,000 hours reads.
    const auto inside = writtenAAF("inside.aaf", fileRoot({composition({slot(
                                                     sequence({filler(1000LL * 3600 * 25 - 11), clip(10)}), 25, 1)})}));
    std::string refusal;
    EXPECT_EQ(sessionRead(inside.path, refusal), (SessionShape{1, 1})) << refusal;
}

// A NUL inside a name shows as U+FFFD: the name stays visibly damaged, and cannot come to equal
// another track's name as a space could. Trailing NULs are terminators and go.
TEST(DamagedAAF, NULInsideATrackNameShowsAsReplacementCharacter) {
    auto named = slot(sequence({sourceClip(1)}));
    named.raw(pid::mobSlotSlotName, 0x82, utf16(std::string("Dia\0log", 7)));
    auto padded = slot(sequence({sourceClip(1)}), 48000, 1, 2);
    padded.raw(pid::mobSlotSlotName, 0x82, utf16(std::string("Music\0\0", 7)));
    const auto file = writtenAAF("nul-name.aaf", fileRoot({composition({named, padded})}));
    const auto payload = NativeAAFValidator().session(file.path);
    ASSERT_EQ(payload.tracks.size(), 2u);
    EXPECT_EQ(payload.tracks[0].name, "Dia\uFFFDlog");
    EXPECT_EQ(payload.tracks[1].name, "Music");
}

} // namespace
} // namespace morvane
