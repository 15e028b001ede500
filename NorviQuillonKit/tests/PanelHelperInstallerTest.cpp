#include "NorviQuillonKit/Quillon/PanelHelperInstaller.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/tests/PanelHelperBundles.h"

#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

using InstallerCase = QuillonError::Case;

// SHA-256 of "abc".
constexpr std::array<std::uint8_t, 32> installerAbcDigest{
    0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40, 0xde, 0x5d, 0xae, 0x22, 0x23,
    0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17, 0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};

PanelHelperBundleValidator installerTestValidator() {
    return PanelHelperBundleValidator::forPaths(helperTestPaths(), helperTestPackaging(),
                                                PanelHelperSignaturePolicy::development());
}

// The error a validation throws, or none.
std::optional<QuillonError> validationError(const PanelHelperBundleValidator& validator,
                                            const fs::path& bundle) {
    try {
        validator.validate(bundle);
        return std::nullopt;
    } catch (const QuillonError& e) {
        return e;
    }
}

// A daemon shutdown that only counts; `shutdowns` outlives the install.
asio::awaitable<void> countedShutdown(int& shutdowns) {
    ++shutdowns;
    co_return;
}

} // namespace

TEST(PanelHelperBundleValidator, IdentifiesAGoodBundle) {
    TempFolder tmp;
    const fs::path bundle = tmp.path() / "Test Helper.app";
    writeHelperBundle(bundle, {.version = "2025.10.0.7", .executable = "abc"});
    const auto identity = installerTestValidator().validate(bundle.string() + "/");
    EXPECT_EQ(identity,
              (InstalledPanelHelperIdentity{"com.norvi.test.helper", "2025.10.0.7", installerAbcDigest}));

    // A binary property list reads as well as XML.
    writeHelperFile(bundle / "Info.plist", [] {
        const auto bytes = kadro::plist::toBinary({{"CFBundleIdentifier", "com.norvi.test.helper"},
                                                   {"CFBundleVersion", "2025.10.0.7"},
                                                   {"CFBundleExecutable", "helperd"}});
        return std::string(bytes.begin(), bytes.end());
    }());
    EXPECT_EQ(installerTestValidator().validate(bundle), identity);
}

TEST(PanelHelperBundleValidator, RefusesBrokenBundlesWithTheFirstFailingCheck) {
    struct Row {
        const char* name;
        std::function<void(const fs::path& bundle, const fs::path& folder)> breakIt;
        std::optional<InstallerCase> expected;
        const char* bundleName = "Test Helper.app";
    };
    const std::vector<Row> rows{
        {"bundle missing", [](const fs::path& b, const fs::path&) { fs::remove_all(b); },
         InstallerCase::executableMissing},
        {"bundle is a file",
         [](const fs::path& b, const fs::path&) {
             fs::remove_all(b);
             writeHelperFile(b, "x");
         },
         InstallerCase::invalidBundle},
        {"no .app extension", [](const fs::path&, const fs::path&) {}, InstallerCase::invalidBundle,
         "Test Helper"},
        {"bundle reached through a link",
         [](const fs::path& b, const fs::path& folder) {
             fs::rename(b, folder / "real.app");
             fs::create_directory_symlink(folder / "real.app", b);
         },
         InstallerCase::invalidBundle},
        {"no Info.plist", [](const fs::path& b, const fs::path&) { fs::remove(b / "Info.plist"); },
         InstallerCase::invalidBundle},
        {"Info.plist is a link",
         [](const fs::path& b, const fs::path& folder) {
             fs::rename(b / "Info.plist", folder / "Info.plist");
             fs::create_symlink(folder / "Info.plist", b / "Info.plist");
         },
         InstallerCase::invalidBundle},
        {"Info.plist not a property list",
         [](const fs::path& b, const fs::path&) { writeHelperFile(b / "Info.plist", "not a plist"); },
         InstallerCase::invalidBundle},
        {"Info.plist an array",
         [](const fs::path& b, const fs::path&) {
             writeHelperFile(b / "Info.plist", kadro::plist::toXml(kadro::Json::array({"a"})));
         },
         InstallerCase::invalidBundle},
        {"identifier empty",
         [](const fs::path& b, const fs::path&) { writeHelperBundle(b, {.identifier = ""}); },
         InstallerCase::invalidBundle},
        {"identifier of another helper",
         [](const fs::path& b, const fs::path&) { writeHelperBundle(b, {.identifier = "com.norvi.other"}); },
         InstallerCase::bundleIdentifierMismatch},
        {"version 1.2.3.4",
         [](const fs::path& b, const fs::path&) { writeHelperBundle(b, {.version = "1.2.3.4"}); },
         std::nullopt},
        {"version 1.2.3.4.5",
         [](const fs::path& b, const fs::path&) { writeHelperBundle(b, {.version = "1.2.3.4.5"}); },
         InstallerCase::invalidBundle},
        {"version 1..2",
         [](const fs::path& b, const fs::path&) { writeHelperBundle(b, {.version = "1..2"}); },
         InstallerCase::invalidBundle},
        {"version 1.0b",
         [](const fs::path& b, const fs::path&) { writeHelperBundle(b, {.version = "1.0b"}); },
         InstallerCase::invalidBundle},
        {"version a number", [](const fs::path& b, const fs::path&) { writeHelperBundle(b, {.version = 1}); },
         InstallerCase::invalidBundle},
        {"another executable name",
         [](const fs::path& b, const fs::path&) { writeHelperBundle(b, {.executableName = "other"}); },
         InstallerCase::invalidBundle},
        {"executable missing", [](const fs::path& b, const fs::path&) { fs::remove(b / "helperd"); },
         InstallerCase::executableMissing},
        {"executable a folder",
         [](const fs::path& b, const fs::path&) {
             fs::remove(b / "helperd");
             fs::create_directory(b / "helperd");
         },
         InstallerCase::executableNotRegular},
        {"executable a link",
         [](const fs::path& b, const fs::path& folder) {
             fs::rename(b / "helperd", folder / "helperd");
             fs::create_symlink(folder / "helperd", b / "helperd");
         },
         InstallerCase::executableNotRegular},
        {"executable without execute permission",
         [](const fs::path& b, const fs::path&) { fs::permissions(b / "helperd", fs::perms(0644)); },
         InstallerCase::executableNotExecutable},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder tmp;
        const fs::path bundle = tmp.path() / row.bundleName;
        writeHelperBundle(bundle);
        row.breakIt(bundle, tmp.path());
        const auto error = validationError(installerTestValidator(), bundle);
        EXPECT_EQ(error ? std::optional(error->kind()) : std::nullopt, row.expected);
    }
}

