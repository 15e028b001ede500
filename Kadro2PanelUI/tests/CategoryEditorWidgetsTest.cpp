// The pieces of the category editor: the colour swatch and its palette, the template-track button and
// its menu, the tag picker and the rename sheets with their buttons, and the categories page with its
// template row and "Template" dialog.
#include "Kadro2PanelUI/Components/Popover/PanelPopover.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackMenu.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoriesPage.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryNameCell.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategorySheetOverlay.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTable.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTemplateTrackButton.h"
#include "Kadro2PanelUI/Views/Settings/Categories/ColorSwatchPicker.h"
#include "Kadro2PanelUI/Views/Settings/Categories/DialogTextButton.h"
#include "Kadro2PanelUI/Views/Settings/Categories/RenameSubcategorySheet.h"
#include "Kadro2PanelUI/Views/Settings/Categories/SubcategoryTagPickerSheet.h"
#include "Kadro2PanelUI/Views/Settings/Categories/TagPickerChip.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFootnote.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFormSection.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/SettingsWindowFixture.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"
#include "KadroShared/Models/Settings/ProToolsPalette.h"
#include "KadroShared/Models/Settings/TrackPaint.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;
using ButtonOwner = SettingsPanelModel::TrackOwner;

// A model whose template reads are the test's: `read` answers each read of the tracks.
std::shared_ptr<SettingsPanelModel> modelReadingTemplate(std::function<asio::awaitable<std::vector<TemplateTrack>>()> read,
                                                 std::optional<std::vector<TemplateTrack>> cached,
                                                 ImportSettings settings = {}) {
    SettingsPanelModel::Configuration c;
    c.settings = std::move(settings);
    c.deviceList = makeMainBound<AudioOutputDeviceList>([] { return std::vector<AudioOutputDevice>{}; }, false);
    c.presetStore = SettingsPresetActions::inert();
    // The function is kept and called anew for each read, so a test can answer one read
    // differently from the next.
    c.templateActions.readTracks = std::move(read);
    // Holds its own copy of the list and returns it on each call. With nullopt the model has no
    // tracks to fall back on until a read succeeds.
    c.templateActions.cachedTracks = [cached] { return cached; };
    c.templateActions.factoryTemplateName = "Kadro_template";
    return makeMainBound<SettingsPanelModel>(std::move(c));
}

std::vector<TemplateTrack> editorTemplateTracks() {
    // The rows are picked for their edge cases: a colour that differs from the speech category's,
    // a folder without a colour, and names of 14 and 15 characters on either side of the length at
    // which a button cuts its title.
    return {{"Dialogue", 0xFF3366CC, TemplateTrack::Kind::audio, std::nullopt},
            {"FX Stems", std::nullopt, TemplateTrack::Kind::folder, std::nullopt},
            {"Fourteen chars", 0xFF00AA00, TemplateTrack::Kind::audio, std::nullopt},
            {"Fifteen charsXY", 0xFF00AA00, TemplateTrack::Kind::audio, std::nullopt}};
}

asio::awaitable<std::vector<TemplateTrack>> readEditorTemplate() { co_return editorTemplateTracks(); }

// Takes the gate by value, so the coroutine frame holds its own copy. A reference into the waiting
// list would dangle as soon as a later read made the vector reallocate.
asio::awaitable<std::vector<TemplateTrack>> waitOnRead(OneShot<std::vector<TemplateTrack>> gate) {
    co_return co_await gate.wait();
}

// Reads of the template's tracks that wait for the test while `gated`, each on a continuation of its own.
struct GatedTemplateReads {
    // Looked at when a read starts, so switching it affects later reads and leaves those already
    // waiting as they are.
    bool gated = true;
    std::vector<OneShot<std::vector<TemplateTrack>>> waiting;

