// The track dialogs: the form kit's cleaning, menu and buttons, and the rename, create and batch sheets
// presented by their host over the real track actions and project manager.
#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/BatchRenameSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/CreateTrackSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/DialogButtons.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormBox.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormField.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormMenu.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormRow.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/RenameTrackSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActionSheets.h"
#include "Kadro2PanelUI/tests/VisualizerFixtures.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kadro {
namespace {

std::string repeatedText(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Shows `window` and waits until it takes the keyboard.
void activateSheetWindow(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // A failed assertion leaves this helper but not the test that called it, so the caller would
    // go on with an inactive window and the failure recorded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
}

// With digits wanted, other characters are dropped before the text is cut: x12345 with a limit of
// 3 gives 123, where cutting first would give 12. The limit counts characters as seen, so 64 of
// the two-part emoji are kept whole.
TEST(TrackFormKitTest, FieldsFilterDigitsBeforeTheLimitAndCountWholeCharacters) {
    const std::string thumb = "\U0001F44D\U0001F3FD"; // an emoji with a skin-tone modifier
    struct Case {
        std::string text;
        std::size_t limit;
        bool digitsOnly;
        std::string expected;
    } cases[] = {
        {"a1b2", 64, true, "12"},
        {"x12345", 3, true, "123"},
        {"no digits", 64, true, ""},
        {"\u0663\u0664 \u00BD", 64, true, "\u0663\u0664\u00BD"}, // Arabic-Indic digits and a vulgar fraction
        {std::string(70, 'n'), 64, false, std::string(64, 'n')},
        {repeatedText(thumb, 66), 64, false, repeatedText(thumb, 64)},
        {"  spaced  ", 64, false, "  spaced  "},
    };
    for (const auto& c : cases) EXPECT_EQ(FormField::cleaned(c.text, c.limit, c.digitsOnly), c.expected) << c.text;

    // The field starts from the bound string and writes the cleaned text back to it. Of a1b2c3d4
    // the digits 1234 remain, and the limit of 3 leaves 123 in both places.
    std::string bound = "7";
    FormField field("", Binding<std::string>::to(bound), 3, true, {});
    EXPECT_EQ(field.text(), "7");
    field.setText("a1b2c3d4");
    EXPECT_EQ(field.text(), "123");
    EXPECT_EQ(bound, "123");
    field.setText(QString::fromStdString(thumb + thumb + "x"));
    EXPECT_EQ(bound, "") << "no numeric character";
}

TEST(TrackFormKitTest, MenusShowTheCurrentOptionAndReportChoicesOnly) {
    std::optional<int> picked;
    // The current value 9 matches none of the options, so there is no title, no check mark and no
    // colour chip.
    std::unique_ptr<FormMenuButton> unmatched(
        FormMenu<int>::make(9, {{1, "One"}, {2, "Two"}}, {}, [&](int v) { picked = v; }));
    EXPECT_EQ(unmatched->look().title, "");
    EXPECT_EQ(unmatched->look().checked, std::nullopt);
    EXPECT_EQ(unmatched->look().chip, std::nullopt);
    QMenu* menu = unmatched->makeMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[0]->icon().isNull()) << "no check mark";
    // A choice is reported to the callback and the button keeps its look. Whoever owns the value
    // has to store it and bring the button up to date.
    menu->actions()[1]->trigger();
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(unmatched->look().title, "") << "the menu changes nothing itself";

    std::unique_ptr<FormMenuButton> swatched(
        FormMenu<int>::make(2, {{1, "One"}, {2, "Two"}}, [](const int& v) { return 0xFF000000u + std::uint32_t(v); }, {}));
    EXPECT_EQ(swatched->look().title, "Two");
    // This is the position in the list, not the value: option 2 stands at index 1. The chip is the
    // colour worked out from the value, 0xFF000000 + 2.
    EXPECT_EQ(swatched->look().checked, 1u);
    EXPECT_EQ(swatched->look().chip, 0xFF000002u);
    EXPECT_FALSE(swatched->makeMenu()->actions()[1]->icon().isNull());
}

// The dimmed state is a matter of looks. The button stays enabled and calls its handler, so the
// handler has to decide whether the input will do.
TEST(TrackFormKitTest, ADimmedPrimaryStillActsAndEscapeCancels) {
    int primary = 0, cancelled = 0;
    QWidget window;
    auto* buttons = new DialogButtons("Create", false, [&] { ++primary; }, [&] { ++cancelled; }, &window);
    FormRow row("A long label that does not fit", 52, new QLabel("x"));
    EXPECT_EQ(row.label().maximumWidth(), 130);
    EXPECT_EQ(row.height(), 52);
    activateSheetWindow(window);
    EXPECT_DOUBLE_EQ(buttons->primaryButton().currentLook().opacity, 0.35);
    EXPECT_TRUE(buttons->primaryButton().isEnabled());
    QTest::mouseClick(&buttons->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(primary, 1);
    buttons->setEnabledLook(true);
    EXPECT_DOUBLE_EQ(buttons->primaryButton().currentLook().opacity, 1);
    // Sent to the window and not to a button, so Escape has to work wherever the focus is. It must
    // reach the cancel handler once and leave the primary one alone.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(primary, 1);
}

// Hosts the sheets in a real window over the track actions. A test makes a request on the actions,
// waits for the host to present the sheet, works its widgets and checks the request, the project
// and the undo steps.
class TrackSheetsTest : public testing::VisualizerTest {
protected:
    void SetUp() override {
        VisualizerTest::SetUp();
        if (IsSkipped()) return;
        actions = std::make_shared<TrackActions>(manager, *adapter, bridgeEngine, [this] { return settings; });
        window = std::make_unique<QWidget>();
        window->resize(800, 500);
        // The window is the parent and deletes the host, so the plain pointer kept here must not
        // be deleted separately.
        sheets = new TrackActionSheets(actions, window.get());
        window->show();
    }
    void TearDown() override {
        // The window goes first, taking the sheets with it, while the manager and engine they work
        // on still exist.
        window.reset();
        VisualizerTest::TearDown();
    }
    // Waits for the host's queued refresh.
    template <class Get> auto waitFor(Get get) {
        // Waits at most 5 s. After that the failure is recorded and a null pointer is returned, so
        // callers check the sheet before using it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return get() != nullptr; }, 5000));
        return get();
    }
    bool waitGone(QWidget* sheet) {
        // The sheet may be deleted during the wait. The guarded pointer turns null in that case,
        // and a sheet that is merely hidden counts as gone too.
        QPointer<QWidget> watched = sheet;
        return QTest::qWaitFor([&] { return watched.isNull() || !watched->isVisible(); }, 5000);
    }

    std::shared_ptr<TrackActions> actions;
    std::unique_ptr<QWidget> window;
    TrackActionSheets* sheets = nullptr;
};

// Leaving the dialog by Escape, by Ok with the name unchanged or by Return on a blank name ends
// the request without an undo step.
TEST_F(TrackSheetsTest, RenameStartsFocusedOnTheNameAndEscapeCancelsWithoutAnEdit) {
    actions->rename({boom});
    RenameTrackSheet* sheet = waitFor([&] { return sheets->renameSheet(); });
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->field().text(), "Boom");
    // Modal to the window below by a veil over it, not the window system's modality.
    EXPECT_EQ(sheet->windowModality(), Qt::NonModal);
    EXPECT_NE(window->findChild<QWidget*>("kadro.sheetVeil"), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->field().hasFocus(); }, 5000));
    QTest::keyClick(&sheet->field(), Qt::Key_Escape);
    EXPECT_FALSE(actions->singleRename());
    EXPECT_TRUE(waitGone(sheet));
    EXPECT_EQ(undoSteps(), 0u);

    actions->rename({boom});
    sheet = waitFor([&] { return sheets->renameSheet(); });
    QTest::mouseClick(&sheet->buttons().primaryButton(), Qt::LeftButton); // Ok, unchanged
    EXPECT_FALSE(actions->singleRename());
    EXPECT_EQ(undoSteps(), 0u);

    actions->rename({boom});
    sheet = waitFor([&] { return sheets->renameSheet(); });
    sheet->field().setText("   ");
    QTest::keyClick(&sheet->field(), Qt::Key_Return);
    EXPECT_FALSE(actions->singleRename());
    EXPECT_EQ(undoSteps(), 0u);

    actions->rename({boom});
    const auto first = actions->singleRename()->id;
    sheet = waitFor([&] { return sheets->renameSheet(); });
    // Made while the first sheet is still open. The request has a new id, by which it can be told
    // from the one before.
    actions->rename({music}); // a new request replaces the sheet
    EXPECT_NE(actions->singleRename()->id, first);
    // Waits for the name as well as the sheet, because the old sheet can still be there until the
    // host has refreshed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheets->renameSheet() && sheets->renameSheet()->field().text() == "Score"; }, 5000));
    sheets->renameSheet()->field().setText(" Score B ");
    QTest::keyClick(&sheets->renameSheet()->field(), Qt::Key_Return);
    EXPECT_EQ(trackNow(music).name, "Score B");
}

