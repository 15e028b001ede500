// The settings pages and their building blocks: rows and their width in a pane, the sections, the
// import options over the draft, the preview output, the general page, the shortcuts and the links.
#include "Kadro2PanelUI/Platform/KeySigns.h"
#include "Kadro2PanelUI/Views/Settings/AudioOutputSection.h"
#include "Kadro2PanelUI/Views/Settings/DraftImportOptionsPage.h"
#include "Kadro2PanelUI/Views/Settings/GeneralPage.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFootnote.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFormSection.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLinks.h"
#include "Kadro2PanelUI/Views/Settings/SettingsRow.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSection.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSwitchRow.h"
#include "Kadro2PanelUI/Views/Settings/SettingsToggle.h"
#include "Kadro2PanelUI/Views/Settings/ShortcutKeyCap.h"
#include "Kadro2PanelUI/Views/Settings/ShortcutKeys.h"
#include "Kadro2PanelUI/Views/Settings/ShortcutsPage.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerShortcut.h"
#include "Kadro2PanelUI/tests/DesktopReceiver.h"
#include "Kadro2PanelUI/tests/SettingsWindowFixture.h"

#include "KadroShared/Testing/LogCapture.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;
using Badges = ShortcutKeys::Badges;

// The content width is the pane's width less 60: 500 gives 440. 50 would give a negative width and
// is held at 0, and a pane without a width yet gives none. The shown row below loses the same 60.
TEST(SettingsRows, WidthFollowsThePaneAndRowsStartAtTheLeadingEdge) {
    EXPECT_EQ(SettingsPaneItem::contentWidth(500), 440);
    EXPECT_EQ(SettingsPaneItem::contentWidth(50), 0);
    EXPECT_EQ(SettingsPaneItem::contentWidth(std::nullopt), std::nullopt);

    // Row and footnote are made with new and handed to the section, so the test keeps bare
    // pointers and deletes neither. The pane lives on the stack until the end of the test, so the
    // pointers stay good for the checks.
    SettingsPane pane;
    auto* row = new SettingsRow("Title", QString("A long subtitle that wraps onto several lines rather than being "
                                                 "cut off at the end of the row, as a subtitle should."),
                                new QLabel("control"));
    auto* note = new SettingsFootnote("Note", QString("Saved"));
    pane.addSection(new SettingsFormSection(QString("Group"))).addRow(row).setFootnote(note);
    // The window gets room for the scroll bar on top of the 500. The checks still compare with
    // paneWidth() and not with 500, as the bar's width differs between styles.
    pane.resize(500 + pane.verticalScrollBar()->sizeHint().width(), 600);
    pane.show();
    // The layout settles through events after show(), so the width is polled. It is an assertion
    // because the footnote's width below is read once, without waiting.
    ASSERT_TRUE(eventually([&] { return row->width() == pane.paneWidth() - 60; }));
    EXPECT_EQ(note->width(), pane.paneWidth() - 60);
    EXPECT_TRUE(row->subtitleLabel()->wordWrap());
    EXPECT_NE(note->confirmationLine(), nullptr);

    // Without a subtitle there is no label at all, not an empty one. No pane limits this row, so
    // its maximum stays at Qt's own default.
    SettingsRow alone("Title", std::nullopt, new QLabel("x"));
    EXPECT_EQ(alone.subtitleLabel(), nullptr);
    EXPECT_EQ(alone.maximumWidth(), QWIDGETSIZE_MAX) << "outside a pane: the natural width";
    EXPECT_EQ(SettingsFootnote("Only text").confirmationLine(), nullptr);
}

// The switch does not keep its own state: a click reports the wanted value through the callback,
// and the shown value changes when the owner calls setOn. An owner that ignores the callback
// leaves the switch where it was.
TEST(SettingsRows, ASwitchRowShowsWhatItIsGiven) {
    std::vector<bool> changes;
    SettingsSwitchRow row("Include video", std::nullopt, false, true, [&](bool on) { changes.push_back(on); });
    row.show();
    EXPECT_EQ(row.toolTip(), "");
    QTest::mouseClick(row.toggle(), Qt::LeftButton);
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_FALSE(row.toggle()->isOn()) << "until the owner passes it back";
    row.setOn(true);
    EXPECT_TRUE(row.toggle()->isOn());

    // The third argument is the value and the fourth tells whether the row is enabled. This row
    // writes to the same list as the first, so a size still at 1 shows that the click on a
    // disabled switch reported nothing.
    SettingsSwitchRow disabled("Backup", QString("hint"), true, false, [&](bool on) { changes.push_back(on); });
    disabled.show();
    QTest::mouseClick(disabled.toggle(), Qt::LeftButton);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_TRUE(disabled.toggle()->isOn());
    EXPECT_EQ(disabled.toolTip(), "hint");
}

