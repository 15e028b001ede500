// What the daemon program leaves in its import temporary folder.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Panel/PanelAudioRelease.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/RequiredTool.h"

#include "Morvane/Models/AAFSessionPayload.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kadro::KadroCommand;
using kadro::PanelPath;
using kadro::testing::DaemonProgram;

namespace {

// Lists what lies directly in the daemon's import folder, for example under
// kadro-1000/Kadro-ImportTemp for user id 1000. A root that does not exist yields an empty list,
// so "never made" and "all removed" look the same to callers.
std::vector<fs::path> jobFolders(const DaemonProgram& daemon) {
    const fs::path root = daemon.folder / ("kadro-" + std::to_string(::geteuid())) / "Kadro-ImportTemp";
    std::vector<fs::path> found;
    std::error_code ec;
    // The error_code forms end the loop on a failure instead of throwing, which matters as the
    // daemon may be removing folders meanwhile.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        found.push_back(it->path());
    return found;
}

} // namespace

// Refused reads and reads without audio leave no folder; the audio kept for the panel goes at the exit.
TEST(DaemonTemporaryFiles, OnlyExtractedAudioIsKeptAndOnlyWhileTheDaemonServes) {
    KADRO_REQUIRE_CORPUS(corpus);
    KADRO_REQUIRE_TOOLS("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    DaemonProgram daemon;
    kadro::testing::ScratchFolder::write(daemon.folder / "notes.aaf", "not a compound file");
    auto client = daemon.start(60s);
    ASSERT_NE(client, nullptr) << "the daemon's socket never answered";
    client->handshake();
    const fs::path aafs = corpus / "aaf/libaaf/aaf";
    // Raised before each command so that every answer is awaited under its own id: 1 and 2 for the
    // refused reads, 3 for the empty session, 4 for the one with audio.
    std::uint64_t id = 0;
    for (const fs::path& refused : {daemon.folder / "missing.aaf", daemon.folder / "notes.aaf"}) {
        client->command(KadroCommand::readSession, ++id, PanelPath{refused.string(), true});
        EXPECT_TRUE(client->answer(id).error.has_value()) << refused;
    }
    client->command(KadroCommand::readSession, ++id, PanelPath{(aafs / "DR_Empty.aaf").string(), true});
    EXPECT_FALSE(client->answer(id).error.has_value()) << "a session without clips";
    EXPECT_TRUE(jobFolders(daemon).empty());

    client->command(KadroCommand::readSession, ++id, PanelPath{(aafs / "PR_WAV_Internal.aaf").string(), true});
    const auto payload = client->answer(id).value<morvane::AAFSessionPayload>();
    ASSERT_FALSE(payload.tracks.empty());
    ASSERT_TRUE(payload.tracks[0].clips[0].extractedEssencePath.has_value());
    const auto kept = jobFolders(daemon);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(fs::exists(*payload.tracks[0].clips[0].extractedEssencePath));

    // One folder was counted just before, so an empty list after the exit means it was removed,
    // not that it was never made.
    EXPECT_EQ(daemon.shutDown(*client), 0);
    EXPECT_TRUE(jobFolders(daemon).empty()) << daemon.systemLogEnd();
}

namespace {

// The folder of the first clip's extracted audio in `panel`'s read of the AAF.
fs::path extractedFolder(quillon::testing::PanelTestClient& panel, std::uint64_t id, const fs::path& aaf) {
    panel.command(KadroCommand::readSession, id, PanelPath{aaf.string(), true});
    const auto payload = panel.answer(id).value<morvane::AAFSessionPayload>();
    // An empty path stands for no extracted audio. Callers must rule it out first, as exists() is
    // false for it and it would pass for a removed folder.
    if (payload.tracks.empty() || !payload.tracks[0].clips[0].extractedEssencePath) return {};
    return fs::path(*payload.tracks[0].clips[0].extractedEssencePath).parent_path();
}

// Polls because a closed connection brings no answer to wait for. The wait is counted in sleeps,
// not clock time: 10 s is at most 500 sleeps of 20 ms, and the folder is looked at once more after
// the last.
bool goneWithin(const fs::path& folder, std::chrono::milliseconds wait) {
    for (auto waited = 0ms; fs::exists(folder) && waited < wait; waited += 20ms)
        std::this_thread::sleep_for(20ms);
    return !fs::exists(folder);
}

} // namespace

// Each panel holds the audio extracted for it: a release from another panel leaves it, its own release
// removes it, and a panel that goes (its connection closed) takes its audio with it.
TEST(DaemonTemporaryFiles, ExtractedAudioGoesWhenThePanelThatHoldsItLetsGo) {
    KADRO_REQUIRE_CORPUS(corpus);
    KADRO_REQUIRE_TOOLS("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    DaemonProgram daemon;
    auto first = daemon.start(60s);
    ASSERT_NE(first, nullptr) << "the daemon's socket never answered";
    first->handshake();
    auto second = std::make_unique<quillon::testing::PanelTestClient>(daemon.socket(), 60s);
    second->handshake();
    const fs::path aaf = corpus / "aaf/libaaf/aaf/PR_WAV_Internal.aaf";
    // Both panels read the same AAF under the same request id, yet must get folders of their own;
    // with a shared one, the checks below could not tell whose release removed it.
    const fs::path firsts = extractedFolder(*first, 1, aaf);
    const fs::path seconds = extractedFolder(*second, 1, aaf);
    ASSERT_FALSE(firsts.empty());
    ASSERT_FALSE(seconds.empty());
    ASSERT_NE(firsts, seconds);
    EXPECT_EQ(jobFolders(daemon).size(), 2u);

    const auto release = [](quillon::testing::PanelTestClient& panel, std::uint64_t id,
                            std::vector<std::string> folders) {
        panel.command(KadroCommand::releaseAudio, id, kadro::PanelAudioRelease{std::move(folders)});
        return panel.answer(id).error;
    };
    // Releasing a folder held by another panel is answered without an error but must change
    // nothing.
    EXPECT_FALSE(release(*second, 2, {firsts.string()}).has_value());
    EXPECT_TRUE(fs::exists(firsts)) << "the first panel still plays it";
    // The path names a file the test never made: the release goes by the folder it lies in and
    // takes that whole folder. It must be gone once the answer arrives, so no polling is needed.
    EXPECT_FALSE(release(*first, 2, {(firsts / "elsewhere.wav").string()}).has_value());
    EXPECT_FALSE(fs::exists(firsts));
    EXPECT_TRUE(fs::exists(seconds));

    second.reset();
    EXPECT_TRUE(goneWithin(seconds, 10s)) << daemon.logText();
    EXPECT_TRUE(jobFolders(daemon).empty());
    EXPECT_EQ(daemon.shutDown(*first), 0);
}