TEST_F(TrackSheetsTest, CreateOpensBlankOnDialogueAndMakesTheTrimmedTrack) {
    actions->requestNewTrack(2, {});
    CreateTrackSheet* sheet = waitFor([&] { return sheets->createSheet(); });
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->name(), "");
    EXPECT_EQ(sheet->category(), ClipCategory::speech);
    EXPECT_EQ(sheet->categoryMenu().look().title, "DX");
    EXPECT_EQ(sheet->categoryMenu().look().chip, 0xFFBC000Du);
    EXPECT_EQ(sheet->categoryMenu().look().items, (std::vector<QString>{"DX", "MX", "FX"}));
    EXPECT_FALSE(sheet->buttons().hasEnabledLook());

    // The dimmed button and the Return key both reach the commit, which refuses the blank name and
    // leaves the request pending.
    QTest::mouseClick(&sheet->buttons().primaryButton(), Qt::LeftButton);
    QTest::keyClick(&sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(actions->newTrack()) << "a blank name keeps the dialog";
    EXPECT_EQ(manager.project()->tracks.size(), 6u);

    // The field itself cuts the text to 64 characters. Spaces around a name stay in the field, as
    // the next text shows, and are trimmed when the track is made.
    sheet->nameField().setText(QString::fromStdString(std::string(70, 'q')));
    EXPECT_EQ(sheet->name(), std::string(64, 'q'));
    sheet->nameField().setText("  Alt  ");
    EXPECT_TRUE(sheet->buttons().hasEnabledLook());
    // The argument is the position in the menu, so 1 is MX. The sheet stores the choice and its
    // menu shows it at once.
    sheet->categoryMenu().pick(1);
    EXPECT_EQ(sheet->category(), ClipCategory::music);
    EXPECT_EQ(sheet->categoryMenu().look().title, "MX");
    EXPECT_EQ(sheet->categoryMenu().look().checked, 1u);
    QTest::mouseClick(&sheet->buttons().primaryButton(), Qt::LeftButton);
    EXPECT_FALSE(actions->newTrack());
    EXPECT_TRUE(waitGone(sheet));
    const Track& made = manager.project()->tracks.back();
    EXPECT_EQ(made.name, "Alt");
    EXPECT_EQ(made.category, ClipCategory::music);
}

