// Corpus AAFs cut short or with bytes flipped, through the file check and the session read: a
// damaged file is refused by both with the user's text for a damaged file, or read by both, and the
// check never calls a file safe that reads as less than it holds.
#include "Morvane/Checks/AAFCheckRun.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "Morvane/tests/OlefileOracle.h"
#include "Morvane/tests/SessionEngineTestFile.h"

#include "KadroShared/Testing/Corpus.h"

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
    const WrittenFile file("lost-header.aaf", bytes);
    std::string refusal;
    EXPECT_FALSE(sessionRead(file.path, refusal));
    EXPECT_EQ(refusal.substr(0, damagedText.size()), damagedText);
    const auto check = AAFCheckRun::check(file.path);
    EXPECT_EQ(check.overall.status, OverallStatus::fail);
    ASSERT_EQ(check.summary.size(), 1u);
    EXPECT_EQ(check.summary[0].value, "Not a valid/complete AAF file");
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

    // One edit unit nearer, the clip ends inside 64 bits and reads.
    const auto near = fileRoot({composition({slot(sequence({filler(position - 10), sourceClip(1)}), 25, 1)})});
    const auto nearFile = writtenAAF("near-clip.aaf", near);
    EXPECT_EQ(sessionRead(nearFile.path, refusal), (SessionShape{1, 1}));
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
