#include "NorviQuillonKit/QuillonWire/PanelPaths.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"
#include "NorviQuillonKit/tests/QuillonWireErrorPrinting.h"
#include "NorviQuillonKit/tests/TempFolder.h"
#include "NorviQuillonKit/tests/ThrownError.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quillon;
namespace fs = std::filesystem;
using quillon::testing::TempFolder;

namespace {

PanelPaths paths(std::string container = "com.norvi.kadro", std::string fallback = "kadro2-panel.sock") {
    return PanelPaths(std::move(container), "Kadro Helper.app", "kadrod", std::move(fallback), "PanelDaemon",
                      "panel.sock");
}

template <class F> QuillonWireError pathError(F&& f) {
    return quillon::testing::thrownError<QuillonWireError>(std::forward<F>(f),
                                                           QuillonWireError::socketPathTooLong("?"));
}

// A root under `base` whose daemon-folder socket path is exactly `socketBytes` long.
fs::path rootForSocketLength(const fs::path& base, const PanelPaths& p, std::size_t socketBytes) {
    const std::size_t fixed = base.native().size() + 1 + p.containerName.size() + 1 +
                              p.daemonFolderName.size() + 1 + p.socketFileName.size() +
                              1; // the "/" before the padding folder too
    return base / std::string(socketBytes - fixed, 'p');
}

} // namespace

TEST(PanelPaths, NamesFromPackaging) {
    PanelPaths p(PanelDaemonPackaging("helperd", "Helper", "com.norvi.helper", "helperd", "com.norvi",
                                      "kadro2-panel.sock"));
    EXPECT_EQ(p.containerName, "com.norvi");
    EXPECT_EQ(p.helperAppName, "Helper.app");
    EXPECT_EQ(p.daemonFolderName, "PanelDaemon");
    EXPECT_EQ(p.socketFileName, "panel.sock");
    EXPECT_EQ(p.fallbackSocketFileName, "kadro2-panel.sock");
    EXPECT_EQ(p.daemonExecutableURL("/x/Helper.app"), fs::path("/x/Helper.app/helperd"));
}

TEST(PanelPaths, UnsafeNamesInFieldOrder) {
    TempFolder tmp;
    auto check = [&](PanelPaths p, const char* field, const std::string& value) {
        EXPECT_EQ(pathError([&] { p.validate(tmp.path(), tmp.path()); }),
                  QuillonWireError::unsafeComponent(field, value));
    };
    check(paths(".."), "containerName", "..");
    auto p = paths();
    p.daemonFolderName = "a/b";
    p.fallbackSocketFileName = "";
    check(p, "daemonFolderName", "a/b");
    p = paths();
    p.helperAppName = "a\\b.app";
    check(p, "helperAppName", "a\\b.app");
    check(paths("com.norvi.kadro", ""), "fallbackSocketFileName", "");
    p = paths();
    p.socketFileName = std::string("x\0y", 3);
    check(p, "socketFileName", p.socketFileName);
    EXPECT_NO_THROW(paths("...").validate(tmp.path(), tmp.path()));
}

TEST(PanelPaths, SocketFallsBackAtTheAddressLimit) {
    TempFolder tmp;
    const auto p = paths();
    const fs::path fits = rootForSocketLength(tmp.path(), p, 107);
    auto location = p.socketLocation(fits, tmp.path());
    EXPECT_FALSE(location.usesFallback);
    EXPECT_EQ(location.socket.native().size(), 107u);
    EXPECT_EQ(location.socket, fits / "com.norvi.kadro/PanelDaemon/panel.sock");
    EXPECT_EQ(location.lockFile, fits / "com.norvi.kadro/PanelDaemon/daemon.lock");

    const fs::path tooLong = rootForSocketLength(tmp.path(), p, 108);
    location = p.socketLocation(tooLong, tmp.path());
    EXPECT_TRUE(location.usesFallback);
    EXPECT_EQ(location.socket, tmp.path() / "kadro2-panel.sock");
    EXPECT_EQ(location.lockFile, tooLong / "com.norvi.kadro/PanelDaemon/daemon.lock");

    const fs::path longTemp = tmp.path() / std::string(120, 't');
    EXPECT_EQ(pathError([&] { p.validate(tooLong, longTemp); }),
              QuillonWireError::socketPathTooLong(longTemp / "kadro2-panel.sock"));
    EXPECT_NO_THROW(p.validate(fits, longTemp));

    EXPECT_TRUE(PanelPaths::fitsSockaddr(std::string(107, 'a')));
    EXPECT_FALSE(PanelPaths::fitsSockaddr(std::string(108, 'a')));
}

TEST(PanelPaths, BothEndsResolveToTheSameFiles) {
    TempFolder tmp;
    fs::create_directories(tmp.path() / "real/com.norvi.kadro");
    fs::create_directory_symlink(tmp.path() / "real", tmp.path() / "alias");
    const auto p = paths();
    const auto direct = p.socketLocation(tmp.path() / "real", tmp.path());
    const auto viaLink = p.socketLocation(tmp.path() / "alias/./", tmp.path() / "real/..");
    EXPECT_EQ(direct, viaLink);
    EXPECT_EQ(viaLink.socket, tmp.path() / "real/com.norvi.kadro/PanelDaemon/panel.sock");
}

TEST(PanelPaths, LinksLeavingTheRootAreRefused) {
    TempFolder tmp;
    const fs::path root = tmp.path() / "support";
    const fs::path outside = tmp.path() / "elsewhere";
    fs::create_directories(root);
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, root / "com.norvi.kadro");
    const auto p = paths();
    EXPECT_EQ(pathError([&] { p.validate(root, tmp.path()); }),
              QuillonWireError::pathOutsideRoot(outside / "PanelDaemon/panel.sock"));
    EXPECT_EQ(pathError([&] { p.validatedHelperInstallURL(root); }),
              QuillonWireError::pathOutsideRoot(outside / "PanelDaemon/Kadro Helper.app"));

    fs::remove(root / "com.norvi.kadro");
    EXPECT_EQ(p.validatedHelperInstallURL(root), root / "com.norvi.kadro/PanelDaemon/Kadro Helper.app");
    // A fallback name that is a link out of the temporary root.
    const fs::path temporary = tmp.path() / "temporary";
    fs::create_directories(temporary);
    fs::create_symlink(outside / "x.sock", temporary / "kadro2-panel.sock");
    EXPECT_EQ(pathError([&] { p.validate(root, temporary); }),
              QuillonWireError::pathOutsideRoot(outside / "x.sock"));
}

TEST(PanelPaths, Contains) {
    struct Case {
        const char *root, *candidate;
        bool inside;
    };
    const Case cases[] = {{"/a/b", "/a/b", false},      {"/a/b", "/a/b/c", true},
                          {"/a/b", "/a/bc", false},     {"/a/b/", "/a/b/c/", true},
                          {"/a/b", "/a/b/c/..", false}, {"/a/./b", "/a/b/c", true}};
    for (const auto& c : cases)
        EXPECT_EQ(PanelPaths::contains(c.root, c.candidate), c.inside) << c.root << " " << c.candidate;
}

TEST(PanelPaths, SecuredFoldersArePrivate) {
    TempFolder tmp;
    const auto location = paths().socketLocation(tmp.path() / "support", tmp.path());
    location.securedFolders();
    for (const fs::path& folder :
         {tmp.path() / "support", tmp.path() / "support/com.norvi.kadro", location.folder()}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }
    ::chmod(location.folder().c_str(), 0755);
    EXPECT_THROW(location.securedFolders(), kadro::PlatformFolderError);
}