    std::function<asio::awaitable<std::vector<TemplateTrack>>()> reader() {
        // Captures this object by pointer, so it has to outlive every model that was given the
        // reader.
        return [this] {
            if (!gated) return readEditorTemplate();
            // The newest read is at the back, which is where the tests resume it. An ungated read
            // adds nothing here.
            waiting.emplace_back();
            return waitOnRead(waiting.back());
        };
    }
};

// Runs in three parts: which cell is marked for a stored colour, what a swatch of 0 paints, and
// which value each choice hands to the owner.
TEST(ColorSwatch, ThePaletteMarksTheStoredColourAndHandsOverEachChoice) {
    struct Case {
        std::uint32_t argb;
        std::optional<QString> selected;
    };
    // The last case flips the lowest bit of red, green and blue and leaves alpha alone. A colour
    // that is off by one in each channel must mark no cell, so the match has to be exact.
    const std::vector<Case> cases{{0, std::nullopt},
                                  {0xFF13355F, QString("3-22")},
                                  {ProToolsPalette::colors[37], QString("2-15")},
                                  {ProToolsPalette::v1Colors[5] ^ 0x00010101, std::nullopt}};
    for (const auto& c : cases) {
        std::vector<std::optional<std::uint32_t>> picks;
        ColorSwatchPicker swatch(c.argb, true, [&](auto value) { picks.push_back(value); });
        swatch.show();
        QTest::mouseClick(&swatch, Qt::LeftButton);
        ASSERT_TRUE(swatch.isPresented());
        const auto cells = swatch.cells();
        // Three rows of 23. Index 37 is 23 + 14, the 15th cell of row 2, hence the label 2-15;
        // 3-22 is index 2 * 23 + 21 = 67.
        ASSERT_EQ(cells.size(), 69u);
        // Collects all marked cells and not just the first, so a second mark would fail the
        // comparison as well.
        std::vector<QString> selected;
        for (auto* cell : cells)
            if (cell->accessibleDescription() == "Selected") selected.push_back(cell->toolTip());
        if (c.selected)
            EXPECT_EQ(selected, std::vector<QString>{"Pro Tools colour " + *c.selected});
        else
            EXPECT_TRUE(selected.empty()) << std::hex << c.argb;
        EXPECT_EQ(cells[37]->accessibleName(), "Palette colour 2-15");
    }
    const QImage black = [] {
        ColorSwatchPicker swatch(0, false, {});
        return swatch.grab().toImage();
    }();
    EXPECT_EQ(black.pixelColor(black.width() / 2, black.height() / 2), QColor(Qt::black)) << "0 shows opaque black";

    // Each choice reaches the owner and closes the pop-up; the selected cell too.
    std::vector<std::optional<std::uint32_t>> picks;
    ColorSwatchPicker swatch(0xFF13355F, true, [&](auto value) { picks.push_back(value); });
    swatch.show();
    // The finder runs after the click that opens the pop-up, so each button is looked up in the
    // pop-up now showing and not in one that an earlier choice has closed.
    auto choose = [&](auto find) {
        QTest::mouseClick(&swatch, Qt::LeftButton);
        QAbstractButton* button = find();
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(swatch.isPresented());
    };
    choose([&] { return swatch.cells()[67]; });
    choose([&] { return swatch.cells()[0]; });
    choose([&] { return swatch.choiceButton("Inherit"); });
    choose([&] { return swatch.choiceButton("None"); });
    choose([&] { return swatch.choiceButton("Default"); });
    // No value and 0 are different answers: Inherit hands over nullopt and None hands over 0.
    // Default gives 0xFF13355F, the same value as cell 67, which is the marked cell here.
    EXPECT_EQ(picks, (std::vector<std::optional<std::uint32_t>>{0xFF13355F, ProToolsPalette::colors[0], std::nullopt,
                                                                0u, 0xFF13355Fu}));
    // The second argument decides whether Inherit is offered. It is true for the swatch above and
    // false here, while None is there in both.
    ColorSwatchPicker category(0, false, [](auto) {});
    category.show();
    QTest::mouseClick(&category, Qt::LeftButton);
    EXPECT_EQ(category.choiceButton("Inherit"), nullptr);
    EXPECT_NE(category.choiceButton("None"), nullptr);
}

