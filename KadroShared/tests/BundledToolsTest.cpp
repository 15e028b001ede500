// Resources of a program: beside it, then the installed folder, then the source tree of a build folder.
#include "KadroShared/Core/Platform/BuildTree.h"
#include "KadroShared/Core/Config/BundledTools.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::ScratchFolder;
namespace fs = std::filesystem;

// <root>/build/bin/prog from a build of <root>/src, and the install layout <root>/bin, <root>/share/kadro.
struct Layout {
    // The folder comes first because the two paths below build on it, and members initialise in
    // declaration order.
    ScratchFolder root;
    fs::path program = root / "build/bin";
    fs::path source = root / "src";

    Layout() {
        fs::create_directories(program);
        fs::create_directories(source);
        // The key being looked up comes last, after a comment and an unrelated entry, so the
        // reader has to pass over both to reach the source path.
        ScratchFolder::write(root / "build/CMakeCache.txt",
                             "# cache\nCMAKE_BUILD_TYPE:STRING=Release\nCMAKE_HOME_DIRECTORY:INTERNAL=" +
                                 source.string() + "\n");
    }
};

TEST(BundledTools, BuildTreeIsFoundAboveTheProgramOnlyWhenItsCacheNamesAnExistingSource) {
    Layout layout;
    EXPECT_EQ(BuildTree::sourceDirectory(layout.program), layout.source);
    EXPECT_EQ(BuildTree::sourceDirectory(layout.root / "build"), layout.source);
    // The cache sits below this folder, in build, so the lookup must climb from its start and not
    // descend.
    EXPECT_EQ(BuildTree::sourceDirectory(layout.root.path()), std::nullopt);
    EXPECT_EQ(BuildTree::sourceDirectory({}), std::nullopt);
    // The cache still names the folder, so the missing directory alone turns the answer into
    // nullopt.
    fs::remove_all(layout.source);
    EXPECT_EQ(BuildTree::sourceDirectory(layout.program), std::nullopt);
}

TEST(BundledTools, AResourceIsLookedForBesideTheProgramThenInstalledThenInTheSourceTree) {
    struct Case {
        const char* name;
        std::vector<std::string> present; // relative to the layout's root
        std::string expected;             // relative to the layout's root
    };
    const std::vector<Case> cases{
        {"beside the program wins", {"build/bin/kb.json", "build/share/kadro/kb.json", "src/Res/kb.json"},
         "build/bin/kb.json"},
        {"installed before the source", {"build/share/kadro/kb.json", "src/Res/kb.json"},
         "build/share/kadro/kb.json"},
        {"source tree of a build", {"src/Res/kb.json"}, "src/Res/kb.json"},
        {"nowhere: the installed path", {}, "build/share/kadro/kb.json"},
        {"a folder of that name is no resource", {"src/Res/kb.json/x"}, "build/share/kadro/kb.json"},
    };
    for (const auto& c : cases) {
        // A new layout per case keeps files from one row out of the next, where a leftover kb.json
        // beside the program would win over the later places.
        Layout layout;
        // For the last row this makes src/Res/kb.json a directory holding x, so a bare existence
        // check would wrongly accept it.
        for (const auto& file : c.present)
            ScratchFolder::write(layout.root / file, "{}");
        const auto tools = BundledTools::beside(layout.program);
        EXPECT_EQ(tools.sourceDirectory, layout.source) << c.name;
        // Normalising both sides lets the installed path be spelled with a parent step, as in
        // build/bin/../share/kadro.
        EXPECT_EQ(tools.resource("kb.json", "Res").lexically_normal(), (layout.root / c.expected).lexically_normal())
            << c.name;
    }
}

TEST(BundledTools, AnInstalledProgramNeverLooksInASourceTree) {
    ScratchFolder root;
    fs::create_directories(root / "bin");
    // This decoy is where a source lookup would find the file, but without a CMakeCache.txt
    // nothing leads there.
    ScratchFolder::write(root / "src/Res/kb.json", "{}");
    const auto tools = BundledTools::beside(root / "bin");
    EXPECT_TRUE(tools.sourceDirectory.empty());
    // Here the paths are compared as written, so the result may hold no parent step; the file need
    // not exist either.
    EXPECT_EQ(tools.resource("kb.json", "Res"), root / "share/kadro/kb.json");
}

// The panel installs the daemon as a helper application folder that carries its own resources.
TEST(BundledTools, AHelperApplicationKeepsItsResourcesInside) {
    // There is no share folder here: resources and helpers are both expected within the .app
    // folder itself.
    ScratchFolder root;
    ScratchFolder::write(root / "PanelDaemon/Kadro Extension.app/Resources/kb.json", "{}");
    const auto tools = BundledTools::beside(root / "PanelDaemon/Kadro Extension.app");
    EXPECT_EQ(tools.resource("kb.json", "Res"), root / "PanelDaemon/Kadro Extension.app/Resources/kb.json");
    EXPECT_EQ(tools.helpersDirectory, root / "PanelDaemon/Kadro Extension.app/Helpers");
}

} // namespace
} // namespace kadro
