// The log archive made by the real tool and read back with Python's zipfile.
#include "Kadro2PanelUI/Core/Services/Diagnostics/LogArchiveExport.h"

#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Core/Async/HelperProcessError.h"
#include "KadroShared/Testing/RequiredTool.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sys/stat.h>

using kadro::LogArchiveExport;
using kadro::testing::ScratchFolder;
namespace fs = std::filesystem;

namespace {

// Each entry of the archive: name, Unix file type bits and the stored bytes.
constexpr const char* logArchiveListing = R"(
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(json.dumps([[i.filename, (i.external_attr >> 16) & 0o170000, z.read(i).decode()] for i in z.infolist()]))
)";

// Octal file type bits as the listing script prints them: it masks with 0o170000, so permissions
// never reach a comparison. The directory value 0040000 is 16384 in decimal, the form the first
// test needs because JSON has no octal numbers.
constexpr unsigned logArchiveDirectoryBits = 0040000, logArchiveFileBits = 0100000,
                   logArchiveLinkBits = 0120000;

// Each test fills `logs`, exports it with exportTo() and reads the result back through entries(),
// so the archive is judged by a second program and not by the exporter itself. topLevel() then
// shows whether anything was left beside the destination.
class LogArchiveExportTest : public ::testing::Test {
protected:
    // Both programs are started by absolute path: the archiver by default in exportTo(), python3
    // in entries().
    void SetUp() override { KADRO_REQUIRE_TOOLS(LogArchiveExport::archiverPath, "/usr/bin/python3"); }

    // Blocks on the test loop until the export ends; a failed export surfaces here as an
    // exception, which the refusal and failure tests catch. The archiver can be replaced to
    // provoke a failing or absent tool.
    void exportTo(const fs::path& destination, const fs::path& archiver = LogArchiveExport::archiverPath) {
        loop.await(LogArchiveExport::exportArchive(logs, destination, archiver));
    }

    // Returns one [name, type bits, contents] array per entry, in the archive's own order.
    // Contents are decoded as UTF-8 by the script, so a log with other bytes would make the script
    // fail.
    nlohmann::json entries(const fs::path& archive) {
        kadro::HelperProcess python("/usr/bin/python3", {"-c", logArchiveListing, archive.string()}, {});
        const auto outcome = loop.await(python.run(std::chrono::seconds(60)));
        // Any outcome other than a normal exit makes std::get throw, which fails the test.
        const auto& exited = std::get<kadro::HelperProcess::Exited>(outcome);
        // This is EXPECT because ASSERT cannot be used in a function that returns a value. After a
        // nonzero exit the parse below still runs and throws if the output is not JSON.
        EXPECT_EQ(exited.status, 0) << exited.stderr;
        return nlohmann::json::parse(exited.stdout);
    }

    // Everything in the scratch folder's top level, by name.
    std::vector<std::string> topLevel() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename());
        // Directory iteration has no defined order, so the names are sorted to compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    kadro::testing::TestLoop loop;
    ScratchFolder folder;
    // Built from `folder`, so it must stay declared after it. This is only a path: the tests
    // create the directory by writing into it, or leave that to the export.
    fs::path logs = folder / "Support/Logs";
};

} // namespace

// The log folder does not exist beforehand, so the export has to create it. The archive then holds
// a single entry for the folder: a name ending in a slash, the directory bits and no bytes.
TEST_F(LogArchiveExportTest, AMissingLogFolderIsMadeAndArchivedAlone) {
    exportTo(folder / "logs.zip");
    EXPECT_TRUE(fs::is_directory(logs));
    EXPECT_EQ(entries(folder / "logs.zip"), nlohmann::json::parse(R"([["Logs/", 16384, ""]])"));
}

TEST_F(LogArchiveExportTest, TheFolderSitsOnTopWithItsFilesAndLinksStoredAsLinks) {
    ScratchFolder::write(logs / "kadro.log", "second run\n");
    ScratchFolder::write(logs / "kadro.log.1", "first run\n");
    // The target is relative, and a link stored as a link has that target text as its bytes. Had
    // the export followed it, the entry would hold "second run\n" and the regular file bits.
    fs::create_symlink("kadro.log", logs / "latest");
    // This covers the overload that takes a sink instead of a path. The listing below expects
    // kadro.log unchanged, so neither building the sink nor exporting from it may add a line or a
    // file.
    const kadro::LogFileSink sink(logs);
    loop.await(LogArchiveExport::exportArchive(sink, folder / "logs.zip"));

    auto listed = entries(folder / "logs.zip");
    // Sorting orders the entries by name, so the order inside the archive is not part of this
    // check.
    std::sort(listed.begin(), listed.end());
    // The three-element inner lists become JSON arrays. If every inner list were a pair starting
    // with a string, nlohmann::json would build an object instead.
    EXPECT_EQ(listed, (nlohmann::json{{"Logs/", logArchiveDirectoryBits, ""},
                                      {"Logs/kadro.log", logArchiveFileBits, "second run\n"},
                                      {"Logs/kadro.log.1", logArchiveFileBits, "first run\n"},
                                      {"Logs/latest", logArchiveLinkBits, "kadro.log"}}));
    EXPECT_EQ(topLevel(), (std::vector<std::string>{"Support", "logs.zip"})) << "no temporary file left";
}