// Import settings routed nowhere.
ImportSettings routedNowhere() {
    ImportSettings s;
    // A default-constructed value replaces whatever ImportSettings brings along, so the routes a
    // test adds are the ones it finds.
    s.categorySettings = CategorySettings{};
    return s;
}

// Works on the computed button state alone, without a widget. The state is taken afresh from the
// model for each check, so every edit of the draft shows in the next one.
TEST(TemplateTrackButton, ShowsTheRoutingAndItsFallbacks) {
    ImportSettings s = routedNowhere();
    // routing leaves its object as it is and returns the changed settings, so the result has to be
    // assigned.
    s.categorySettings = s.categorySettings.routing(ClipCategory::speech, "Dialogue");
    auto model = modelReadingTemplate(readEditorTemplate, editorTemplateTracks(), s);
    auto state = [&](ButtonOwner owner) { return TemplateTrackButtonState::of(*model, owner); };
    const auto mx = state(ButtonOwner::ofCategory(ClipCategory::music));
    EXPECT_EQ(mx.title, "Select track");
    EXPECT_EQ(mx.icon, TemplateTrackButtonState::Icon::none);
    EXPECT_FALSE(mx.isTitleTertiary);
    // An unrouted subcategory shows its title in the tertiary style, while the unrouted category
    // above does not.
    EXPECT_TRUE(state(ButtonOwner::ofBucket("mx-stems", ClipCategory::music)).isTitleTertiary);
    const auto walla = state(ButtonOwner::ofBucket("dx-crowd-walla", ClipCategory::speech));
    EXPECT_EQ(walla.title, "Dialogue") << "inherited from its category";
    // The title shows the track in effect, whereas picked tells the row's own choice. It is empty
    // here because the row has none.
    EXPECT_EQ(walla.picked, std::nullopt);
    // The colour the track lands in, the category's, not the template file's 0xFF3366CC.
    const auto landed = [&] {
        return TrackPaint::ofCategory(model->draft().categorySettings, model->draft().colorStyle,
                                      ClipCategory::speech)
            .argb();
    };
    EXPECT_NE(landed(), 0xFF3366CCu);
    EXPECT_EQ(walla.iconColour, landed());
    const auto before = landed();
    // Picks a palette colour that differs from the present one, whichever that is. The edit below
    // then has to change the colour, and a state that kept the old one would be noticed.
    const auto other =
        before == ProToolsPalette::colors[0] ? ProToolsPalette::colors[1] : ProToolsPalette::colors[0];
    model->editCategories([&](const CategorySettings& c) { return c.coloring(ClipCategory::speech, other); });
    EXPECT_NE(landed(), before);
    EXPECT_EQ(state(ButtonOwner::ofCategory(ClipCategory::speech)).iconColour, landed())
        << "follows the draft";

    // Fourteen characters fit. Fifteen are cut to the first fourteen plus an ellipsis, while the
    // tooltip keeps the full name. "Gone" has to stay last, because the check after the loop needs
    // music routed to a track that the template lacks.
    for (const auto& [track, title] : std::vector<std::pair<std::string, std::string>>{
             {"Fourteen chars", "Fourteen chars"}, {"Fifteen charsXY", "Fifteen charsX\u2026"}, {"Gone", "Gone"}}) {
        model->editCategories([&](const CategorySettings& c) { return c.routing(ClipCategory::music, track); });
        const auto routed = state(ButtonOwner::ofCategory(ClipCategory::music));
        EXPECT_EQ(routed.title, title);
        EXPECT_EQ(routed.tooltip, track);
    }
    EXPECT_EQ(state(ButtonOwner::ofCategory(ClipCategory::music)).iconColour, TemplateTrackButtonState::unknownColour)
        << "a track the template lacks: white at 70 %";
}

