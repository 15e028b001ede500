// The diagnostics collector's report, the export's states, and the shipped collector's archive.
#include "Kadro2PanelUI/Core/Errors/PanelError.h"
#include "Kadro2PanelUI/Core/Services/Diagnostics/DiagnosticsCollector.h"
#include "Kadro2PanelUI/Core/Services/Diagnostics/DiagnosticsExportModel.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"
#include "Kadro2PanelUI/Views/Settings/PanelDiagnosticsExportButton.h"

#include "KadroShared/Testing/RequiredTool.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>

namespace fs = std::filesystem;
using kadro::DiagnosticsCollector;
using kadro::DiagnosticsExportModel;
using kadro::testing::ScopedEnvironment;
using kadro::testing::ScratchFolder;
using kadro::PanelError;
using kadro::PanelFailure;
using Error = PanelError;

namespace {

// A fixture collector: its body runs with "$2" the output folder.
fs::path collectorScript(const ScratchFolder& scratch, const std::string& body) {
    // The line written ahead of the body gives the output folder the shell name out. Bodies and
    // expected descriptions can therefore both say "$out"; expanded() does the same substitution
    // on the C++ side.
    const fs::path script = scratch.path() / "collector.sh";
    ScratchFolder::write(script, "out=\"$2\"\n" + body + "\n");
    return script;
}

// One collector run and its outcome. With an archive set, collect() must return that name inside
// the output folder and the remaining fields go unread. With std::nullopt, it must throw an error
// built from kind, code and description.
struct CollectorCase {
    const char* name;
    std::string body;
    std::optional<std::string> archive; // the name of the archive found, or the failure below
    PanelFailure kind = PanelFailure::collectorFailed;
    // The script's exit status. It stays 0 when the script itself succeeded but reported no
    // archive that can be used.
    int code = 0;
    std::string description = "";       // "$out" stands for the output folder
};

std::string expanded(std::string text, const fs::path& out) {
    // Every search starts again at the beginning, so the folder's own path must not contain "$out"
    // or the loop would not end. With the folder /tmp/s/out, "Created: $out/d.txt\n" becomes
    // "Created: /tmp/s/out/d.txt\n".
    for (auto at = text.find("$out"); at != std::string::npos; at = text.find("$out"))
        text.replace(at, 4, out.string());
    return text;
}

TEST(DiagnosticsCollector, ReportsOfFixtureCollectors) {
    // 300000 bytes exceed the usual 64 KiB of a Linux pipe, so a collector that waited for the
    // script's exit before reading would hang. The closing echo ends the long line, which lets
    // "Created:" start a line of its own.
    const std::string bigOutput = "head -c 300000 /dev/zero | tr '\\0' x; echo";
    // Taken together, the rows fix the rule for success: exit status 0, and a first "Created: "
    // line naming an existing file whose extension is exactly ".zip". In the two-line row d.txt
    // comes first, so the valid d.zip after it does not help. On failure the description is the
    // script's output with its line ends kept, or a fixed sentence when it printed nothing. Octal
    // 377 is byte 0xFF, which UTF-8 never allows; it comes back as EF BF BD, the replacement
    // character U+FFFD.
    const CollectorCase cases[] = {
        {"archive named", "touch \"$out/d.zip\"; echo \"Created: $out/d.zip\"", "d.zip"},
        {"named on standard error", "touch \"$out/d.zip\"; echo note; echo \"Created: $out/d.zip\" >&2", "d.zip"},
        {"more output than a pipe holds", bigOutput + "; touch \"$out/d.zip\"; echo \"Created: $out/d.zip\"", "d.zip"},
        {"only the first Created line counts",
         "touch \"$out/d.txt\" \"$out/d.zip\"; echo \"Created: $out/d.txt\"; echo \"Created: $out/d.zip\"", std::nullopt,
         PanelFailure::collectorFailed, 0, "Created: $out/d.txt\nCreated: $out/d.zip\n"},
        {"no such archive", "echo \"Created: $out/gone.zip\"", std::nullopt, PanelFailure::collectorFailed, 0,
         "Created: $out/gone.zip\n"},
        {"carriage return after the name", "touch \"$out/d.zip\"; printf 'Created: %s\\r\\n' \"$out/d.zip\"",
         std::nullopt, PanelFailure::collectorFailed, 0, "Created: $out/d.zip\r\n"},
        {"upper-case extension", "touch \"$out/d.ZIP\"; echo \"Created: $out/d.ZIP\"", std::nullopt,
         PanelFailure::collectorFailed, 0, "Created: $out/d.ZIP\n"},
        {"silent failure", "exit 3", std::nullopt, PanelFailure::collectorFailed, 3, "The diagnostics collector failed."},
        {"failure with a message", "echo 'Disk full.' >&2; exit 5", std::nullopt, PanelFailure::collectorFailed, 5,
         "Disk full.\n"},
        {"archive named but a failing status", "touch \"$out/d.zip\"; echo \"Created: $out/d.zip\"; exit 1",
         std::nullopt, PanelFailure::collectorFailed, 1, "Created: $out/d.zip\n"},
        {"invalid UTF-8 repaired", "printf 'bad \\377 byte\\n'; exit 2", std::nullopt, PanelFailure::collectorFailed, 2,
         "bad \xEF\xBF\xBD byte\n"},
    };
    for (const auto& c : cases) {
        // A new folder for each row, so a d.zip left by an earlier row cannot make a later one
        // pass.
        ScratchFolder scratch;
        const fs::path out = scratch.path() / "out";
        fs::create_directories(out);
        const fs::path script = collectorScript(scratch, c.body);
        if (c.archive) {
            EXPECT_EQ(DiagnosticsCollector::collect(script, out), out / *c.archive) << c.name;
            continue;
        }
        try {
            DiagnosticsCollector::collect(script, out);
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const Error& error) {
            EXPECT_EQ(error, Error(c.kind, c.code, expanded(c.description, out))) << c.name;
        }
    }
}

TEST(DiagnosticsCollector, AMissingCollectorFailsWithCodeOne) {
    ScratchFolder scratch;
    try {
        // An empty optional in place of the script path means that no collector was found. No
        // process supplies a status here, so the code 1 in the expected error comes from collect()
        // itself.
        DiagnosticsCollector::collect(std::nullopt, scratch.path());
        FAIL() << "no failure";
    } catch (const Error& error) {
        EXPECT_EQ(error, Error(PanelFailure::collectorMissing, 1, "The diagnostics collector is missing from this installation."));
    }
}

// Waits until the model's collection has ended (its answer comes through the event loop).
void waitForEnd(const DiagnosticsExportModel& model) {
    // qWaitFor keeps the event loop turning, which a plain sleep would not, so the answer can
    // arrive. After 20 seconds the assertion fails, but a fatal assertion leaves only this helper:
    // the calling test goes on to its next statement.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.exporting(); }, 20000));
}

TEST(DiagnosticsExportModel, ChosenFolderCollectsThenRevealsOrShowsTheFailure) {
    std::vector<fs::path> revealed;
    std::vector<fs::path> asked;
    std::string failWith;
    // The model gets two functions, one that collects into a folder and returns the archive, and
    // one that reveals it. The collecting one runs away from the test's thread, so the test reads
    // asked and changes failWith only while no export is running.
    DiagnosticsExportModel model(
        [&](const fs::path& folder) -> fs::path {
            asked.push_back(folder);
            if (!failWith.empty()) throw Error::collectorFailed(4, failWith);
            return folder / "d.zip";
        },
        [&](const fs::path& archive) { revealed.push_back(archive); });
    int changes = 0;
    model.observe([&] { ++changes; });

    // No folder means no export: the state stays idle and observers are not notified, hence the
    // count of 0.
    model.start(std::nullopt); // cancelled chooser
    EXPECT_FALSE(model.exporting());
    EXPECT_EQ(changes, 0);

    model.start(fs::path("/exports"));
    // The busy state is set within start() itself, before any event is processed, so a second
    // click cannot slip in between.
    EXPECT_TRUE(model.exporting());
    EXPECT_FALSE(model.canExport());
    model.start(fs::path("/again")); // the button is disabled meanwhile
    waitForEnd(model);
    // Only the first folder was collected into; the start with "/again" was dropped, not queued
    // for later.
    EXPECT_EQ(asked, std::vector<fs::path>{"/exports"});
    EXPECT_EQ(revealed, std::vector<fs::path>{"/exports/d.zip"});
    EXPECT_EQ(model.errorMessage(), std::nullopt);

    // Set between two exports, this makes the next collection throw. The message then stays in the
    // model until dismissError(), and the count of revealed archives remains 1 because a failed
    // export reveals nothing.
    failWith = "No space left.";
    model.start(fs::path("/exports"));
    waitForEnd(model);
    EXPECT_EQ(model.errorMessage(), "No space left.");
    EXPECT_EQ(revealed.size(), 1u);
    model.dismissError();
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    EXPECT_TRUE(model.canExport());
}

// The model goes while its collector runs: the archive is still shown, the model's part is dropped.
TEST(DiagnosticsExportModel, AnArchiveIsStillRevealedAfterTheButtonHasGoneMidExport) {
    // The closures hold these through shared pointers captured by value. They run on after the
    // model is destroyed, so nothing they use may belong to it.
    auto revealed = std::make_shared<std::vector<fs::path>>();
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto model = std::make_unique<DiagnosticsExportModel>(
        [started, release](const fs::path& folder) {
            *started = true;
            while (!*release) QThread::msleep(5);
            return folder / "late.zip";
        },
        [revealed](const fs::path& archive) { revealed->push_back(archive); });
    model->start(fs::path("/exports"));
    // Waiting for the collector to be running makes sure the model is destroyed in the middle of
    // an export and not before the work began.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started->load(); }, 20000));
    // The collector is still looping at this point and is released only afterwards. Destroying the
    // model must therefore not wait for it, or the test would hang here.
    model.reset();
    *release = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !revealed->empty(); }, 20000));
    EXPECT_EQ(*revealed, std::vector<fs::path>{"/exports/late.zip"});
}

