// The resource bundle lookup, the web base address and the desktop hand-offs.
#include "Kadro2PanelUI/Platform/DesktopHandOff.h"
#include "Kadro2PanelUI/Platform/PanelResourceBundle.h"
#include "Kadro2PanelUI/Platform/PanelWebBase.h"

#include "Kadro2PanelUI/tests/DesktopReceiver.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using kadro::DesktopHandOff;
using kadro::PanelResourceBundle;
using kadro::PanelWebBase;
using kadro::testing::DesktopReceiver;
using kadro::testing::LogCapture;
using kadro::testing::ScratchFolder;

namespace {

const std::string bundleName(PanelResourceBundle::bundleName);

TEST(PanelResourceBundle, TheInstalledPlugInsResourcesComeFirstThenTheBuildTrees) {
    ScratchFolder scratch;
    const fs::path plugin = scratch.path() / "Any.aaxplugin" / "Contents";
    const fs::path library = plugin / "Frameworks" / "libKadro2PanelUI.so";
    const fs::path packaged = plugin / "Resources" / bundleName;
    const fs::path built = scratch.path() / "build" / bundleName;
    ScratchFolder::write(library, "");
    fs::create_directories(built);

    EXPECT_EQ(PanelResourceBundle::locate(library, built), built) << "no packaged bundle yet";
    fs::create_directories(packaged);
    EXPECT_EQ(PanelResourceBundle::locate(library, built), packaged);
    EXPECT_EQ(PanelResourceBundle::locate(std::nullopt, built), built);
    EXPECT_EQ(PanelResourceBundle::locate(scratch.path() / "elsewhere" / "lib.so", scratch.path() / "none"),
              std::nullopt);

    ScratchFolder::write(packaged / "collect_diagnostics.sh", "#!/bin/bash\n");
    EXPECT_EQ(PanelResourceBundle::resource(packaged, "collect_diagnostics", "sh"), packaged / "collect_diagnostics.sh");
    EXPECT_EQ(PanelResourceBundle::resource(packaged, "collect_diagnostics", "zsh"), std::nullopt);
    EXPECT_EQ(PanelResourceBundle::resource(std::nullopt, "collect_diagnostics", "sh"), std::nullopt);
}

TEST(PanelResourceBundle, TheLoadedLibraryFindsTheBuildTreesBundleWithTheCollector) {
    const auto& bundle = PanelResourceBundle::module();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->filename(), bundleName);
    EXPECT_TRUE(PanelResourceBundle::resource("collect_diagnostics", "sh"));
}

TEST(PanelWebBase, OnlyALoopbackOverrideReplacesTheHttpsDefault) {
    const QUrl fallback(PanelWebBase::defaultAddress);
    EXPECT_EQ(fallback.scheme(), "https");
    const struct {
        std::optional<std::string> override;
        QString expected;
        bool logged;
    } cases[] = {
        {std::nullopt, PanelWebBase::defaultAddress, false},
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123", false},
        {"http://127.0.0.1:8123/", "http://127.0.0.1:8123", false},
        {"http://localhost:9000/base", "http://localhost:9000/base", false},
        {"https://[::1]:4443", "https://[::1]:4443", false},
        {"https://example.com", PanelWebBase::defaultAddress, true},
        {"http://10.0.0.1:80", PanelWebBase::defaultAddress, true},
        {"ftp://127.0.0.1", PanelWebBase::defaultAddress, true},
        {"http://user:pass@127.0.0.1:80", PanelWebBase::defaultAddress, true},
        {"not an address", PanelWebBase::defaultAddress, true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(PanelWebBase::resolve(c.override).toString(), c.expected) << c.override.value_or("(none)");
        EXPECT_EQ(log.messages("[Web] ").size(), c.logged ? 1u : 0u) << c.override.value_or("(none)");
    }
    EXPECT_EQ(PanelWebBase::appending(QUrl("http://127.0.0.1:1/base"), "/static/x.html").toString(),
              "http://127.0.0.1:1/base/static/x.html");
}

TEST(DesktopHandOff, OnlyHttpsAndMailtoReachTheDesktopAndRevealOpensTheFolder) {
    DesktopReceiver desktop{"https", "mailto", "http", "file", "kadro", "javascript"};
    LogCapture log;
    EXPECT_TRUE(DesktopHandOff::open(QUrl("https://example.test/page")));
    EXPECT_TRUE(DesktopHandOff::open(QUrl("mailto:help@example.test")));
    for (const char* refused : {"http://example.test/", "file:///etc/passwd", "kadro://x", "javascript:alert(1)"})
        EXPECT_FALSE(DesktopHandOff::open(QUrl(refused))) << refused;
    EXPECT_EQ(log.messages("[Desktop] Refused").size(), 4u);

    EXPECT_TRUE(DesktopHandOff::reveal("/tmp/exports/Kadro-Diagnostics.zip"));
    EXPECT_EQ(desktop.opened, (QList<QUrl>{QUrl("https://example.test/page"), QUrl("mailto:help@example.test"),
                                           QUrl::fromLocalFile("/tmp/exports")}));
}

} // namespace