// Follows one row through three reads: one held back by the test and answered with "None", one
// that finishes by itself and routes the row, and one whose button is destroyed while it is
// pending.
TEST(TemplateTrackButton, AReadShowsOpeningThenTheMenuAndPicksRouteTheRow) {
    // Declared before the model, whose reader points at it, so it is destroyed after the model.
    GatedTemplateReads reads;
    ImportSettings s = routedNowhere();
    s.categorySettings = s.categorySettings.routing(ClipCategory::speech, "Dialogue");
    auto model = modelReadingTemplate(reads.reader(), editorTemplateTracks(), s);
    // Held by pointer so that the test can destroy it in the middle of a read. The second button
    // belongs to another row and must stay usable meanwhile.
    auto button = std::make_unique<CategoryTemplateTrackButton>(model, ButtonOwner::ofBucket("dx-crowd-walla", ClipCategory::speech),
                                                                [] {});
    CategoryTemplateTrackButton other(model, ButtonOwner::ofCategory(ClipCategory::music), [] {});
    button->show();
    other.show();
    QTest::mouseClick(button.get(), Qt::LeftButton);
    // The read has to be under way before the test goes on: the title changes with it, and the
    // resume below needs an entry in the waiting list.
    ASSERT_TRUE(eventually([&] { return model->openingTrackOwner().has_value(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(button->state().title, "Opening\u2026");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(other.isEnabled()) << "only the reading row waits";
    reads.waiting.back().resume(editorTemplateTracks());
    ASSERT_TRUE(eventually([&] { return button->isPresented(); }));
    auto* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    // "None" and then the four tracks of the template.
    ASSERT_EQ(menu->entries().size(), 5u);
    EXPECT_TRUE(menu->model().firstEntry().isChecked) << "an inherited track checks None";

    // "None" keeps the inherited track; a track routes the row itself and marks the preset.
    QTest::mouseClick(menu->entries()[0], Qt::LeftButton);
    EXPECT_FALSE(button->isPresented());
    EXPECT_EQ(button->state().title, "Dialogue");
    // Later reads finish without the test, so the next click leads to the menu without a resume.
    reads.gated = false;
    QTest::mouseClick(button.get(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return button->isPresented(); }));
    // Entry 0 is "None" and 1 is "Dialogue", so 2 is "FX Stems".
    QTest::mouseClick(button->menu()->entries()[2], Qt::LeftButton);
    EXPECT_EQ(model->draft().categorySettings.bucketTemplateTrack("dx-crowd-walla", ClipCategory::speech), "FX Stems");
    // Looks at the row's own stored entry, to show that the choice was written to the subcategory
    // and not to its category.
    EXPECT_EQ(model->draft().categorySettings.bucketRows.at("dx-crowd-walla").templateTrack, "FX Stems");
    EXPECT_TRUE(model->isPresetModified());

    // A read that outlives its button only leaves the model changed.
    reads.gated = true;
    // This is the second gated read. The one in between added nothing, so the back of the list is
    // the read started by this click.
    QTest::mouseClick(button.get(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return model->openingTrackOwner().has_value(); }));
    button.reset();
    reads.waiting.back().resume(editorTemplateTracks());
    ASSERT_TRUE(eventually([&] { return !model->openingTrackOwner().has_value(); }));
    // Gives anything still queued for the destroyed button the chance to run, so that a callback
    // reaching into it would show up inside this test.
    QCoreApplication::processEvents();
}

// The reader fails each time and nothing is cached. The click reports the failure through the
// model, while a menu opened directly reports it inside itself.
TEST(TemplateTrackButton, AFailedReadOpensNoMenuAndTheFallbackLoadShowsItsFailure) {
    auto model = modelReadingTemplate([]() -> asio::awaitable<std::vector<TemplateTrack>> {
        throw std::runtime_error("Pro Tools is not running");
        // Not reached, but it makes the lambda a coroutine. The exception is therefore raised when
        // the read is awaited; in a plain function it would leave the call itself.
        co_return std::vector<TemplateTrack>{};
    }, std::nullopt, routedNowhere());
    CategoryTemplateTrackButton button(model, ButtonOwner::ofCategory(ClipCategory::sfx), [] {});
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return model->templateError().has_value(); }));
    // Handles the queued events first, so the check that no menu is open also covers a menu that
    // would have opened a moment later.
    QCoreApplication::processEvents();
    // A fixed lead followed by the text of the exception.
    EXPECT_EQ(*model->templateError(), "Could not read the current Pro Tools session: Pro Tools is not running");
    EXPECT_FALSE(button.isPresented());
    EXPECT_TRUE(eventually([&] { return button.isEnabled(); }));
    EXPECT_EQ(button.state().title, "Select track");

    // Opened without tracks, the menu reads them itself and shows the failure in their place.
    button.presentMenu();
    // The menu and its note may not be there yet, so both are tested before the text is read. The
    // note has its own wording and leaves out the text of the exception.
    EXPECT_TRUE(eventually([&] {
        return button.menu() && button.menu()->note() && button.menu()->note()->text() == "Could not connect to Pro Tools";
    }));
}