TEST(PanelHelperBundleValidator, ExecutableOutsideTheBundleAndSignaturePolicy) {
    TempFolder tmp;
    const fs::path bundle = tmp.path() / "Test Helper.app";
    writeHelperBundle(bundle);

    auto escaping = installerTestValidator();
    escaping.executableURL = [](const fs::path& b) { return b / ".." / "helperd"; };
    EXPECT_EQ(validationError(escaping, bundle), QuillonError::pathOutsideContainer());

    auto release = PanelHelperBundleValidator::forPaths(helperTestPaths(), helperTestPackaging(),
                                                        PanelHelperSignaturePolicy::release("anchor apple"));
    EXPECT_EQ(validationError(release, bundle), QuillonError::codeSignatureRejected());
    EXPECT_EQ(validationError(installerTestValidator(), bundle), std::nullopt);
}

TEST(QuillonError, Descriptions) {
    EXPECT_EQ(QuillonError::spawnFailed(8).description(), "the helper could not be started (errno 8)");
    EXPECT_EQ(QuillonError::executableMissing().description(), "the helper has no executable");
    EXPECT_EQ(QuillonError::copyFailed().description(), "the helper could not be copied into its container");
    EXPECT_NE(QuillonError::spawnFailed(8), QuillonError::spawnFailed(9));
}

