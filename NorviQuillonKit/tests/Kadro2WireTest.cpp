/*
 * Pins the file, folder and bundle names that a default-constructed wire yields, so a changed name
 * fails here.
 */
#include "NorviQuillonKit/QuillonWire/Kadro2Wire.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(Kadro2Wire, PathNames) {
    const Kadro2Wire wire;
    const auto& paths = wire.paths();
    EXPECT_EQ(paths.helperAppName, "Kadro Extension.app");
    EXPECT_EQ(paths.daemonFolderName, "PanelDaemon");
    EXPECT_EQ(paths.helperExecutableName, "kadro2-panel-daemon");
    EXPECT_EQ(paths.socketFileName, "panel.sock");
    EXPECT_EQ(paths.fallbackSocketFileName, "kadro2-panel.sock");
    // Compared with the wire's own packaging instead of a literal, so this checks that both agree,
    // not what the name is.
    EXPECT_EQ(paths.containerName, wire.packaging().applicationSupportContainerName());
    EXPECT_EQ(wire.packaging().productName(), "kadro2-panel-daemon");
    EXPECT_EQ(wire.packaging().bundleIdentifier(), Kadro2Wire::helperBundleIdentifier);
    EXPECT_EQ(wire.legacyHelperDisplayNames(), std::vector<std::string>{"Kadro2 Panel Helper"});
    EXPECT_EQ(Kadro2Wire::standard().paths().socketFileName, paths.socketFileName);
}

} // namespace
} // namespace quillon