TEST_F(TrackSheetsTest, CreateTakesNamesAndColoursFromTheSettings) {
    // Set before the request, so the sheet takes the new name and colour when it is made. The
    // categories left alone keep their defaults, as the MX chip below shows.
    settings = settings.renaming(ClipCategory::speech, "Dialogue").coloring(ClipCategory::speech, 0xFF47000B);
    actions->requestNewTrack(1, {});
    CreateTrackSheet* sheet = waitFor([&] { return sheets->createSheet(); });
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->categoryMenu().look().title, "Dialogue");
    EXPECT_EQ(sheet->categoryMenu().look().chip, 0xFF47000Bu);
    EXPECT_EQ(sheet->categoryMenu().look().items, (std::vector<QString>{"Dialogue", "MX", "FX"}));
    sheet->categoryMenu().pick(1);
    EXPECT_EQ(sheet->categoryMenu().look().chip, 0xFF2EC60Fu);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(actions->newTrack());
}

// Renames the tracks so that replacing Dlg by DX runs into other tracks' names, one of them in
// different case.
class BatchSheetTest : public TrackSheetsTest {
protected:
    void SetUp() override {
        TrackSheetsTest::SetUp();
        if (IsSkipped()) return;
        // One edit of the manager, so the tests in this group start with one undo step and not
        // with none.
        manager.renameTracks({{boom, "Dlg 1"}, {music, "Amb"}, {effects, "Dlg 2"}, {picture, "dx 2"}, {dialogR, "DX 2 2"}});
        quiesce();
    }
    BatchRenameSheet* open(std::vector<EntityID<Track>> tracks) {
        actions->rename(tracks);
        return waitFor([&] { return sheets->batchSheet(); });
    }
    std::vector<std::pair<QString, QString>> previewRows(BatchRenameSheet& sheet) const {
        std::vector<std::pair<QString, QString>> rows;
        // The labels come in creation order, old name then new name for each row, so they are read
        // in pairs.
        const auto labels = sheet.preview().widget()->findChildren<QLabel*>();
        for (int i = 0; i + 1 < labels.size(); i += 2) rows.emplace_back(labels[i]->text(), labels[i + 1]->text());
        return rows;
    }
};