// The sheet works on its own copy of the map from tag to row. Chips move by changing that copy,
// and the owner gets it when Done is clicked.
TEST(TagPicker, ChipsMoveBetweenTheSectionsAndOnlyDoneHandsThemOver) {
    CategorySettings s = CategorySettings::initial();
    // dx-crowd-walla holds the walla tag and the non-verbal one; dx-singing went back to General.
    s.tagHome["dx-non-verbal"] = "dx-crowd-walla";
    // An empty home means General.
    s.tagHome["dx-singing"] = "";
    std::optional<SubcategoryTagPickerSheet::Homes> done;
    int cancels = 0;
    SubcategoryTagPickerSheet sheet(s, "dx-crowd-walla", ClipCategory::speech, s.tagHome,
                                    [&](const auto& homes) { done = homes; }, [&] { ++cancels; });
    sheet.show();
    // Asks the sheet for its chips on each call, since a click moves a chip from one section to
    // another and pointers taken earlier may no longer fit.
    auto labels = [&](std::size_t section) {
        std::vector<QString> out;
        for (auto* chip : sheet.chips(section))
            out.push_back(chip->text());
        return out;
    };
    EXPECT_EQ(sheet.headers(), (std::vector<QString>{"In this subcategory", "In DX General", "In other subcategories"}));
    EXPECT_EQ(labels(0), (std::vector<QString>{"Crowd / walla", "Non-verbal vocalizations"}));
    EXPECT_EQ(labels(1), (std::vector<QString>{"Singing / vocal performance"}));
    // Speech has five tags: two are in this row and one in General, which leaves two that live
    // elsewhere.
    ASSERT_EQ(sheet.chips(2).size(), 2u);
    // A chip in the third section names the row that holds its tag at present.
    EXPECT_EQ(sheet.chips(2)[0]->owner(), QString::fromStdString(s.bucketName("dx-sync-dialogue")));

    // A tag of this row goes to General, not back where it came from; one held elsewhere comes here.
    QTest::mouseClick(sheet.chips(0)[1], Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return labels(1).size() == 2; }));
    EXPECT_EQ(labels(1)[0], "Non-verbal vocalizations");
    QTest::mouseClick(sheet.chips(2)[0], Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return labels(0).size() == 2; }));
    // The working copy has changed already, although nothing has been handed over yet.
    EXPECT_EQ(sheet.homes().at("dx-sync-dialogue"), "dx-crowd-walla");
    // Cancel and Done are clicked on the same sheet. Each just calls its callback; closing is up
    // to the owner, so the edits are still there when Done hands them over.
    QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(done);
    QTest::mouseClick(sheet.doneButton(), Qt::LeftButton);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->at("dx-non-verbal"), "");
    EXPECT_EQ(done->at("dx-singing"), "") << "untouched entries are handed over too";

    // Everything homed here: "—" under General, no third section; a row where nothing lands.
    SubcategoryTagPickerSheet::Homes all;
    // Sends every speech tag to one row. The two sheets below take this map as their homes, so the
    // homes in the settings do not count for them.
    for (const auto& sub : SubcategoryCatalog::subcategories(ClipCategory::speech))
        all[sub.id] = "dx-crowd-walla";
    SubcategoryTagPickerSheet full(s, "dx-crowd-walla", ClipCategory::speech, all, {}, {});
    EXPECT_EQ(full.headers().size(), 2u);
    EXPECT_EQ(full.placeholder(1), QString::fromUtf8("\u2014"));
    // The same map seen from another row: all tags live in dx-crowd-walla, so this row's own
    // section is empty and shows its hint.
    SubcategoryTagPickerSheet empty(s, "dx-singing", ClipCategory::speech, all, {}, {});
    EXPECT_EQ(empty.placeholder(0), QString::fromUtf8("Nothing yet \u2014 click below to add."));
    EXPECT_EQ(TagPickerChip::colours(TagPickerChipKind::here, true).rim,
              TagPickerChip::colours(TagPickerChipKind::here, false).rim);
    EXPECT_EQ(TagPickerChip::colours(TagPickerChipKind::general, true).icon, PanelColors::accent());
}

