// The plug-in as kadro-host loads it, from a copy of the laid-out bundle without the panel library:
// its effects per panel support level, the fallback in the host's container, audio passing.
#include "StandIns/Host/HostedPlugin.h"
#include "StandIns/Host/HostWindow.h"

#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace standin {
namespace {

namespace fs = std::filesystem;
using kadro::testing::ScratchFolder;

// The bundle's Info.plist and plug-in, no panel library.
fs::path bundleWithoutPanel(const ScratchFolder& folder) {
    const fs::path from = fs::path(kadro::testing::build::pluginBundle) / "Contents";
    const fs::path bundle = folder / "Kadro2Panel.aaxplugin";
    fs::create_directories(bundle / "Contents" / "Linux");
    fs::copy_file(from / "Info.plist", bundle / "Contents" / "Info.plist");
    fs::copy_file(from / "Linux" / "Kadro2Panel.so", bundle / "Contents" / "Linux" / "Kadro2Panel.so");
    return bundle;
}

TEST(HostedPlugin, EffectsPerPanelSupportLevel) {
    ScratchFolder folder;
    const fs::path bundle = bundleWithoutPanel(folder);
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
    EXPECT_TRUE(label->text().startsWith("Unable to load the interface.\n")) << label->text().toStdString();
    plugin.startAudio();
    const auto started = std::chrono::steady_clock::now();
    while (plugin.passedBlocks() < 5 && std::chrono::steady_clock::now() - started < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    plugin.stopAudio();
    EXPECT_GE(plugin.passedBlocks(), 5u);
    EXPECT_EQ(plugin.alteredBlocks(), 0u);
    plugin.close();
    EXPECT_EQ(window.container()->findChild<QLabel*>("QuillonFallbackLabel"), nullptr);
}

TEST(HostedPlugin, BundleNamingNoUsableExecutable) {
    ScratchFolder folder;
    const fs::path bundle = folder / "Bad.aaxplugin";
    fs::create_directories(bundle / "Contents");
    EXPECT_THROW(HostedPlugin::executableOf(bundle), HostedPlugin::Failure);
    for (const char* name : {"", "../../evil", ".."}) {
        std::ofstream(bundle / "Contents" / "Info.plist")
            << "<dict><key>CFBundleExecutable</key><string>" << name << "</string></dict>";
        EXPECT_THROW(HostedPlugin::executableOf(bundle), HostedPlugin::Failure) << name;
    }
}

} // namespace
} // namespace standin
