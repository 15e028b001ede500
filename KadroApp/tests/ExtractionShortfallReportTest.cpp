// The warning of an extraction that left clips without audio: why comes from the failed writes themselves.
#include "KadroApp/AAF/ExtractionShortfallReport.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

namespace kadro::testing {
namespace {

namespace fs = std::filesystem;
using Payload = morvane::AAFSessionPayload;

// Wording handed to the report for a failed write. It names the folder that holds the file, not
// the file: ".../job/ext_lost.wav" gives "job", followed by the bare error number, so the expected
// text does not depend on the system's messages.
std::string problem(const fs::filesystem_error& e) {
    return "the folder \"" + e.path1().parent_path().filename().string() + "\" failed (" +
           std::to_string(e.code().value()) + ")";
}

// Two clips: "kept" with a file of audio, "lost" with `lostFile` (none when empty).
Payload twoClips(const fs::path& folder, const std::string& lostFile) {
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete on disk before a report looks at them. The second is only opened, which leaves a
    // file of zero bytes.
    std::ofstream(folder / "kept.wav") << "RIFF....";
    std::ofstream(folder / "empty.wav");
    Payload payload;
    Payload::Track track;
    track.clips.resize(2);
    track.clips[0].name = "kept";
    track.clips[0].extractedEssencePath = (folder / "kept.wav").string();
    track.clips[1].name = "lost";
    // "lost" can lack audio in two ways: no path at all, or a path to a file with nothing in it.
    if (!lostFile.empty()) track.clips[1].extractedEssencePath = (folder / lostFile).string();
    payload.tracks = {track};
    return payload;
}

TEST(ExtractionShortfallReport, SaysWhyFromTheFailedWritesElseBlamesTheMedia) {
    ScratchFolder scratch;
    const auto folder = scratch / "job";
    fs::create_directories(folder);
    const auto file = (folder / "ext_lost.wav").string();
    const std::string lead = "The audio of 1 of 2 clips was not extracted: ";
    const std::string tail = ". Classification and waveforms leave them out: \"lost\".";
    struct Case {
        const char* label;
        std::string lostFile;
        std::vector<Payload::WriteFailure> failures;
        std::string why;
    };
    // A failure holds the file, an error number and a flag for damaged audio. A non-zero number is
    // worded by problem, 0 with the flag blames the AAF, and 0 without it blames the conversion.
    // Two equal EIO failures give one reason, and different reasons are joined with "; ". With no
    // failure recorded, the media is blamed.
    const std::vector<Case> cases = {
        {"full disk", "", {{file, ENOSPC, false}}, "the folder \"job\" failed (" + std::to_string(ENOSPC) + ")"},
        {"damaged stream", "", {{file, 0, true}}, "their audio in the AAF is damaged"},
        {"empty output", "empty.wav", {{file, 0, false}}, "the conversion of their media wrote no audio"},
        {"each reason once", "",
         {{file, EIO, false}, {file, EIO, false}, {file, 0, true}},
         "the folder \"job\" failed (" + std::to_string(EIO) + "); their audio in the AAF is damaged"},
        {"no failure", "empty.wav", {}, "their media could not be found or read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto payload = twoClips(folder, c.lostFile);
        payload.writeFailures = c.failures;
        const auto shortfall = ExtractionShortfallReport::of(payload, problem);
        ASSERT_TRUE(shortfall.has_value());
        EXPECT_EQ(shortfall->message, lead + c.why + tail);
        EXPECT_EQ(shortfall->clips, std::vector<std::string>{"lost"});
    }
}

// None of the clips got audio: said when a write failed, left to the check when the AAF carries no media.
TEST(ExtractionShortfallReport, NothingExtractedIsSaidOnlyWhenAWriteFailed) {
    ScratchFolder scratch;
    auto payload = twoClips(scratch.path(), "");
    // Now neither clip has a path and no write has failed, so both functions stay silent.
    payload.tracks[0].clips[0].extractedEssencePath.reset();
    EXPECT_FALSE(ExtractionShortfallReport::of(payload, problem).has_value());
    EXPECT_FALSE(ExtractionShortfallReport::writeRefusal(payload).has_value());

    // The damaged stream comes first but has no error number. writeRefusal passes over it and
    // returns the ENOSPC failure, with "b.wav" as its path.
    payload.writeFailures = {{"a.wav", 0, true}, {"b.wav", ENOSPC, false}};
    const auto shortfall = ExtractionShortfallReport::of(payload, problem);
    ASSERT_TRUE(shortfall.has_value());
    EXPECT_EQ(shortfall->clips, (std::vector<std::string>{"kept", "lost"}));
    const auto refusal = ExtractionShortfallReport::writeRefusal(payload);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->code().value(), ENOSPC);
    EXPECT_EQ(refusal->path1(), "b.wav");
}

} // namespace
} // namespace kadro::testing
