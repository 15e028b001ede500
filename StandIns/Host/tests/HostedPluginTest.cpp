// The plug-in as kadro-host loads it, from a copy of the laid-out bundle without the panel library or
// with a test panel library: its effects per panel support level and scripted host refusals, the effect
// IDs under the bundle's identifier, the fallback in the host's container with audio passing, and drop
// tasks of each family through the test panel's handler.
#include "StandIns/Host/HostedPlugin.h"
#include "StandIns/Host/HostWindow.h"
#include "StandIns/Host/StandInDropTask.h"

#include "KadroShared/Testing/BuildPaths.h"
#include "NorviQuillonKit/Quillon/PanelDragPayloadBridge.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QLabel>
#include <QRegularExpression>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace standin {
namespace {

namespace fs = std::filesystem;
using kadro::testing::ScratchFolder;

// The bundle's Info.plist and plug-in, no panel library.
fs::path bundleWithoutPanel(const ScratchFolder& folder) {
    // Works on a copy so that each test decides what the bundle holds. The folders come first
    // because copy_file does not create them; it throws when a source is missing, which ends the
    // test here.
    const fs::path from = fs::path(kadro::testing::build::pluginBundle) / "Contents";
    const fs::path bundle = folder / "Kadro2Panel.aaxplugin";
    fs::create_directories(bundle / "Contents" / "Linux");
    fs::copy_file(from / "Info.plist", bundle / "Contents" / "Info.plist");
    fs::copy_file(from / "Linux" / "Kadro2Panel.so", bundle / "Contents" / "Linux" / "Kadro2Panel.so");
    return bundle;
}

// The bundle with the test panel whose task handler answers by the drag text.
fs::path bundleWithHandlerPanel(const ScratchFolder& folder) {
    const fs::path bundle = bundleWithoutPanel(folder);
    fs::create_directories(bundle / "Contents" / "Frameworks");
    // The test panel takes the file name of the real panel library, so the plug-in loads it
    // without knowing the difference.
    fs::copy_file(kadro::testing::build::handlerPanel, bundle / "Contents" / "Frameworks" / "libKadro2PanelUI.so");
    return bundle;
}

// Reads the built bundle's property list, the same file the copies get. Without the key the
// capture is empty and the result is an empty string.
std::string bundleIdentifier() {
    const std::string plist =
        ScratchFolder::contents(fs::path(kadro::testing::build::pluginBundle) / "Contents" / "Info.plist");
    static const QRegularExpression identifier("<key>CFBundleIdentifier</key>\\s*<string>([^<]*)</string>");
    return identifier.match(QString::fromStdString(plist)).captured(1).toStdString();
}

TEST(HostedPlugin, ScriptedRefusalsAsATable) {
    ScratchFolder folder;
    const fs::path bundle = bundleWithoutPanel(folder);
    const std::string insert = bundleIdentifier() + ".insert", panel = bundleIdentifier() + ".panel";
    struct Case {
        std::map<std::string, int32_t> refusals;
        int32_t result;
        std::vector<std::string> effects;
    };
    // Each row gives the refused host call with its code, then the expected describe result and
    // effect IDs in order. Refusals while asking about panel support cost only the panel effect
    // and leave the result 0. A refused AddEffect is reported, yet the other effect is still
    // published; a refused SetPackageVersion is reported with both effects in place.
    const Case cases[] = {
        {{}, 0, {insert, panel}},
        {{{"DescriptionHost", -20001}}, 0, {insert}},
        {{{"AcquireFeatureProperties", -20001}}, 0, {insert}},
        {{{"SupportLevel", -20001}}, 0, {insert}},
        {{{"AddEffect(" + insert + ")", -20007}}, -20007, {panel}},
        {{{"AddEffect(" + panel + ")", -20007}}, -20007, {insert}},
        {{{"SetPackageVersion", -20011}}, -20011, {insert, panel}},
        {{{"AddResourceInfo", -20012}}, -20012, {insert}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusals.empty() ? "none" : c.refusals.begin()->first);
        // Level 2 yields both effects when nothing is refused, so an effect missing here is down
        // to the row's refusal.
        HostedPlugin plugin(bundle, HostedPlugin::Script{2, c.refusals});
        EXPECT_EQ(plugin.describeResult(), c.result);
        std::vector<std::string> ids;
        for (const auto& effect : plugin.effects()) ids.push_back(effect.id);
        EXPECT_EQ(ids, c.effects);
    }
    // With no descriptors there is nothing to publish, and the constructor throws instead of
    // leaving an empty plug-in. The host's code must survive into the message.
    try {
        HostedPlugin plugin(bundle, HostedPlugin::Script{2, {{"NewDescriptor", -20004}}});
        ADD_FAILURE() << "effects without descriptors";
    } catch (const HostedPlugin::Failure& e) {
        EXPECT_EQ(std::string(e.what()), "The plug-in published no effect (-20004).");
    }
}

// The refusal table builds its expected IDs from bundleIdentifier(), so it would accept a changed
// identifier; this literal pins it.
TEST(HostedPlugin, EffectIDsFollowTheBundleIdentifier) {
    EXPECT_EQ(bundleIdentifier(), "com.kadro.Kadro2.aax.kadro2panel");
}

TEST(HostedPlugin, DropTasksOfEachFamilyThroughTheTestPanelsHandler) {
    ScratchFolder folder;
    HostedPlugin plugin(bundleWithHandlerPanel(folder), 2);
    HostWindow window("kadro-host test");
    plugin.open(window.container(), 4);
    // Proves the test panel opened rather than the fallback, since the cases below depend on its
    // handler.
    ASSERT_NE(window.container()->findChild<QWidget*>("TestPanelView"), nullptr);
    struct Case {
        const char* family;
        const char* text;
        int32_t answer;
        kadro::shim::HostTaskStatus status;
        std::vector<std::string> files;
        std::vector<float> progress;
    };
    using kadro::shim::HostTaskStatus;
    const std::vector<std::string> two{"/tmp/kadro-test-panel/a.wav", "/tmp/kadro-test-panel/b.wav"};
    // The drag text picks the handler's behaviour: "later" reports progress twice and gives two
    // files, "answer" gives one file with no progress, and "decline" ends in an error. 0.25 and
    // 0.75 are exact in binary, so comparing the floats with == is sound.
    const Case cases[] = {
        {"track", "later", 0, HostTaskStatus::done, two, {0.25f, 0.75f}},
        {"timeline", "later", 0, HostTaskStatus::done, two, {0.25f, 0.75f}},
        {"host", "answer", 0, HostTaskStatus::done, {"/tmp/kadro-test-panel/answer.wav"}, {}},
        {"file", "later", 0, HostTaskStatus::done, two, {0.25f, 0.75f}},
        {"file", "decline", -20009, HostTaskStatus::error, {}, {}},
    };
    uint64_t id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.text);
        // A fresh record for each case keeps files and progress from mixing. The test holds its
        // own share because release() gives the task itself away.
        auto record = std::make_shared<StandInTaskRecord>();
        EXPECT_EQ(plugin.sendTask(StandInDropTask::make(*StandInDropTask::familyNamed(c.family), ++id, c.text, record,
                                                        folder.path().string())
                                      .release()),
                  c.answer);
        // Wait before reading files and progress: a "later" task need not have finished when
        // sendTask returns. If 30 seconds pass without a status, the comparison with none fails.
        EXPECT_EQ(record->waitForStatus(std::chrono::seconds(30)), c.status);
        EXPECT_EQ(record->files(), c.files);
        EXPECT_EQ(record->progress(), c.progress);
    }
    // Locals are destroyed in reverse order, so the window would go before the plug-in; closing
    // here takes the view down while its container still exists.
    plugin.close();
}