// Decoding is exact, letter case included, so "Shortcuts" is no section while "shortcuts" is.
TEST(SettingsSections, RawValuesOrderAndLabels) {
    EXPECT_EQ(SettingsSections::decoded("shortcuts"), SettingsSection::shortcuts);
    EXPECT_EQ(SettingsSections::decoded("Shortcuts"), std::nullopt);
    EXPECT_EQ(SettingsSections::all().front(), SettingsSection::categories);
    EXPECT_EQ(SettingsSections::all().back(), SettingsSection::about);
    // The round trip over all() catches a section that is listed but whose raw value does not
    // decode back to it.
    for (SettingsSection s : SettingsSections::all())
        EXPECT_EQ(SettingsSections::decoded(SettingsSections::rawValue(s)), s);
    EXPECT_EQ(SettingsSections::label(SettingsSection::importOptions), "AAF Options");
    EXPECT_EQ(SettingsSections::symbol(SettingsSection::onboarding), "sparkles.rectangle.stack");
}

// A " / " separates alternatives, and each alternative is a list of badges. Leading modifier signs
// get a badge each and the rest stays one badge: "⇧← / ⇧Tab" gives {⇧, ←} and {⇧, Tab}. A sign
// that follows a letter is not split off, so "A⇧" stays whole, and the empty text gives one
// alternative without badges.
TEST(ShortcutKeys, BadgesOfKeyTexts) {
    struct Case {
        const char* keys;
        std::vector<Badges> badges;
    };
    for (const Case& c : std::vector<Case>{
             {"Space", {{"Space"}}},
             {"⇧⌘S", {{"⇧", "⌘", "S"}}},
             {"⇧← / ⇧Tab", {{"⇧", "←"}, {"⇧", "Tab"}}},
             {"⌥⌃↑", {{"⌥", "⌃", "↑"}}},
             {"⇧", {{"⇧"}}},
             {"A⇧", {{"A⇧"}}},
             {"", {{}}},
         }) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(ShortcutKeys::badges(c.keys), c.badges);
    }
}