// With no name changed the two ways to finish differ: a click on the dimmed Rename button does
// nothing, while Return in a field closes the sheet. Neither records an edit.
TEST_F(BatchSheetTest, OpensUnchangedAndReturnClosesWithoutAnEdit) {
    BatchRenameSheet* sheet = open({boom, music, effects});
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->method(), BatchRenameSheet::Method::replace);
    EXPECT_EQ(sheet->methodMenu().look().title, "Replace Text");
    EXPECT_FALSE(sheet->buttons().hasEnabledLook());
    EXPECT_EQ(sheet->finalNames(), (std::vector<std::string>{"Dlg 1", "Amb", "Dlg 2"}));
    QTest::mouseClick(&sheet->buttons().primaryButton(), Qt::LeftButton);
    EXPECT_TRUE(actions->batchRename()) << "Rename does nothing while no name changes";
    auto fields = testing::widgetsOf<FormField>(sheet->fieldsBox());
    ASSERT_EQ(fields.size(), 2u);
    QTest::keyClick(fields[0], Qt::Key_Return);
    EXPECT_FALSE(actions->batchRename());
    EXPECT_EQ(undoSteps(), 1u) << "only the fixture's own rename";
}

TEST_F(BatchSheetTest, ReplacingRenamesTheMatchesAndKeepsThemApartFromOtherTracks) {
    BatchRenameSheet* sheet = open({boom, music, effects});
    ASSERT_NE(sheet, nullptr);
    auto fields = testing::widgetsOf<FormField>(sheet->fieldsBox());
    fields[0]->setText("Dlg");
    fields[1]->setText("DX");
    // The proposals are DX 1, Amb and DX 2. The last clashes with dx 2, as case is ignored, and DX
    // 2 2 is taken as well, so it becomes DX 2 3.
    EXPECT_EQ(sheet->finalNames(), (std::vector<std::string>{"DX 1", "Amb", "DX 2 3"}))
        << "\"dx 2\" and \"DX 2 2\" are other tracks' names";
    EXPECT_TRUE(sheet->buttons().hasEnabledLook());
    const auto rows = previewRows(*sheet);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::pair<QString, QString>{"Dlg 1", "DX 1"}));
    EXPECT_EQ(rows[2].second, "DX 2 3");
    const auto finals = sheet->preview().widget()->findChildren<QLabel*>();
    // With two labels to a row, index 3 is the new name in the second row, Amb, and index 1 the
    // new name in the first, which did change.
    EXPECT_EQ(finals[3]->palette().color(QPalette::WindowText).alphaF(), PanelColors::tertiaryInk().alphaF())
        << "an unchanged row is dimmed";
    EXPECT_EQ(finals[1]->palette().color(QPalette::WindowText).alphaF(), 1.0f);

    const auto before = undoSteps();
    QTest::mouseClick(&sheet->buttons().primaryButton(), Qt::LeftButton);
    EXPECT_FALSE(actions->batchRename());
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(trackNow(boom).name, "DX 1");
    EXPECT_EQ(trackNow(effects).name, "DX 2 3");
    EXPECT_EQ(trackNow(music).name, "Amb");
}