TEST(HostedPlugin, ThePanelsPayloadLookupFindsTheLoadedPluginAndGetsItsText) {
    ScratchFolder folder;
    const fs::path bundle = bundleWithoutPanel(folder);
    const auto opened = quillon::PanelPluginBundle::open(bundle);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->executablePath(), HostedPlugin::executableOf(bundle)); // the host and the panel agree
    // This lookup must come before the HostedPlugin below is built, because the test shows the
    // same lookup going from null to an entry point once the plug-in is loaded.
    EXPECT_EQ(quillon::PanelDragPayloadBridge::lookUp(opened), nullptr);    // not loaded yet
    HostedPlugin plugin(bundle, 2);
    const auto entryPoint = quillon::PanelDragPayloadBridge::lookUp(opened);
    ASSERT_NE(entryPoint, nullptr);
    // The space in the file name shows that the payload carries a plain path: a percent-encoded
    // one, "Dialog%201.wav", would fail the filePath check.
    const quillon::PanelDragClip clip = quillon::PanelAudioClip(quillon::PanelURL::file("/media/Dialog 1.wav"), "Dialog 1",
                                                                48000, 2.5, quillon::PanelStemFormat::stereo);
    const auto text = quillon::PanelDragPayloadBridge::payload(quillon::PanelDragDescriptor(clip, 7), entryPoint);
    ASSERT_TRUE(text);
    const auto payload = nlohmann::json::parse(*text);
    EXPECT_EQ(payload.at("clipName"), "Dialog 1");
    EXPECT_EQ(payload.at("filePath"), "/media/Dialog 1.wav");
    EXPECT_EQ(payload.at("instanceID"), 7);
    EXPECT_EQ(payload.at("stemFormat"), 0x00010002);
}