TEST_F(LogArchiveExportTest, ASecondExportReplacesTheFirstAndALinkIsReplacedNotFollowed) {
    ScratchFolder::write(logs / "kadro.log", "one\n");
    exportTo(folder / "logs.zip");
    ScratchFolder::write(logs / "kadro.log", "two\n");
    exportTo(folder / "logs.zip");
    // Index 1 relies on the folder's own entry coming first. A single log file then gives two
    // entries, which is also the count expected of linked.zip below.
    EXPECT_EQ(entries(folder / "logs.zip")[1],
              (nlohmann::json{"Logs/kadro.log", logArchiveFileBits, "two\n"}));

    ScratchFolder::write(folder / "elsewhere.txt", "keep me");
    // The link points at a file outside the log folder, so writing through it would destroy "keep
    // me". The export must put a regular file in the link's place.
    fs::create_symlink(folder / "elsewhere.txt", folder / "linked.zip");
    exportTo(folder / "linked.zip");
    EXPECT_FALSE(fs::is_symlink(folder / "linked.zip"));
    EXPECT_EQ(entries(folder / "linked.zip").size(), 2u);
    EXPECT_EQ(ScratchFolder::contents(folder / "elsewhere.txt"), "keep me");
}

TEST_F(LogArchiveExportTest, AFolderOrADestinationInsideTheLogFolderIsRefusedAndLeftAlone) {
    using Case = kadro::PanelFailure;
    ScratchFolder::write(logs / "kadro.log", "line\n");
    // Writing a file below taken.zip makes taken.zip itself a directory, so it cannot serve as the
    // destination.
    ScratchFolder::write(folder / "taken.zip/inside.txt", "mine");
    fs::create_symlink(logs, folder / "logs-link");
    // The spellings matter: a trailing slash must not hide the directory, `sub` does not exist yet
    // still counts as inside the log folder, and logs-link only leads there once the link is
    // resolved.
    const std::vector<std::pair<fs::path, Case>> refused = {
        {folder / "taken.zip", Case::destinationNotAFile},
        {folder / "taken.zip/", Case::destinationNotAFile},
        {logs / "logs.zip", Case::destinationInsideLogFolder},
        {logs / "sub/logs.zip", Case::destinationInsideLogFolder},
        {folder / "logs-link/logs.zip", Case::destinationInsideLogFolder},
    };
    for (const auto& [destination, expected] : refused) {
        try {
            exportTo(destination);
            // The failure is recorded without leaving the loop, so the remaining destinations are
            // still tried.
            ADD_FAILURE() << destination << " was accepted";
        } catch (const kadro::PanelError& error) {
            EXPECT_EQ(error.kind(), expected) << destination;
            // The message must contain the destination exactly as the caller spelled it, not a
            // resolved form.
            EXPECT_NE(std::string(error.what()).find(destination.string()), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(ScratchFolder::contents(folder / "taken.zip/inside.txt"), "mine");
    EXPECT_EQ(topLevel(), (std::vector<std::string>{"Support", "logs-link", "taken.zip"}));
    std::vector<fs::path> inLogs;
    // The walk is recursive so that a `sub` directory created before the refusal would show up as
    // an extra path.
    for (const auto& entry : fs::recursive_directory_iterator(logs))
        inLogs.push_back(entry.path());
    EXPECT_EQ(inLogs, std::vector<fs::path>{logs / "kadro.log"});
}

TEST_F(LogArchiveExportTest, AFailingToolReportsItsStatusAndMessageAndKeepsTheOldArchive) {
    ScratchFolder::write(folder / "logs.zip", "old archive");
    const auto tool = folder / "failing-archiver";
    // The shell's printf turns \377 into the byte 0xFF, which is never valid in UTF-8. The
    // expected message therefore has U+FFFD in its place, and the status is the script's exit code
    // 3.
    ScratchFolder::write(tool, "#!/bin/sh\nprintf 'cannot write \\377 here' >&2\nexit 3\n");
    ::chmod(tool.c_str(), 0755);
    try {
        exportTo(folder / "logs.zip", tool);
        ADD_FAILURE() << "the export succeeded";
    } catch (const kadro::PanelError& error) {
        EXPECT_EQ(error, kadro::PanelError::archiverFailed(3, "cannot write \uFFFD here"));
    }
    // A tool that cannot be started raises HelperProcessError, whereas one that runs and fails
    // raises PanelError. Callers have to handle both.
    EXPECT_THROW(exportTo(folder / "logs.zip", folder / "no-such-tool"), kadro::HelperProcessError);
    // Checked after both failures: the old archive keeps its contents, and the listing below shows
    // no partial file beside it.
    EXPECT_EQ(ScratchFolder::contents(folder / "logs.zip"), "old archive");
    EXPECT_EQ(topLevel(), (std::vector<std::string>{"Support", "failing-archiver", "logs.zip"}));
}

// Unlike a missing log folder, a missing destination folder is not created. The error arrives as
// the standard filesystem_error, not as a PanelError.
TEST_F(LogArchiveExportTest, AMissingDestinationFolderFailsAsTheFileSystemReportsIt) {
    EXPECT_THROW(exportTo(folder / "absent/logs.zip"), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(folder / "absent"));
}