// The flag tells whether the platform is a Mac. Elsewhere ⌘ reads Ctrl and ⌃ reads Meta, joined by
// plus signs in the order of the text. Blanks between signs go, so "⇧ ⌘ G" becomes "Shift+Ctrl+G",
// while arrows and text without signs stay as they are.
TEST(KeySigns, TheModifierSignsReadAsThisPlatformNamesTheKeys) {
    const struct {
        const char* text;
        const char* elsewhere;
    } cases[] = {
        {"Show original session (⇧ ⌘ G)", "Show original session (Shift+Ctrl+G)"},
        {"⌥⌃↑ / ⌥⌃↓", "Alt+Meta+↑ / Alt+Meta+↓"},
        {"Next clip (⇧→)", "Next clip (Shift+→)"},
        {"Looper (L)", "Looper (L)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeySigns::native(c.text, false), c.elsewhere);
        EXPECT_EQ(KeySigns::native(c.text, true), c.text) << "the Mac keeps its signs";
    }
}

TEST(ShortcutKeys, CapsAndThePage) {
    ShortcutKeys two(ShortcutKeys::badges("⇧← / ⇧Tab"));
    // The badges of one alternative are joined into a single cap here, so the two alternatives
    // give two caps, not four.
    const auto caps = childrenOf<ShortcutKeyCap>(two);
    ASSERT_EQ(caps.size(), 2u);
    // The caps name the keys as this platform does.
    EXPECT_EQ(caps[0]->label(), "Shift+←");
    EXPECT_EQ(caps[1]->label(), "Shift+Tab");
    EXPECT_EQ(childrenOf<QLabel>(two).size(), 1u) << "one slash between them";

    // 60 is the least width of a cap: an empty one and a single letter both get it, and a longer
    // text grows beyond it.
    EXPECT_EQ(ShortcutKeyCap("").sizeHint().width(), 60);
    EXPECT_EQ(ShortcutKeyCap("L").sizeHint().width(), 60);
    EXPECT_GT(ShortcutKeyCap("Space Space").sizeHint().width(), 60);

    ShortcutsPage page;
    const auto sections = childrenOf<SettingsFormSection>(page);
    std::vector<std::string> headers;
    // A section may come without a header. Such a section is passed over, so the comparison covers
    // the titled ones in their order on the page.
    for (auto* section : sections)
        if (section->header()) headers.push_back(section->header()->toStdString());
    EXPECT_EQ(headers, (std::vector<std::string>{"Playback", "Timeline navigation", "Tracks", "Edit"}));
    // The catalogue is the source and the page has to show one key widget for each entry. Adding
    // or removing an entry means changing the 21 here too.
    std::size_t entries = 0;
    for (const auto& group : VisualizerShortcut::catalogue())
        entries += group.entries.size();
    EXPECT_EQ(entries, 21u);
    EXPECT_EQ(childrenOf<ShortcutKeys>(page).size(), entries);
    // Fixed indexes, so moving groups or entries in the catalogue breaks this check as well as
    // changing the text does.
    EXPECT_EQ(VisualizerShortcut::catalogue()[1].entries[2], (VisualizerShortcut::Entry{"⇧← / ⇧Tab", "Jump to previous clip"}));
}

// In order, the four switches stand for the backup, the video tracks, the incomplete metadata and
// the chaining to the next minute. The first and third are enabled just when the model comes from
// an AAF. Each pass clicks all four and compares the whole draft, so a switch that touched a
// second field would show.
TEST(ImportOptionsPage, SwitchesChangeOneFieldOfTheDraft) {
    SettingsWindowFixture f;
    ImportSettings stored;
    // The renamed category makes the stored settings differ from the defaults. A switch that
    // rebuilt the draft from defaults would lose the name and fail the comparison.
    stored.categorySettings = stored.categorySettings.renaming(ClipCategory::music, "Score");
    f.settings->update(stored);
    for (bool fromAAF : {true, false}) {
        SCOPED_TRACE(fromAAF);
        // Nothing is committed in the first pass, so the second model starts from the same stored
        // settings.
        auto model = f.makeModel(fromAAF);
        DraftImportOptionsPage page(model);
        page.show();
        EXPECT_EQ(page.switches()[0]->isEnabled(), fromAAF);
        EXPECT_TRUE(page.switches()[1]->isEnabled());
        EXPECT_EQ(page.switches()[2]->isEnabled(), fromAAF);
        EXPECT_TRUE(page.switches()[3]->isEnabled());
        EXPECT_TRUE(page.switches()[2]->toggle()->isOn()) << "a disabled row shows its value";

        for (std::size_t i = 0; i < 4; ++i)
            QTest::mouseClick(page.switches()[i]->toggle(), Qt::LeftButton);
        // A click flips an enabled switch once: video and chaining go from on to off in both
        // passes. Backup goes on and metadata goes off from an AAF; otherwise their clicks do
        // nothing and they stay at off and on.
        ImportSettings expected = stored;
        expected.createsBackup = fromAAF;
        expected.showsVideoTracks = false;
        expected.highlightsIncompleteMetadata = !fromAAF;
        expected.chainsToNextMinute = false;
        EXPECT_EQ(model->draft(), expected);
        EXPECT_TRUE(model->isPresetModified());
        // Switch 1 is polled because it is enabled in both passes, so its click changes the draft
        // each time.
        ASSERT_TRUE(eventually([&] { return !page.switches()[1]->toggle()->isOn(); })) << "the page follows";

        // activated is the signal Qt sends for a user's choice; setting the index from code does
        // not send it, so the test emits it itself.
        Q_EMIT page.renamingPicker()->activated(0);
        EXPECT_EQ(model->draft().trackRenaming, ImportSettings::TrackRenaming::keepOriginalNames);
        Q_EMIT page.renamingPicker()->activated(1);
        EXPECT_EQ(model->draft().trackRenaming, ImportSettings::TrackRenaming::renameAll);
        EXPECT_EQ(model->committed(), stored) << "nothing is committed here";
    }
}

TEST(AudioOutputSection, DevicesChoiceAndPicks) {
    SettingsWindowFixture f;
    {
        // The case without devices has a scope of its own, so its section and list are gone before
        // the reader's devices change.
        f.devices.clear();
        auto list = f.services().makeDeviceList();
        AudioOutputSection section(f.makeModel(true, list), list);
        section.show();
        QTest::qWait(50); // the empty read is published
        EXPECT_TRUE(section.picker()->isHidden());
        EXPECT_FALSE(section.noDevices()->isHidden());
    }
    f.devices = {{"sink.studio", "Studio Monitors"}, {"sink.phones", "Headphones"}};
    // The saved device is not among the listed ones. The picker then shows the first device, but
    // the stored choice stays until the user picks.
    f.settings->setOutputDevices({"sink.gone", "Unplugged"});
    auto list = f.services().makeDeviceList();
    auto model = f.makeModel(true, list);
    AudioOutputSection section(model, list);
    section.show();
    ASSERT_TRUE(eventually([&] { return section.picker()->count() == 2; }));
    EXPECT_TRUE(section.noDevices()->isHidden());
    EXPECT_EQ(section.picker()->currentText(), "Studio Monitors") << "the first listed device stands in";
    EXPECT_EQ(f.settings->outputDevices()->name, "Unplugged") << "nothing saved yet";

    Q_EMIT section.picker()->activated(0);
    EXPECT_EQ(f.engineUIDs.size(), 1u);
    Q_EMIT section.picker()->activated(0);
    EXPECT_EQ(f.engineUIDs.size(), 1u) << "the saved choice again changes nothing";
    Q_EMIT section.picker()->activated(1);
    EXPECT_EQ(f.engineUIDs, (std::vector<std::optional<std::string>>{"sink.studio", "sink.phones"}));
    EXPECT_EQ(f.settings->outputDevices()->name, "Headphones");
    ASSERT_TRUE(eventually([&] { return section.picker()->currentText() == "Headphones"; }));
}

TEST(GeneralPage, VersionContactAndTheRestoreConfirmation) {
    // Takes the mailto addresses during the test, so the contact click can be checked by what was
    // opened.
    DesktopReceiver desktop{"mailto"};
    SettingsWindowFixture f;
    auto model = f.makeModel();
    for (const QString& version : {QString("2.4.0 (812)"), QString("Unknown")}) {
        // Declared before the window, so the counter outlives the page whose callback refers to
        // it. The page is the window's child and goes with it at the end of each pass.
        int restores = 0;
        QWidget window;
        window.resize(660, 600);
        auto* page = new GeneralPage(model, f.services().makeDeviceList(), [&] { ++restores; }, version, &window);
        page->resize(window.size());
        window.show();
        // A version too long for its label has its full text in the tool tip; otherwise the tool
        // tip is empty and the label holds it. Either way the whole version must be readable.
        EXPECT_EQ(page->version()->toolTip().isEmpty() ? page->version()->text() : page->version()->toolTip(), version);

        // The click alone restores nothing: it opens the confirmation. Cancel closes it with the
        // count at 0, and the second round shows that it can be opened again after a cancel.
        QTest::mouseClick(page->restore(), Qt::LeftButton);
        EXPECT_TRUE(page->isConfirmingRestore());
        ASSERT_TRUE(answer(window, "Cancel"));
        EXPECT_FALSE(page->isConfirmingRestore());
        EXPECT_EQ(restores, 0);
        QTest::mouseClick(page->restore(), Qt::LeftButton);
        ASSERT_TRUE(answer(window, "Restore All Settings"));
        // Events are processed before the count is read, so a restore that runs through the event
        // queue is counted too.
        QCoreApplication::processEvents();
        EXPECT_EQ(restores, 1);
        EXPECT_FALSE(page->isConfirmingRestore());
    }
    GeneralPage page(model, f.services().makeDeviceList(), [] {}, "1", nullptr);
    QTest::mouseClick(page.contact(), Qt::LeftButton);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front(), QUrl(QString("mailto:") + SettingsLinks::supportEmail));
    // The restore is the owner's callback, so neither it nor the contact click leaves an edit in
    // the model.
    EXPECT_EQ(model->draft(), model->committed());
}

TEST(SettingsLinks, AnAddressThatDoesNotParseOpensNothing) {
    DesktopReceiver desktop{"https", "mailto"};
    LogCapture log;
    SettingsLinks::open("");
    SettingsLinks::open("not an address");
    // Neither address reaches the desktop, and each leaves one message ending in the address as
    // given; for the empty one the message ends after the colon and blank.
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(log.messages("Settings link is not a URL: "),
              (std::vector<std::string>{"Settings link is not a URL: ", "Settings link is not a URL: not an address"}));
    // A valid address opens, which shows that the empty list above was not due to a receiver that
    // gets nothing.
    SettingsLinks::open("https://kadro.app/manual");
    EXPECT_EQ(desktop.opened.size(), 1);
}

} // namespace
} // namespace kadro