// The error card over the button's window, when one is up.
kadro::KadroDialogOverlay* shownCard(QWidget& window) {
    // Searches children at every depth. An overlay that still exists but is hidden does not count,
    // so a closed card is reported as gone even before it is deleted.
    for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* overlay = dynamic_cast<kadro::KadroDialogOverlay*>(child); overlay && overlay->isVisible()) return overlay;
    return nullptr;
}

TEST(PanelDiagnosticsExportButton, DisabledWithASpinnerWhileBusyThenTheErrorCardUntilOK) {
    // The collector holds this by reference, so the test must see the export end before it
    // returns.
    std::atomic<bool> release = false;
    auto model = std::make_shared<DiagnosticsExportModel>(
        [&](const fs::path&) -> fs::path {
            while (!release) QThread::msleep(5);
            throw Error::collectorFailed(7, "Disk full.");
        },
        [](const fs::path&) {});
    QWidget window;
    window.resize(400, 300);
    auto* view = new kadro::PanelDiagnosticsExportButton(model, &window);
    int chooserCalls = 0;
    std::optional<fs::path> chosen;
    // Stands in for the folder dialog, which would otherwise wait for a user. It reads chosen by
    // reference: empty at first, which acts as a cancelled dialog, and a folder once the test
    // assigns one.
    view->setFolderChooser([&](QWidget*) { ++chooserCalls; return chosen; });
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->button()->text(), "Export Debug Logs…");
    EXPECT_FALSE(view->isSpinning());

    view->button()->click(); // cancelled
    QCoreApplication::processEvents();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_FALSE(model->exporting());

    chosen = fs::path("/exports");
    view->button()->click();
    // Lets the view catch up with the model before its button and spinner are examined; the
    // collector cannot finish meanwhile because release is still false.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->button()->isEnabled());
    EXPECT_TRUE(view->isSpinning());

    release = true;
    waitForEnd(*model);
    // The first pass can post further events, so a second one runs before the card is looked for.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->button()->isEnabled());
    EXPECT_FALSE(view->isSpinning());
    // Fatal, because the Return key below needs a card to answer it.
    ASSERT_TRUE(shownCard(window));

    // The key goes to the window, not to the card, and still has to reach the card's button.
    // Pressing it clears the model's message as well as closing the card.
    QTest::keyClick(&window, Qt::Key_Return); // "OK"
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_FALSE(shownCard(window));
}