// Both forms of the sheet: one for a catalogued subcategory, which can be reset to its catalogue
// name, and one for a subcategory of the user's own, which cannot.
TEST(RenameSheet, HandsOverTheTextAsTypedOrEmptyForAReset) {
    std::vector<std::string> renames;
    int cancels = 0;
    RenameSubcategorySheet catalogued("Crowd / walla", [&](const std::string& n) { renames.push_back(n); },
                                      [&] { ++cancels; }, "Walla");
    catalogued.show();
    catalogued.activateWindow();
    // A field has keyboard focus only in an active window, so the focus check has to wait for
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&catalogued));
    EXPECT_TRUE(catalogued.nameField()->hasFocus());
    EXPECT_EQ(catalogued.nameField()->placeholderText(), "Crowd / walla");
    ASSERT_NE(catalogued.resetButton(), nullptr);
    QTest::mouseClick(catalogued.resetButton(), Qt::LeftButton);
    catalogued.nameField()->setText(" Walla ");
    QTest::keyClick(catalogued.nameField(), Qt::Key_Return);
    QTest::mouseClick(catalogued.saveButton(), Qt::LeftButton);
    QTest::mouseClick(catalogued.cancelButton(), Qt::LeftButton);
    // Reset hands over an empty name, then Return and Save each hand over the field as it stands,
    // blanks included. Cancel adds nothing to the list.
    EXPECT_EQ(renames, (std::vector<std::string>{"", " Walla ", " Walla "}));
    EXPECT_EQ(cancels, 1);

    // Without a catalogue name there is nothing to reset to: the button is missing and the
    // placeholder is a general one.
    RenameSubcategorySheet own(std::nullopt, [](const std::string&) {}, [] {}, "");
    EXPECT_EQ(own.resetButton(), nullptr);
    EXPECT_EQ(own.nameField()->placeholderText(), "Subcategory name");
    EXPECT_TRUE(own.saveButton()->isConfirm());
    EXPECT_FALSE(own.cancelButton()->isConfirm());
    EXPECT_DOUBLE_EQ(own.cancelButton()->hoverFill(), 0) << "no fill until the pointer is over it";
}

struct CategoriesPageFixture : SettingsWindowFixture {
    // makeModel comes from the base fixture, which is complete before this member is initialised.
    std::shared_ptr<SettingsPanelModel> model = makeModel();
    std::unique_ptr<CategoriesPage> page;

