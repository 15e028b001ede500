#include "NorviQuillonKit/Quillon/PanelBundleContext.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace quillon;

TEST(PanelBundleContext, WalksUpToTheNearestPluginBundle) {
    struct Row {
        std::string image;
        std::optional<std::string> bundle;
    };
    for (const auto& row : std::vector<Row>{
             {"/x.aaxplugin/lib.so", "/x.aaxplugin"},
             {"/lib.so", std::nullopt},
             {"/P/Kadro.aaxplugin/Contents/Frameworks/libKadro2PanelUI.so", "/P/Kadro.aaxplugin"},
             {"/a.aaxplugin/b.aaxplugin/Contents/lib.so", "/a.aaxplugin/b.aaxplugin"},
             {"/P/Kadro.AAXPLUGIN/Contents/lib.so", std::nullopt},
             {"/P/lib.aaxplugin", std::nullopt}, // the image itself is never tested
             {"/usr/lib/libKadro2PanelUI.so", std::nullopt},
         }) {
        const auto found = PanelBundleContext::pluginBundleURL(row.image);
        EXPECT_EQ(found ? std::optional<std::string>(found->string()) : std::nullopt, row.bundle)
            << row.image;
    }
}

TEST(PanelBundleContext, OpensTheBundleOfTheRecordedImage) {
    EXPECT_EQ(PanelBundleContext::pluginBundle(), std::nullopt); // nothing recorded yet
    kadro::testing::ScratchFolder folder;
    const auto bundle = folder / "Kadro.aaxplugin";
    std::filesystem::create_directories(bundle / "Contents" / "Frameworks");
    PanelBundleContext::adopt(bundle / "Contents" / "Frameworks" / "libKadro2PanelUI.so");
    ASSERT_TRUE(PanelBundleContext::pluginBundle());
    EXPECT_EQ(PanelBundleContext::pluginBundle()->executablePath(), std::nullopt); // no Info.plist

    kadro::testing::ScratchFolder::write(
        bundle / "Contents" / "Info.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleExecutable"
        "</key><string>Kadro2Panel</string></dict></plist>");
    EXPECT_EQ(PanelBundleContext::pluginBundle()->executablePath(),
              bundle / "Contents" / "Linux" / "Kadro2Panel.so");

    PanelBundleContext::adopt(folder / "elsewhere" / "lib.so");
    EXPECT_EQ(PanelBundleContext::pluginBundle(), std::nullopt);
}