TEST(DiagnosticsCollector, TheShippedCollectorZipsLogsAndSettingsButNoSessionTokenOrKey) {
    KADRO_REQUIRE_TOOLS("/usr/bin/bsdtar", "/usr/bin/python3");
    ScratchFolder scratch;
    const fs::path data = scratch.path() / "data";
    const fs::path product = data / "com.kadro.Kadro2";
    // The tree holds two kinds of files: logs and JSON settings, which must reach the archive, and
    // three files containing "secret", which must stay out of it.
    ScratchFolder::write(product / "Logs" / "kadro.log", "2026-01-01T00:00:00Z info [general] started\n");
    ScratchFolder::write(product / "Logs" / "kadro.log.1", "older\n");
    ScratchFolder::write(product / "importSettings-v2.json", "{}");
    ScratchFolder::write(product / "Panel" / "panelTemplate-v1.json", "{}");
    ScratchFolder::write(product / "accessToken", "secret");
    ScratchFolder::write(product / "signing.key", "secret");
    ScratchFolder::write(data / "Norvi" / "PanelSession" / "norvi-panel-session", "secret");
    // The space in the name checks that the path survives being passed to the collector and its
    // tools.
    const fs::path out = scratch.path() / "chosen folder";
    fs::create_directories(out);
    // Has to be in place before collect() so that the collector reads the scratch tree and not the
    // data of the user running the tests.
    ScopedEnvironment dataHome("XDG_DATA_HOME", data.c_str());

    const fs::path archive = DiagnosticsCollector::collect(out);
    EXPECT_EQ(archive.parent_path(), out);
    EXPECT_EQ(archive.extension(), ".zip");

    // Prints one entry per line without its top folder, so "x/Logs/kadro.log" becomes
    // "Logs/kadro.log" and the expectations need not know that folder's name. The single quotes
    // keep the space in the archive's path from splitting the argument.
    const std::string list = "/usr/bin/python3 -c 'import sys, zipfile; print(\"\\n\".join("
                             "n.split(\"/\", 1)[1] for n in zipfile.ZipFile(sys.argv[1]).namelist()))' '" +
                             archive.string() + "'";
    std::string names;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(list.c_str(), "r"), ::pclose);
    ASSERT_TRUE(pipe);
    // A line longer than the buffer arrives in several pieces, which appending joins again.
    for (char buffer[4096]; std::fgets(buffer, sizeof buffer, pipe.get());) names += buffer;
    // The newline at the end of each name matters: without it "Logs/kadro.log" would also be found
    // inside "Logs/kadro.log.1".
    for (const char* wanted : {"Logs/kadro.log\n", "Logs/kadro.log.1\n", "Settings/importSettings-v2.json\n",
                               "Settings/Panel/panelTemplate-v1.json\n", "versions.txt\n", "os-release\n"})
        EXPECT_NE(names.find(wanted), std::string::npos) << wanted << " in\n" << names;
    // Case-sensitive fragments, one for each secret file: "session" for norvi-panel-session,
    // "Token" for accessToken and "key" for signing.key. The wanted names above guard against an
    // empty list passing this check.
    for (const char* unwanted : {"session", "Token", "key"})
        EXPECT_EQ(names.find(unwanted), std::string::npos) << unwanted << " in\n" << names;
}

TEST(DiagnosticsCollector, TheShippedCollectorRefusesAFolderItCannotWriteInto) {
    try {
        // With no script given, the shipped collector runs. Its exit status 3 and its message,
        // newline included, must come through unchanged.
        DiagnosticsCollector::collect("/nonexistent/folder");
        FAIL() << "no failure";
    } catch (const Error& error) {
        EXPECT_EQ(error.kind(), PanelFailure::collectorFailed);
        EXPECT_EQ(error.code(), 3);
        EXPECT_EQ(error.description(), "Cannot write into the folder \"/nonexistent/folder\".\n");
    }
}

} // namespace
