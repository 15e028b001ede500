// The settings window over real stores: closing with and without the save question as one scripted table,
// Escape where it belongs to a text or a card, the sidebar, the restore and the report of a failed write.
#include "Kadro2PanelUI/Views/Settings/DraftImportOptionsPage.h"
#include "Kadro2PanelUI/Views/Settings/GeneralPage.h"
#include "Kadro2PanelUI/Views/Settings/OnboardingPage.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLinks.h"
#include "Kadro2PanelUI/Views/Settings/AudioOutputSection.h"
#include "Kadro2PanelUI/Views/Settings/PresetBar.h"
#include "Kadro2PanelUI/Views/Settings/SavePresetSheet.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSidebarRow.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSwitchRow.h"
#include "Kadro2PanelUI/Views/Settings/SettingsToggle.h"
#include "Kadro2PanelUI/tests/DesktopReceiver.h"
#include "Kadro2PanelUI/tests/SettingsWindowFixture.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;

// Turns the words of a scripted row into input on a real window. A word without a branch of its
// own goes to answer() as the title of a button, which is how "Save", "Cancel" and "Don’t Save"
// work.
struct WindowScript : SettingsWindowFixture {
    // A failed ASSERT returns from this function alone, so the calling test still goes on to its
    // next step.
    void run(const std::string& step) {
        if (step == "video") {
            select("AAF Options");
            auto* page = dynamic_cast<DraftImportOptionsPage*>(view->page());
            ASSERT_NE(page, nullptr);
            // The index relies on the page's order of switches: the second one must drive
            // showsVideoTracks, which the tests read back from the draft and the file.
            QTest::mouseClick(page->switches()[1]->toggle(), Qt::LeftButton);
            QCoreApplication::processEvents();
        } else if (step == "escape") {
            escape();
        } else if (step == "done") {
            QTest::mouseClick(view->doneButton(), Qt::LeftButton);
        } else if (step == "restore") {
            select("General");
            auto* page = dynamic_cast<GeneralPage*>(view->page());
            ASSERT_NE(page, nullptr);
            QTest::mouseClick(page->restore(), Qt::LeftButton);
            ASSERT_TRUE(answer(*view, "Restore All Settings"));
        } else if (step == "headphones") {
            select("General");
            auto* page = dynamic_cast<GeneralPage*>(view->page());
            ASSERT_NE(page, nullptr);
            auto* picker = page->audioOutput()->picker();
            // The device list may fill after the page is shown, and index 1 means nothing before
            // its two entries are there.
            ASSERT_TRUE(eventually([&] { return picker->count() == 2; }));
            picker->setCurrentIndex(1);
            // Qt emits activated() for a choice by the user and not for setCurrentIndex(), so the
            // script emits it by hand.
            Q_EMIT picker->activated(1);
        } else {
            ASSERT_TRUE(answer(*view, QString::fromStdString(step))) << step;
        }
        QCoreApplication::processEvents();
    }
    // Reads the disk and not the manager's copy in memory. None stands for "no file", which the
    // table must tell apart from a file that holds false.
    std::optional<ImportSettings> storedFile() const {
        auto text = SettingsFiles::read(support / SettingsManager::importSettingsFile);
        if (!text) return std::nullopt;
        return decode<ImportSettings>(parseJsonText(*text));
    }
};