TEST_F(BatchSheetTest, FormatFieldsFilterDigitsAndSurviveSwitchingMethods) {
    BatchRenameSheet* sheet = open({boom, music, effects});
    ASSERT_NE(sheet, nullptr);
    sheet->setMethod(BatchRenameSheet::Method::format);
    auto fields = testing::widgetsOf<FormField>(sheet->fieldsBox());
    ASSERT_EQ(fields.size(), 2u);
    fields[0]->setText("Take");
    fields[1]->setText("x7y");
    EXPECT_EQ(fields[1]->text(), "7");
    EXPECT_EQ(sheet->finalNames(), (std::vector<std::string>{"Take 7", "Take 8", "Take 9"}));
    // An empty start field counts from 1.
    fields[1]->setText("");
    EXPECT_EQ(sheet->finalNames(), (std::vector<std::string>{"Take 1", "Take 2", "Take 3"}));
    fields[1]->setText("5");

    sheet->setMethod(BatchRenameSheet::Method::add);
    EXPECT_EQ(testing::widgetsOf<FormField>(sheet->fieldsBox()).size(), 1u);
    sheet->setMethod(BatchRenameSheet::Method::format);
    // Collected again, because each method builds its own fields. The texts survive since the
    // sheet keeps them apart from the widgets.
    fields = testing::widgetsOf<FormField>(sheet->fieldsBox());
    EXPECT_EQ(fields[0]->text(), "Take");
    EXPECT_EQ(fields[1]->text(), "5");
    EXPECT_EQ(sheet->methodMenu().look().title, "Format");
    auto menus = testing::widgetsOf<FormMenuButton>(sheet->fieldsBox());
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]->look().title, "Name and Index");
    // Index 1 of the second menu puts the number first, and the start of 5 from before the switch
    // still counts.
    menus[1]->pick(1); // number before the name
    EXPECT_EQ(sheet->finalNames().front(), "5 Take");
}

TEST_F(BatchSheetTest, FortyTracksScrollInsideTheirBox) {
    for (int i = 0; i < 37; ++i) sketch.track("Extra " + std::to_string(i), ClipCategory::sfx);
    // Tracks without clips get one here, the 37 new ones among them, before the sketch is loaded.
    for (auto& track : sketch.project.tracks)
        if (track.clips.empty()) playing(sketch, track.id, audioFile("m18dbs24le@48k-mono.wav"), 0);
    loadSketch();
    std::vector<EntityID<Track>> ids;
    // The video track is left out and the count stops at 40, as the 37 new tracks and the sketch's
    // own audio tracks make more than that.
    for (const auto& track : manager.project()->tracks)
        if (track.mediaType == MediaType::audio && ids.size() < 40) ids.push_back(track.id);
    ASSERT_EQ(ids.size(), 40u);
    BatchRenameSheet* sheet = open(ids);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(previewRows(*sheet).size(), 40u);
    EXPECT_LE(sheet->preview().height(), 150);
    // A scroll range above zero means the rows are taller than the box, so the 40 rows scroll
    // inside it and the sheet does not grow with them.
    EXPECT_GT(sheet->preview().verticalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace kadro