// Each row lays out the folders, installs the shipped bundle and checks the outcome: the error or
// the installed executable, whether the old copy was stopped and replaced, and the log lines.
TEST(PanelHelperInstaller, InstallsOverEveryKindOfInstalledCopy) {
    struct Row {
        const char* name;
        std::function<void(HelperInstallFolders&)> layOut;
        std::optional<QuillonError> error;
        int shutdowns;
        std::vector<std::string> log;
        bool markerKept = false; // the installed copy's extra file is still there
    };
    const auto installedWith = [](HelperBundleSpec spec) {
        return [spec](HelperInstallFolders& f) {
            writeHelperBundle(f.installed, spec);
            writeHelperFile(f.installed / "marker", "old copy");
        };
    };
    const std::vector<Row> rows{
        {"nothing installed",
         [](HelperInstallFolders&) {},
         std::nullopt,
         1,
         {"helper installed, version 1.0"}},
        {"identical copy", installedWith({}), std::nullopt, 0, {}, true},
        {"same version, new digest",
         installedWith({.executable = "daemon v0"}),
         std::nullopt,
         1,
         {"helper installed, version 1.0"}},
        {"other version, same executable",
         installedWith({.version = "0.9"}),
         std::nullopt,
         1,
         {"helper installed, version 1.0"}},
        {"damaged copy",
         [](HelperInstallFolders& f) { writeHelperFile(f.installed / "marker", "old copy"); },
         std::nullopt,
         1,
         {"helper installed, version 1.0"}},
        {"a file in the way",
         [](HelperInstallFolders& f) { writeHelperFile(f.installed, "in the way"); },
         QuillonError::invalidBundle(),
         1,
         {"the helper was not replaced: the helper is not a valid application bundle (step replace, "
          "PanelHelperError 1)"}},
        {"container is a file",
         [](HelperInstallFolders& f) { writeHelperFile(f.root / "com.norvi.test", "x"); },
         QuillonError::copyFailed(),
         1,
         {"the helper container could not be created (20)"}},
        {"container linked out of the root",
         [](HelperInstallFolders& f) {
             fs::create_directories(f.tmp.path() / "elsewhere");
             fs::create_directory_symlink(f.tmp.path() / "elsewhere", f.root / "com.norvi.test");
         },
         QuillonError::pathOutsideContainer(),
         0,
         {}},
        {"shipped bundle missing",
         [](HelperInstallFolders& f) { fs::remove_all(f.shipped); },
         QuillonError::executableMissing(),
         0,
         {}},
        {"shipped copy cannot be copied",
         [](HelperInstallFolders& f) {
             writeHelperBundle(f.installed, {.executable = "daemon v0"});
             writeHelperFile(f.installed / "marker", "old copy");
             ASSERT_EQ(::mkfifo((f.shipped / "zz-pipe").c_str(), 0600), 0);
         },
         QuillonError::copyFailed(),
         1,
         {"the helper was not replaced: the helper could not be copied into its container (step copy, "
          "generic 22)"},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HelperInstallFolders f;
        writeHelperBundle(f.shipped);
        row.layOut(f);
        kadro::testing::LogCapture log;
        asio::io_context io;
        auto installer =
            PanelHelperInstaller::make(io.get_executor(), helperTestPaths(), helperTestPackaging(),
                                       PanelHelperSignaturePolicy::development(), f.root, "com.norvi.test");
        int shutdowns = 0;
        auto shutdown = [&shutdowns] { return countedShutdown(shutdowns); };
        std::optional<QuillonError> error;
        try {
            const auto identity = runHelperCall(io, installer->install(f.shipped, shutdown));
            EXPECT_EQ(identity, installer->installedIdentity());
            EXPECT_EQ(readHelperFile(f.installed / "helperd"), "daemon v1");
        } catch (const QuillonError& e) {
            error = e;
        }
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(shutdowns, row.shutdowns);
        EXPECT_EQ(fs::exists(f.installed / "marker"), row.markerKept);
        EXPECT_FALSE(f.hasStaging());
        EXPECT_EQ(log.messages("", "helper-installer"), row.log);
    }
}

TEST(PanelHelperInstaller, LeavesFailedInstallsAsTheyWere) {
    HelperInstallFolders f;
    writeHelperBundle(f.shipped);
    asio::io_context io;
    auto installer = PanelHelperInstaller::make(io.get_executor(), helperTestPaths(), helperTestPackaging(),
                                                PanelHelperSignaturePolicy::development(), f.root);
    const auto noShutdown = []() -> asio::awaitable<void> { co_return; };

    // A fresh install makes private folders and leaves only the bundle.
    runHelperCall(io, installer->install(f.shipped, noShutdown));
    EXPECT_EQ(helperListing(f.installed.parent_path()),
              (std::vector<std::string>{"Test Helper.app", "Test Helper.app/Info.plist",
                                        "Test Helper.app/helperd"}));
    struct stat st {};
    ASSERT_EQ(::stat(f.installed.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // A file in the way stays as it was.
    fs::remove_all(f.installed);
    writeHelperFile(f.installed, "in the way");
    EXPECT_THROW(runHelperCall(io, installer->install(f.shipped, noShutdown)), QuillonError);
    EXPECT_EQ(readHelperFile(f.installed), "in the way");

    // An unsafe name fails before anything is touched.
    PanelPaths unsafe = helperTestPaths();
    unsafe.helperAppName = "../escape.app";
    auto unsafeInstaller = PanelHelperInstaller::make(io.get_executor(), unsafe, helperTestPackaging(),
                                                      PanelHelperSignaturePolicy::development(), f.root);
    EXPECT_EQ(validationError(installerTestValidator(), f.shipped), std::nullopt);
    try {
        unsafeInstaller->installedIdentity();
        FAIL();
    } catch (const QuillonError& e) {
        EXPECT_EQ(e, QuillonError::pathOutsideContainer());
    }
}