TEST(SettingsWindow, ClosingAsScripted) {
    struct Case {
        const char* name;
        // With false the value is put into the store before the window opens. With true the store
        // is left untouched, so those rows rely on the default being true.
        bool storedVideoBefore;
        std::vector<std::string> steps;
        bool closes;
        bool asks;
        std::optional<bool> fileVideo; // none: no settings file written
        bool nextWindowVideo;
        // Compared with the whole recorded list, so an empty one also demands that no device was
        // handed over.
        std::vector<std::optional<std::string>> engine;
    };
    const std::string dontSave = "Don’t Save";
    // A restore and a device choice take effect at once, outside the draft. In "restore, a change,
    // Don't Save" the store starts at false, the restore writes true, the switch turns the draft
    // to false and Don’t Save drops just that, so the file and the next window both say true. Two
    // "video" steps bring the draft back to where it began, hence no question.
    const std::vector<Case> cases = {
        {"Escape at once", true, {"escape"}, true, false, std::nullopt, true, {}},
        {"Done without a change", true, {"done"}, true, false, std::nullopt, true, {}},
        {"a change undone, then Escape", true, {"video", "video", "escape"}, true, false, std::nullopt, true, {}},
        {"a change, Escape, Cancel", true, {"video", "escape", "Cancel"}, false, true, std::nullopt, true, {}},
        {"a change, Escape, Don't Save", true, {"video", "escape", dontSave}, true, true, std::nullopt, true, {}},
        {"a change, Escape, Save", true, {"video", "escape", "Save"}, true, true, false, false, {}},
        {"a change, Done", true, {"video", "done"}, true, false, false, false, {}},
        {"restore, a change, Don't Save", false, {"restore", "video", "escape", dontSave}, true, true, true, true, {}},
        {"a device, a change, Don't Save",
         true,
         {"headphones", "video", "escape", dontSave},
         true,
         true,
         std::nullopt,
         true,
         {"sink.phones"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowScript script;
        if (!c.storedVideoBefore) {
            ImportSettings before;
            before.showsVideoTracks = false;
            script.settings->update(before);
            script.settle();
            // Settled first, so that a pending write can't bring the file back. With it removed, a
            // file found at the end was written by the steps, while the store still holds false in
            // memory.
            std::filesystem::remove(script.support / SettingsManager::importSettingsFile);
        }
        script.open();
        EXPECT_TRUE(script.presentation->isPresented());
        bool asked = false;
        for (const auto& step : c.steps) {
            script.run(step);
            // Sampled after each step, because the answer that follows takes the question down
            // again.
            asked = asked || script.view->windowModel().isAskingToSave();
        }
        // The row that stays open has nothing to wait for; settle() below gives an unwanted close
        // time to happen before closed() is read.
        if (c.closes) {
            EXPECT_TRUE(eventually([&] { return script.closed(); }));
        }
        script.settle();
        EXPECT_EQ(script.closed(), c.closes);
        EXPECT_EQ(script.dones, c.closes ? 1 : 0);
        EXPECT_EQ(asked, c.asks);
        EXPECT_EQ(script.presentation->isPresented(), !c.closes);
        const auto file = script.storedFile();
        EXPECT_EQ(file ? std::optional(file->showsVideoTracks) : std::nullopt, c.fileVideo);
        EXPECT_EQ(script.engineUIDs, c.engine);
        if (!c.engine.empty()) {
            EXPECT_EQ(script.settings->outputDevices()->name, "Headphones");
        }
        if (c.closes) {
            // A second window over the same stores must start at the first section again and take
            // its draft from the store, not from the window that closed.
            script.open();
            EXPECT_EQ(script.view->windowModel().section(), SettingsSection::categories);
            EXPECT_EQ(script.model().draft().showsVideoTracks, c.nextWindowVideo);
        } else {
            // The one row that stays open flipped the switch once, from true to false, so a false
            // draft is the change still waiting.
            EXPECT_FALSE(script.model().draft().showsVideoTracks) << "Cancel keeps the change";
        }
    }
}

// The draft is changed first because an unchanged window closes on Escape without a question. From
// then on, an Escape that wrongly reached the window would show up as isAskingToSave() or as a
// close.
TEST(SettingsWindow, EscapeBelongsToATextBeingEditedOrACardOrASheet) {
    WindowScript script;
    script.open();
    script.run("video");

    auto* field = new QLineEdit(script.view->page());
    field->show();
    field->setFocus();
    ASSERT_TRUE(eventually([&] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(script.view->windowModel().isAskingToSave());
    EXPECT_FALSE(script.closed());
    // Gone before the next part, so that the focus no longer sits in a text field. Deleting it by
    // hand also takes it off the page that owns it.
    delete field;

    script.select("General");
    auto* general = dynamic_cast<GeneralPage*>(script.view->page());
    QTest::mouseClick(general->restore(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return overlayIn(*script.view) != nullptr; }));
    script.escape(); // the card's Cancel
    EXPECT_TRUE(eventually([&] { return overlayIn(*script.view) == nullptr; }));
    EXPECT_FALSE(script.view->windowModel().isAskingToSave());
    EXPECT_FALSE(general->isConfirmingRestore());
    EXPECT_FALSE(script.closed());

    script.select("AAF Options");
    // The menu isn't opened by a click here, so it is filled by hand and its action found by text.
    // If the text doesn't match, nothing is triggered and the wait for the sheet fails.
    script.view->presetBar()->rebuildMenu();
    for (QAction* action : script.view->presetBar()->menu()->actions())
        if (action->text() == QString::fromUtf8("Save as Preset…")) action->trigger();
    ASSERT_TRUE(eventually([&] { return script.view->presetBar()->sheet() != nullptr; }));
    // A QPointer turns null when the sheet is destroyed, which the wait further down uses to know
    // that it is gone.
    QPointer<SavePresetSheet> sheet = script.view->presetBar()->sheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QTest::keyClick(sheet->nameField(), Qt::Key_Escape); // Escape in the sheet is the sheet's Cancel
    EXPECT_TRUE(eventually([&] { return !script.view->presetBar()->isSaving(); }));
    EXPECT_FALSE(script.view->windowModel().isAskingToSave());
    EXPECT_FALSE(script.closed());

    EXPECT_TRUE(eventually([&] { return sheet.isNull(); }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(script.view.get()));
    // The change made at the start has outlived the page switches, the card and the sheet, so this
    // Escape has something to ask about. It is sent once the sheet is gone and the settings window
    // is active again.
    script.escape();
    EXPECT_TRUE(script.view->windowModel().isAskingToSave())
        << "and then the window's own again";
}

TEST(SettingsWindow, SidebarSelectsPagesAndTheManualOnlyOpensTheManual) {
    // Collects the https addresses the window opens. It is declared before the script and so
    // outlives the window.
    DesktopReceiver desktop{"https"};
    WindowScript script;
    auto& view = script.open();
    std::vector<QString> texts;
    for (auto* row : view.sidebarRows())
        texts.push_back(row->text());
    EXPECT_EQ(texts, (std::vector<QString>{"Import & Zedizove", "AAF Options", "Shortcuts", "General", "Onboarding",
                                           "Manual", "Report a bug", "Request a feature"}));
    struct Expect {
        const char* row;
        const char* header;
        bool bar;
    };
    for (const Expect& e : std::vector<Expect>{{"Import & Zedizove", "Import & Zedizove defaults", true},
                                               {"AAF Options", "AAF import options", true},
                                               {"Shortcuts", "Shortcuts editor", false},
                                               {"General", "General", false},
                                               {"Onboarding", "Onboarding", false}}) {
        SCOPED_TRACE(e.row);
        script.select(e.row);
        EXPECT_EQ(view.header()->text(), e.header);
        EXPECT_EQ(view.presetBar()->isVisible(), e.bar);
        // Looks at the whole sidebar and not just the chosen row, so a row left highlighted by the
        // previous pass fails too.
        for (auto* row : view.sidebarRows())
            EXPECT_EQ(row->isSelected(), row->text() == e.row) << row->text().toStdString();
    }
    // Onboarding was the loop's last choice and must stay selected: this row opens an address and
    // shows no page.
    script.select("Manual");
    EXPECT_EQ(view.windowModel().section(), SettingsSection::onboarding);
    EXPECT_FALSE(view.sidebarRow("Manual")->isSelected());
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front(), QUrl(SettingsLinks::manualAddress));

    // Neither section has a row in the list above, so the model is asked directly and must keep
    // its section.
    view.windowModel().select(SettingsSection::account);
    view.windowModel().select(SettingsSection::about);
    EXPECT_EQ(view.windowModel().section(), SettingsSection::onboarding) << "never selected";

    script.select("Onboarding");
    QTest::mouseClick(dynamic_cast<OnboardingPage*>(view.page())->replay(), Qt::LeftButton);
    // The page is fetched anew for the second click, so the test holds no pointer from before the
    // first replay.
    QTest::mouseClick(dynamic_cast<OnboardingPage*>(view.page())->replay(), Qt::LeftButton);
    EXPECT_EQ(script.replays, 2);
    EXPECT_FALSE(script.closed());
}

// Done saves straight away, while "Save" is a button of the question that Escape brings up, hence
// the extra step for it.
TEST(SettingsWindow, AFailedWriteIsReportedBeforeDoneOrSaveClose) {
    for (const std::string way : {"done", "Save"}) {
        SCOPED_TRACE(way);
        WindowScript script;
        // A folder where the settings file should be: the rename over it fails, whoever runs the test.
        std::filesystem::create_directories(script.support / SettingsManager::importSettingsFile / "held");
        script.open();
        script.run("video");
        if (way == "Save") script.run("escape");
        script.run(way);
        ASSERT_TRUE(eventually([&] { return script.view->windowModel().saveFailure().has_value(); }));
        auto* overlay = overlayIn(*script.view);
        // The card may appear later than the failure in the model, so the pointer is read again on
        // each try of the wait.
        ASSERT_TRUE(eventually([&] { return (overlay = overlayIn(*script.view)) != nullptr; }));
        EXPECT_EQ(script.dones, 0) << "the report comes first";
        EXPECT_FALSE(script.closed());
        // The close is put off and not dropped: once the report is answered, the window closes and
        // reports done a single time.
        EXPECT_TRUE(answer(*script.view, "OK"));
        EXPECT_TRUE(eventually([&] { return script.closed(); }));
        EXPECT_EQ(script.dones, 1);
    }
}

} // namespace
} // namespace kadro
