// kadro-host as its own process over the plug-in: without the panel library (the fallback, audio
// passing, drop tasks refused), with a test panel whose handler answers the drop tasks, and over the
// real bundle, which starts the daemon: every drop task refused, since the panel declares no handler.
#include "StandIns/Host/tests/HostProgramRun.h"
#include "StandIns/Host/tests/PrivateFolders.h"
#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"

#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace standin {
namespace {

namespace fs = std::filesystem;
using kadro::testing::ScopedEnvironment;
using kadro::testing::ScratchFolder;
using testing::HostProgramRun;

// A copy of the bundle's Info.plist and plug-in, with `panel` as its panel library when given.
fs::path bundleCopy(const ScratchFolder& folder, const char* panel) {
    // Only Info.plist and the plug-in are taken from the built bundle. Everything else it carries,
    // the panel library and the daemon included, is absent from the copy unless added below.
    const fs::path from = fs::path(kadro::testing::build::pluginBundle) / "Contents";
    const fs::path bundle = folder / "Kadro2Panel.aaxplugin";
    fs::create_directories(bundle / "Contents" / "Linux");
    // copy_file without options fails when the target exists, so a test can make one copy per
    // scratch folder.
    fs::copy_file(from / "Info.plist", bundle / "Contents" / "Info.plist");
    fs::copy_file(from / "Linux" / "Kadro2Panel.so", bundle / "Contents" / "Linux" / "Kadro2Panel.so");
    if (panel) {
        fs::create_directories(bundle / "Contents" / "Frameworks");
        // Whatever file `panel` names, it is stored under the library name the real bundle uses,
        // the one the last test expects in the host's loaded message.
        fs::copy_file(panel, bundle / "Contents" / "Frameworks" / "libKadro2PanelUI.so");
    }
    return bundle;
}

// Blocks of audio that came back unchanged, from the host's last line about them; -1 when none.
long unchangedBlocks(const HostProgramRun& run) {
    // The zero is part of the pattern: "audio passed 375 blocks unchanged, 0 altered" gives 375,
    // while the same line with "3 altered" does not match and gives -1. A caller's check for more
    // than 0 thus also fails on altered audio.
    static const std::regex passed("audio passed (\\d+) blocks unchanged, 0 altered");
    std::smatch match;
    return std::regex_search(run.errors, match, passed) ? std::stol(match[1]) : -1;
}

// One flag and value pair per family, the same four that expectEveryFamilyRefused looks for; the
// two lists must stay in step. Callers append the remaining flags and the bundle path.
std::vector<std::string> everyFamily() {
    return {"--drop-task", "track", "--drop-task", "timeline", "--drop-task", "host", "--drop-task", "file"};
}

// A refusal leaves two lines per family, the immediate answer and the task's end, and both are
// required.
void expectEveryFamilyRefused(const HostProgramRun& run) {
    for (const char* family : {"track", "timeline", "host", "file"}) {
        SCOPED_TRACE(family);
        // The task number is matched as any single digit, so the order of the flags does not
        // matter, but a task numbered 10 or higher would not be found.
        EXPECT_TRUE(std::regex_search(run.errors, std::regex(std::string("drop task \\d \\(") + family +
                                                             "\\) answered -20009")))
            << run.errors;
        // The brackets must be empty: a refused task that still reported progress or a file fails
        // here.
        EXPECT_TRUE(std::regex_search(run.errors, std::regex(std::string("drop task \\d \\(") + family +
                                                             "\\) ended error, progress \\[\\], files \\[\\]")))
            << run.errors;
    }
}

// The folders are a base class, so they and their variables are set before the member below and
// outlive it. Each test gets a new fixture object and with it a scratch folder of its own.
class KadroHostProcess : public ::testing::Test, protected testing::PrivateFolders {
protected:
    ScopedEnvironment platform{"QT_QPA_PLATFORM", "offscreen"};
};

TEST_F(KadroHostProcess, WithoutThePanelLibraryTheFallbackShowsAudioPassesAndDropTasksAreRefused) {
    auto arguments = everyFamily();
    // Flags come first and the bundle path last. With no panel given, the copy has no Frameworks
    // folder, which is what brings up the fallback.
    arguments.insert(arguments.end(), {"--exit-after", "2", bundleCopy(folder, nullptr).string()});
    const auto run = HostProgramRun::run(folder.path(), arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(run.said("a stand-in for the plug-in host, not the host itself")) << run.errors;
    EXPECT_TRUE(run.said("the plug-in published 2 effects (result 0)")) << run.errors;
    EXPECT_TRUE(run.said("UI library unavailable: Unable to load the interface.")) << run.errors;
    EXPECT_GT(unchangedBlocks(run), 0) << run.errors;
    expectEveryFamilyRefused(run);
}

TEST_F(KadroHostProcess, ScriptedRefusalsReachThePlugin) {
    // A refusal is written as call=code. The code given here, -20011, must come back as the
    // plug-in's result below, where an unscripted run shows 0; the two effects are published
    // either way.
    const auto run = HostProgramRun::run(
        folder.path(), {"--panel-support", "2", "--refuse", "SetPackageVersion=-20011", "--exit-after", "1",
                        bundleCopy(folder, nullptr).string()});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(run.said("the plug-in published 2 effects (result -20011)")) << run.errors;
    // Both are command line errors with status 2, like an unknown flag: "=3" names no call before
    // its equals sign, and "elsewhere" is none of the four families.
    EXPECT_EQ(HostProgramRun::run(folder.path(), {"--refuse", "=3", "x"}).exitStatus, 2);
    EXPECT_EQ(HostProgramRun::run(folder.path(), {"--drop-task", "elsewhere", "x"}).exitStatus, 2);
}

TEST_F(KadroHostProcess, TheTestPanelsHandlerAnswersWithProgressAndFiles) {
    // The word after the colon picks the test panel's reply: "later" brings progress and two
    // files, "answer" one file without progress, "decline" a refusal. Tasks are numbered in flag
    // order, so track is 1, file 2 and host 3.
    const auto run = HostProgramRun::run(
        folder.path(), {"--drop-task", "track:later", "--drop-task", "file:answer", "--drop-task", "host:decline",
                        "--exit-after", "2", bundleCopy(folder, kadro::testing::build::handlerPanel).string()});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(run.said("the panel's drop-task handler is installed")) << run.errors;
    EXPECT_TRUE(run.said("drop task 1 (track) ended done, progress [0.250000, 0.750000], files "
                         "[/tmp/kadro-test-panel/a.wav, /tmp/kadro-test-panel/b.wav]"))
        << run.errors;
    EXPECT_TRUE(run.said("drop task 2 (file) ended done, progress [], files [/tmp/kadro-test-panel/answer.wav]"))
        << run.errors;
    // A panel without a handler gives this same code, so the answer alone proves little; the
    // panel's own message in the next check shows that its handler was asked.
    EXPECT_TRUE(run.said("drop task 3 (host) answered -20009")) << run.errors;
    EXPECT_TRUE(run.said("task 3 (DropToHost) failed with code 2: DropToHost is not implemented by this panel"))
        << run.errors;
}

TEST_F(KadroHostProcess, HelpExitsWithZeroAndABadFlagWithTwo) {
    const auto help = HostProgramRun::run(folder.path(), {"--help"});
    EXPECT_EQ(help.exitStatus, 0) << help.errors;
    const auto bad = HostProgramRun::run(folder.path(), {"--no-such-flag"});
    EXPECT_EQ(bad.exitStatus, 2) << bad.errors;
    EXPECT_TRUE(bad.said("usage: kadro-host")) << bad.errors;
}

TEST_F(KadroHostProcess, TheRealPanelStartsTheDaemonAndRefusesEveryDropTask) {
    fs::create_directories(folder / "ui");
    fs::create_directories(folder / "sessions");
    // fs::permissions replaces the mode by default, so the socket folder ends as 0700 whatever the
    // umask was.
    fs::permissions(folder / "ui", fs::perms::owner_all);
    ScopedEnvironment ui{"KADRO_UI_SOCKET_DIR", (folder / "ui").c_str()};
    standin::testing::StandInProgramProcess standIn(
        folder.path(), {"--port", "0", "--test-mode", "--ui-socket-dir", (folder / "ui").string(), "--new-session",
                        "Reel Seven", "--in", (folder / "sessions").string()});
    const auto port = standIn.port();
    ASSERT_TRUE(port) << standIn.errors();
    const std::string portText = std::to_string(*port);
    ScopedEnvironment ptsl{"KADRO_PTSL_PORT", portText.c_str()};
    ScopedEnvironment web{"QTWEBENGINE_DISABLE_SANDBOX", "1"};

    auto arguments = everyFamily();
    // The built bundle is used in place, since bundleCopy leaves out the daemon and the resources
    // checked below.
    arguments.insert(arguments.end(), {"--exit-after", "8", kadro::testing::build::pluginBundle});
    const auto run = HostProgramRun::run(folder.path(), arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(run.said("UI library loaded: libKadro2PanelUI.so")) << run.errors;
    EXPECT_TRUE(run.said("created the panel view controller for instance 1")) << run.errors;
    EXPECT_GT(unchangedBlocks(run), 0) << run.errors;
    expectEveryFamilyRefused(run);

    // The panel installed the daemon from the bundle into the test's folders and started it; it stops
    // itself once idle.
    bool installed = false;
    // The "support" folder is the XDG_DATA_HOME that PrivateFolders sets. If the panel never
    // created it, the iterator throws and the test fails.
    for (const auto& entry : fs::recursive_directory_iterator(folder / "support"))
        if (entry.path().filename() == "kadro2-panel-daemon") installed = true;
    EXPECT_TRUE(installed) << run.errors;
    // The installed copy found the resources the bundle carries for it.
    std::string log;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "support"))
        if (entry.path().filename() == "kadro.log") log += ScratchFolder::contents(entry.path());
    for (const char* line : {"Name recognition: knowledge base loaded from", "Audio model loaded"})
        EXPECT_NE(log.find(line), std::string::npos) << line << " not in\n" << log;
    // An empty log would pass these absence checks; the loop above, which demands the success
    // lines, gives them their meaning.
    for (const char* line : {"cannot load", "No audio model installed"})
        EXPECT_EQ(log.find(line), std::string::npos) << line << " in\n" << log;
    standIn.signal(SIGTERM);
}

} // namespace
} // namespace standin