    // Kept apart from construction so that a test can prepare the library and swap the model
    // before the page is built on it.
    void show() {
        page = std::make_unique<CategoriesPage>(model);
        page->resize(660, 700);
        page->show();
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }
    // Runs before the members and the base fixture are torn down, so the page is gone while the
    // model and the stores still exist.
    ~CategoriesPageFixture() { page.reset(); }

    // As the settings window makes it: with the path of the template in force.
    std::shared_ptr<SettingsPanelModel> modelWithTemplatePath() {
        SettingsPanelModel::Configuration c;
        c.settings = settings->importSettings();
        c.deviceList = services().makeDeviceList();
        c.templatePath = services().templatePath();
        c.templateActions = bindings.templateActions();
        c.presetStore = bindings.presetActions();
        return makeMainBound<SettingsPanelModel>(std::move(c));
    }
};

TEST(CategoriesPage, TheTemplateRowFollowsTheTemplateInForce) {
    // The first case shows that .ptxt is taken as a whole: cutting .ptx alone would leave
    // "Dialogue Mixt". In the third the extension also goes from the middle of the name, so
    // "Mix.ptx backup.ptx" becomes "Mix backup".
    EXPECT_EQ(CategoriesPage::templateDisplayName("/S/Dialogue Mix.ptxt"), "Dialogue Mix");
    EXPECT_EQ(CategoriesPage::templateDisplayName("/S/Film.ptx"), "Film");
    EXPECT_EQ(CategoriesPage::templateDisplayName("/S/Mix.ptx backup.ptx"), "Mix backup");

    CategoriesPageFixture f;
    f.show();
    ASSERT_TRUE(f.library->isDefault()) << "the supplied template";
    EXPECT_TRUE(f.page->factoryButton()->isVisible());
    EXPECT_EQ(f.page->factoryButton()->text(), QString::fromStdString(f.model->factoryTemplateName()));
    EXPECT_FALSE(f.page->templateName()->isVisible());
    EXPECT_TRUE(f.page->useCurrentButton()->isVisible());
    EXPECT_EQ(f.page->templateSection()->footnote()->confirmationLine(), nullptr);
    QTest::mouseClick(f.page->factoryButton(), Qt::LeftButton);
    // The line is missing before the click, so its presence afterwards shows that the click has
    // caused it.
    ASSERT_TRUE(eventually([&] { return f.page->templateSection()->footnote()->confirmationLine() != nullptr; }));
    EXPECT_TRUE(f.model->templateDownloadMessage()->find(".ptx") != std::string::npos);

    // A user template: its name cut in the middle, whole in the tooltip.
    CategoriesPageFixture user;
    // The order counts: the library has to know the template before the model is made, because the
    // path is copied into the configuration then, and the page has to be built on the new model.
    user.library->useCurrent("/Sessions/A very long session template name for the mix stage.ptx", {});
    user.model = user.modelWithTemplatePath();
    user.show();
    EXPECT_FALSE(user.page->factoryButton()->isVisible());
    ASSERT_TRUE(user.page->templateName()->isVisible());
    EXPECT_TRUE(user.page->templateName()->text().contains(QString::fromUtf8("\u2026")));
    EXPECT_EQ(user.page->templateName()->toolTip(), "A very long session template name for the mix stage");
    EXPECT_EQ(user.page->templateName()->width(), CategoriesPage::templateNameWidth);

    // The pickers list their entries in their own order and edit the draft.
    QStringList colours;
    for (int i = 0; i < f.page->colorPicker()->count(); ++i)
        colours << f.page->colorPicker()->itemText(i);
    EXPECT_EQ(colours, (QStringList{"Default", "Color Palette", "None"}));
    EXPECT_EQ(f.page->namingPicker()->itemText(1), "UPPERCASE");
    // Emits the signal that the combo box sends when the user picks an entry. Index 2 is "None" in
    // the order checked above.
    f.page->colorPicker()->activated(2);
    EXPECT_EQ(f.model->draft().colorStyle, ImportSettings::ColorStyle::none);
    EXPECT_TRUE(f.model->isPresetModified());
}

