// The preset bar over the settings model and the real settings store: its menu, the save-as-preset
// sheet, settings files written and read through scripted file panels, and both failure dialogs.
#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Views/Settings/PresetBar.h"
#include "Kadro2PanelUI/Views/Settings/SavePresetSheet.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFileTransfer.h"
#include "Kadro2PanelUI/tests/SettingsWindowFixture.h"

#include "KadroShared/Core/Managers/SettingsPresetFile.h"
#include "KadroShared/Testing/LogCapture.h"

#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include <fstream>

namespace kadro {
namespace {

using namespace kadro::testing;

// Puts a preset bar in a shown window and works it as a user would, by triggering menu entries,
// typing in the sheet and answering dialogs. Choices go from the bar to the settings model, and
// the tests check both ends: the titles and menus of the bar, and the draft, presets and active
// name of the model. File panels are replaced by the fixture's exportChoice and importChoice,
// which must be set before the entry is chosen. Sheets and overlays come and go through the event
// loop, so they are waited for with eventually.
struct Bar : SettingsWindowFixture {
    std::shared_ptr<SettingsPanelModel> model = makeModel();
    QWidget window;
    // Owned by the window, its Qt parent, which deletes it.
    PresetBar* bar;

    Bar() {
        bar = new PresetBar(model, services().fileChooser, &window);
        window.resize(660, 300);
        bar->resize(660, 44);
        window.show();
    }
    // Flattens a menu into texts that compare in one go: a separator becomes a dash and a checked
    // entry gets a tick.
    std::vector<QString> entries(QMenu* menu) const {
        std::vector<QString> out;
        for (QAction* a : menu->actions())
            out.push_back(a->isSeparator() ? "—" : a->text() + (a->isChecked() ? " ✓" : ""));
        return out;
    }
    // Rebuilds first, so the entries reflect the presets of this moment and not those of the last
    // opening.
    std::vector<QString> menu() {
        bar->rebuildMenu();
        return entries(bar->menu());
    }
    // Triggers the first top-level entry with this text; entries of a submenu are not searched.
    // Returning at once matters, since the action may change the menu being walked.
    void choose(const QString& text) {
        bar->rebuildMenu();
        for (QAction* a : bar->menu()->actions())
            if (a->text() == text) return a->trigger();
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
    // Goes through the real sheet and confirms with Return. A failed ASSERT leaves just this
    // helper, and the calling test carries on.
    void saveAs(const QString& name) {
        choose(QString::fromUtf8("Save as Preset…"));
        ASSERT_TRUE(eventually([&] { return bar->sheet() != nullptr; }));
        bar->sheet()->nameField()->setText(name);
        QTest::keyClick(bar->sheet()->nameField(), Qt::Key_Return);
        ASSERT_TRUE(eventually([&] { return bar->sheet() == nullptr; }));
    }
    // Gives the button time to catch up with the model. The outcome of the wait is ignored, so on
    // a timeout the comparison in the test shows the stale text.
    QString title() {
        eventually([&] { return bar->menuButton()->text().trimmed() == QString::fromStdString(model->presetButtonTitle()); });
        return bar->menuButton()->text().trimmed();
    }
};

// Follows presets from none to two and back to one. The load and delete entries exist only while
// there are presets, and a draft that differs from the active preset puts an asterisk on the
// title.
TEST(PresetBar, MenuFollowsThePresets) {
    Bar f;
    EXPECT_EQ(f.menu(), (std::vector<QString>{QString::fromUtf8("Save as Preset…"), "—",
                                             QString::fromUtf8("Export to File…"), QString::fromUtf8("Import from File…")}));
    EXPECT_EQ(f.title(), "Presets");
    f.saveAs("Dialogue");
    f.saveAs("Music");
    EXPECT_EQ(f.menu(), (std::vector<QString>{"Load preset", "Dialogue", "Music ✓", QString::fromUtf8("Save as Preset…"),
                                             "Delete Preset", "—", QString::fromUtf8("Export to File…"),
                                             QString::fromUtf8("Import from File…")}));
    // The delete entry is recognised by having a submenu, not by its text.
    QMenu* deleting = nullptr;
    for (QAction* a : f.bar->menu()->actions())
        if (a->menu()) deleting = a->menu();
    ASSERT_NE(deleting, nullptr);
    EXPECT_EQ(f.entries(deleting), (std::vector<QString>{"Dialogue", "Music"}));

    ImportSettings edited = f.model->draft();
    edited.createsBackup = !edited.createsBackup;
    f.model->setDraft(edited);
    EXPECT_EQ(f.title(), "Music *");
    f.choose("Dialogue");
    EXPECT_EQ(f.title(), "Dialogue");

    // Loading "Dialogue" replaced the draft, so the edit is put back before saving under the
    // existing name. The count stays at 2 and the second preset now holds the edited value.
    f.model->setDraft(edited);
    f.saveAs("Music"); // replaces, and is in force
    EXPECT_EQ(f.model->presets().size(), 2u);
    EXPECT_EQ(f.model->activePresetName(), "Music");
    EXPECT_EQ(f.model->presets()[1].settings.createsBackup, edited.createsBackup);

    // Deleting the preset in force leaves no active name, so the title falls back to "Presets".
    for (QAction* a : f.bar->menu()->actions())
        if (a->menu())
            for (QAction* d : a->menu()->actions())
                if (d->text() == "Music") d->trigger();
    EXPECT_EQ(f.model->activePresetName(), std::nullopt);
    EXPECT_EQ(f.title(), "Presets");
}

// Blanks alone do not make a name: the button stays disabled and Return saves nothing either.
// Fifty typed characters are cut to forty, and cancelling after a valid name still stores no
// preset.
TEST(PresetBar, TheSheetCutsLongNamesAndRefusesBlankOnes) {
    Bar f;
    f.choose(QString::fromUtf8("Save as Preset…"));
    ASSERT_TRUE(eventually([&] { return f.bar->sheet() != nullptr; }));
    SavePresetSheet* sheet = f.bar->sheet();
    EXPECT_TRUE(eventually([&] { return sheet->nameField()->hasFocus(); }));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    QTest::keyClicks(sheet->nameField(), "   ");
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(f.model->presets().empty());
    sheet->nameField()->clear();
    // Typed key by key, so the limit is met the way a user meets it.
    QTest::keyClicks(sheet->nameField(), QString(50, 'n'));
    EXPECT_EQ(sheet->nameField()->text(), QString(40, 'n'));
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(eventually([&] { return f.bar->sheet() == nullptr; }));
    EXPECT_TRUE(f.model->presets().empty());
}

// Export takes the draft as it stands, committed or not, and import puts a file's settings into
// the draft. A file that cannot be used leaves the draft alone.
TEST(PresetBar, ExportWritesTheDraftAndImportReadsFilesBack) {
    Bar f;
    ImportSettings edited = f.model->draft();
    edited.chainsToNextMinute = false;
    f.model->setDraft(edited); // not committed
    struct Case {
        const char* chosen;
        const char* written;
    };
    // A name that does not end in .kadro gets the extension appended, not swapped: "settings.json"
    // becomes "settings.json.kadro", while "mine.kadro" stays.
    for (const Case& c : std::vector<Case>{{"settings.json", "settings.json.kadro"}, {"mine.kadro", "mine.kadro"}}) {
        f.exportChoice = f.home / c.chosen;
        f.choose(QString::fromUtf8("Export to File…"));
        const auto bytes = SettingsFileTransfer::read(f.home / c.written);
        ASSERT_TRUE(bytes) << c.written;
        const auto decoded = SettingsPresetFile::decoded(*bytes);
        ASSERT_TRUE(decoded);
        EXPECT_FALSE(decoded->chainsToNextMinute) << "the uncommitted draft";
        // Byte equality also proves that the file holds the encoding and nothing around it.
        EXPECT_EQ(*bytes, SettingsPresetFile::encoded(edited));
    }
    EXPECT_FALSE(std::filesystem::exists(f.home / "settings.json"));
    // No choice stands for a cancelled file panel.
    f.exportChoice.reset();
    f.choose(QString::fromUtf8("Export to File…")); // cancelled: nothing

    f.saveAs("Kept");
    ASSERT_EQ(f.model->activePresetName(), "Kept");
    // A settings file of the first version.
    ScratchFolder::write(f.home / "old.kadro", R"({"createBackup": true, "showVideoTracks": false, "trackRenameOption": "renameAll"})");
    // The old file names only three settings and still loads. Its values belong to no preset, so
    // the active name "Kept" is dropped.
    f.importChoice = f.home / "old.kadro";
    f.choose(QString::fromUtf8("Import from File…"));
    EXPECT_FALSE(f.bar->isShowingImportFailure());
    EXPECT_EQ(f.model->activePresetName(), std::nullopt);
    EXPECT_FALSE(f.model->draft().showsVideoTracks);

    const ImportSettings before = f.model->draft();
    // Two ways to fail with the same dialog: a file that exists but holds no settings, and one
    // that was never written.
    for (const char* other : {"notes.txt", "missing.kadro"}) {
        SCOPED_TRACE(other);
        if (std::string(other) == "notes.txt") ScratchFolder::write(f.home / other, "plain text");
        f.importChoice = f.home / other;
        f.choose(QString::fromUtf8("Import from File…"));
        EXPECT_TRUE(f.bar->isShowingImportFailure());
        // The dialog is dismissed before the next round, so that round cannot pass on the failure
        // of this one.
        ASSERT_TRUE(answer(f.window, "OK"));
        EXPECT_TRUE(eventually([&] { return overlayIn(f.window) == nullptr; }));
        EXPECT_EQ(f.model->draft(), before);
    }
}

// The parent folder does not exist and is not created for the export, so writing fails. The user
// gets a dialog and the log one line.
TEST(PresetBar, AnExportThatCannotBeWrittenIsShownAndLogged) {
    Bar f;
    LogCapture log;
    f.exportChoice = f.home / "no such folder" / "out.kadro";
    f.choose(QString::fromUtf8("Export to File…"));
    EXPECT_TRUE(f.bar->isShowingExportFailure());
    ASSERT_TRUE(eventually([&] { return overlayIn(f.window) != nullptr; }));
    const auto lines = log.messages(SettingsFileTransfer::exportFailureLog);
    ASSERT_EQ(lines.size(), 1u);
    // The full path followed by a colon must be in the line, so the log tells which file failed;
    // the reason after it is left open.
    EXPECT_NE(lines[0].find((f.home / "no such folder" / "out.kadro").string() + ": "), std::string::npos);
    EXPECT_TRUE(answer(f.window, "OK"));
    EXPECT_TRUE(eventually([&] { return !f.bar->isShowingExportFailure(); }));
}

} // namespace
} // namespace kadro