TEST(HostedPlugin, EffectsPerPanelSupportLevel) {
    ScratchFolder folder;
    const fs::path bundle = bundleWithoutPanel(folder);
    // Only level 2 brings the second effect. Level 3 gives one like 0 and 1, so the level is not
    // treated as a minimum. The insert effect comes first at each level, and lacking the panel
    // effect is no error.
    for (const auto& [level, effects] : {std::pair{2, 2u}, {1, 1u}, {0, 1u}, {3, 1u}}) {
        SCOPED_TRACE(level);
        HostedPlugin plugin(bundle, level);
        EXPECT_EQ(plugin.describeResult(), 0);
        EXPECT_EQ(plugin.effects().size(), effects);
        EXPECT_EQ(plugin.effects().front().names.front(), "Kadro (Insert)");
    }
}

TEST(HostedPlugin, WithoutThePanelLibraryTheFallbackShowsAndAudioPasses) {
    ScratchFolder folder;
    HostedPlugin plugin(bundleWithoutPanel(folder), 2);
    HostWindow window("kadro-host test");
    plugin.open(window.container(), std::nullopt);
    const auto* label = window.container()->findChild<QLabel*>("QuillonFallbackLabel");
    ASSERT_NE(label, nullptr);
    // Pins only the first line of the label; the text after the line break is left open.
    EXPECT_TRUE(label->text().startsWith("Unable to load the interface.\n")) << label->text().toStdString();
    plugin.startAudio();
    // Polls until five blocks have passed or 30 seconds are over. The loop asserts nothing itself,
    // so a timeout shows up in the passedBlocks check after stopAudio.
    const auto started = std::chrono::steady_clock::now();
    while (plugin.passedBlocks() < 5 && std::chrono::steady_clock::now() - started < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    plugin.stopAudio();
    EXPECT_GE(plugin.passedBlocks(), 5u);
    EXPECT_EQ(plugin.alteredBlocks(), 0u);
    plugin.close();
    // Searches the container again instead of using label, which may point to a deleted widget
    // once the plug-in is closed.
    EXPECT_EQ(window.container()->findChild<QLabel*>("QuillonFallbackLabel"), nullptr);
}

TEST(HostedPlugin, BundleNamingNoUsableExecutable) {
    ScratchFolder folder;
    const fs::path bundle = folder / "Bad.aaxplugin";
    fs::create_directories(bundle / "Contents");
    // No Info.plist has been written yet, so this covers the missing file; the loop then covers
    // names that are empty or climb out of the folder.
    EXPECT_THROW(HostedPlugin::executableOf(bundle), HostedPlugin::Failure);
    for (const char* name : {"", "../../evil", ".."}) {
        // The temporary stream truncates the previous list and closes at the end of the statement,
        // so the text is on disk before executableOf reads it.
        std::ofstream(bundle / "Contents" / "Info.plist")
            << "<dict><key>CFBundleExecutable</key><string>" << name << "</string></dict>";
        EXPECT_THROW(HostedPlugin::executableOf(bundle), HostedPlugin::Failure) << name;
    }
}

} // namespace
} // namespace standin