TEST(CategoriesPage, TheTemplateDialogShowsAFailureUntilOK) {
    // A failure raised before the page appears shows when it does.
    auto failing = modelReadingTemplate([]() -> asio::awaitable<std::vector<TemplateTrack>> {
        throw std::runtime_error("no session");
        co_return std::vector<TemplateTrack>{};
    }, std::nullopt);
    // Runs the read to its end before there is a page, so the error is already in the model when
    // the page is built.
    runOnMain(failing->routeTrackPicker(ButtonOwner::ofCategory(ClipCategory::sfx)));
    ASSERT_TRUE(failing->templateError());
    CategoriesPage page(failing);
    page.resize(660, 700);
    page.show();
    ASSERT_TRUE(eventually([&] { return overlayIn(page) != nullptr; }));
    EXPECT_TRUE(page.isShowingTemplateError());
    EXPECT_EQ(page.shownTemplateError(), QString("Could not read the current Pro Tools session: no session"));
    ASSERT_TRUE(answer(page, "OK"));
    ASSERT_TRUE(eventually([&] { return overlayIn(page) == nullptr; }));
    EXPECT_FALSE(failing->templateError());
    // Handles the events that followed the dismissal, since one of them could have opened the
    // dialog again.
    QCoreApplication::processEvents();
    EXPECT_EQ(overlayIn(page), nullptr) << "it does not come back until the next failure";
}

TEST(CategoriesPage, TheTableOpensItsSheetsOverTheWindowAndTheyEditTheDraft) {
    CategoriesPageFixture f;
    f.show();
    auto* table = f.page->table();
    // Subcategory rows exist while their category is open, so this comes before any lookup of the
    // walla row.
    table->tableModel().toggleExpanded(ClipCategory::speech);
    const auto walla = CategoryTableRow::ofBucket("dx-crowd-walla", ClipCategory::speech);
    ASSERT_TRUE(eventually([&] { return table->recognitionButton(walla) != nullptr; }));
    EXPECT_EQ(table->recognitionButton(CategoryTableRow::ofCategory(ClipCategory::speech)), nullptr);
    // Jumps the growth to its end. A row that is still growing may have too little height for the
    // clicks below to land on its button.
    table->rowGrowth().setCurrentTime(table->rowGrowth().duration()); // the opened rows at full height

    QTest::mouseClick(table->recognitionButton(walla), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return table->sheet() && table->sheet()->isVisible(); }));
    // The overlay hands out its content as a general type, so the cast also checks that the right
    // kind of sheet was opened.
    auto* tags = dynamic_cast<SubcategoryTagPickerSheet*>(table->sheet()->sheet());
    ASSERT_NE(tags, nullptr);
    // Makes a real change first: the row's one tag goes to General. Escape then has something to
    // discard, and the check on the preset means something.
    QTest::mouseClick(tags->chips(0)[0], Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return tags->chips(0).empty(); }));
    // The key goes to the page and not to the sheet, so it has to work from there as well.
    QTest::keyClick(f.page.get(), Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return table->sheet() == nullptr; }));
    EXPECT_FALSE(f.model->isPresetModified()) << "cancelled: nothing changed";

    table->tableModel().contextMenu({walla})[0].run(); // "Rename…"
    ASSERT_TRUE(eventually([&] { return table->sheet() && table->sheet()->isVisible(); }));
    auto* rename = dynamic_cast<RenameSubcategorySheet*>(table->sheet()->sheet());
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->nameField()->text(), "Crowd / walla");
    rename->nameField()->setText("Walla");
    QTest::mouseClick(rename->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return table->sheet() == nullptr; }));
    EXPECT_EQ(f.model->draft().categorySettings.bucketName("dx-crowd-walla"), "Walla");
    EXPECT_TRUE(f.model->isPresetModified());
}

} // namespace
} // namespace kadro
