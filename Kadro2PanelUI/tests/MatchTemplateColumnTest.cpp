// The track-matching column, its picker and the template-track menu offscreen over a step model: menu
// states and search, plate states, the popover's pick, modifier clicks, the context menu's count and
// assignment, group headers and dividers, the header while loading and after a failed read.
#include "Kadro2PanelUI/Components/Support/HairlineRule.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/AAFGroupHeader.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/ColorDot.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/MatchTemplateColumn.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/MatchTemplateRowView.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/PanelSearchFocus.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackMenu.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackPicker.h"
#include "Kadro2PanelUI/tests/SessionDataStepFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <gmock/gmock.h>

namespace kadro {
namespace {

using MatchClick = MatchTemplateRows::ClickKind;
using MatchDestination = MatchTemplateRows::Destination;

// The template the menu, picker and column tests share. Its order matters because tests pick by
// index: the menu puts "New Track" first, so entry 1 is DX and entry 2 is MX. It mixes tracks with
// and without a colour, a track that names "Music" in its last field, a folder of that name, and
// an accented name for the search.
std::vector<TemplateTrack> matchTemplate() {
    using K = TemplateTrack::Kind;
    return {{"DX", 0xFF3366CCu, K::audio, std::nullopt},
            {"MX", std::nullopt, K::audio, std::nullopt},
            {"VOX Lead", std::nullopt, K::audio, "Music"},
            {"Café", std::nullopt, K::audio, std::nullopt},
            {"Music", 0xFF00AA00u, K::folder, std::nullopt}};
}

// Collects the visible entries in menu order, "New Track" included; the note is not an entry and
// is checked separately.
QStringList entryTitles(const TemplateTrackMenu& menu) {
    QStringList out;
    for (auto* e : menu.entries())
        out << e->text();
    return out;
}

TEST(TemplateTrackMenuWidgetTest, SearchNotesClearButtonAndPicks) {
    // A pick of "New Track" arrives as an empty optional, a template track as its name.
    std::vector<std::optional<std::string>> picks;
    TemplateTrackMenu menu("New Track", std::nullopt, matchTemplate(), std::nullopt,
                           [&](const std::optional<std::string>& name) { picks.push_back(name); });
    menu.show();
    EXPECT_EQ(entryTitles(menu), (QStringList{"New Track", "DX", "MX", "VOX Lead", "Café", "Music"}));
    EXPECT_FALSE(menu.clearButton()->isVisible());
    struct Case {
        const char* query;
        QStringList titles;
        QString note;
    };
    // The cases fix the search rules. Blanks alone filter nothing, surrounding blanks are ignored
    // and case does not matter, even for É, but accents do: "cafe" misses "Café". "New Track"
    // stays through every search, and the note quotes the query as typed, blanks included.
    const std::vector<Case> cases{{"   ", {"New Track", "DX", "MX", "VOX Lead", "Café", "Music"}, ""},
                                  {" vox ", {"New Track", "VOX Lead"}, ""},
                                  {"cafe", {"New Track"}, "No tracks match \"cafe\""},
                                  {"CAFÉ", {"New Track", "Café"}, ""},
                                  {" zz ", {"New Track"}, "No tracks match \" zz \""}};
    for (const auto& c : cases) {
        menu.searchField()->setText(QString::fromUtf8(c.query));
        EXPECT_EQ(entryTitles(menu), c.titles) << c.query;
        // A missing note counts as empty text, so one comparison covers cases with and without a
        // note.
        EXPECT_EQ(menu.note() ? menu.note()->text() : QString(), c.note) << c.query;
        // The button follows the raw text, not the trimmed query: three blanks filter nothing, yet
        // can be cleared.
        EXPECT_TRUE(menu.clearButton()->isVisible()) << c.query;
    }
    // Clearing also brings back the full list, which the picks below need: the last query had left
    // only "New Track", and entry 2 must be MX again.
    QTest::mouseClick(menu.clearButton(), Qt::LeftButton);
    EXPECT_EQ(menu.searchField()->text(), "");
    EXPECT_FALSE(menu.clearButton()->isVisible());

    QTest::mouseClick(menu.entries()[0], Qt::LeftButton);
    QTest::mouseClick(menu.entries()[2], Qt::LeftButton);
    EXPECT_EQ(picks, (std::vector<std::optional<std::string>>{std::nullopt, "MX"}));

    // No list at all means the tracks are still loading, while an empty list means there are none.
    // With the empty list the note reads "No tracks found" even when a query is typed, instead of
    // quoting the query.
    menu.setChoice(std::nullopt, std::nullopt); // back to loading while open
    EXPECT_EQ(menu.note()->text(), "Loading\u2026");
    EXPECT_EQ(menu.entries().size(), 1u);
    menu.setChoice(std::nullopt, std::vector<TemplateTrack>{});
    menu.searchField()->setText("x");
    EXPECT_EQ(menu.note()->text(), "No tracks found");
}

TEST(TemplateTrackPickerTest, PlateStatesAndAPickThroughThePopover) {
    // The window is much larger than the picker, which leaves a point near its lower right corner
    // for the click outside the popover.
    QWidget window;
    window.resize(600, 500);
    std::vector<std::optional<std::string>> picks;
    auto* picker = new TemplateTrackPicker({MatchDestination::newTrack(), 0xFF3366CCu, matchTemplate()},
                                           [&](const std::optional<std::string>& name) { picks.push_back(name); }, &window);
    picker->setGeometry(20, 20, 240, 28);
    window.show();
    EXPECT_EQ(picker->label(), "New Track");
    EXPECT_TRUE(picker->isLabelSecondary());
    EXPECT_EQ(picker->accessibleName(), "Template track: New Track");
    // Foley is not among the template's tracks, yet the plate shows its name, and in the primary
    // style: the label comes from the destination, not from a lookup in the list.
    picker->setInputs({MatchDestination::onTemplate("Foley", true), 0xFF3366CCu, matchTemplate()});
    EXPECT_EQ(picker->label(), "Foley");
    EXPECT_FALSE(picker->isLabelSecondary());
    EXPECT_EQ(picker->accessibleName(), "Template track: Foley");
    picker->setInputs({MatchDestination::onTemplate("DX", false), 0xFF3366CCu, matchTemplate()});

    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_TRUE(picker->isPresented());
    auto* menu = picker->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->model().chosenName, "DX");
    // Focus arrives through the event loop, so it is awaited rather than checked straight after
    // the click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->searchField()->hasFocus(); }, 5000));
    QTest::mouseClick(menu->entries()[2], Qt::LeftButton); // MX
    EXPECT_EQ(picks, (std::vector<std::optional<std::string>>{"MX"}));
    EXPECT_FALSE(picker->isPresented());

    // A click outside the popover closes it and picks nothing.
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_TRUE(picker->isPresented());
    auto* outside = window.childAt(580, 480); // the popover's catcher over the window
    ASSERT_NE(outside, nullptr);
    // mouseClick takes coordinates of the widget it clicks, so the window's point is mapped into
    // the catcher's.
    QTest::mouseClick(outside, Qt::LeftButton, {}, outside->mapFrom(&window, QPoint(580, 480)));
    EXPECT_FALSE(picker->isPresented());
    EXPECT_EQ(picks.size(), 1u);
}

// The tree holds a read-only field, a box with a field inside, and a plain field. The search must
// skip the first and enter the box before looking at its later sibling; a level-by-level search
// would return the last field instead. A null root and a root without fields both give null.
TEST(PanelSearchFocusTest, FindsTheFirstEditableFieldDepthFirst) {
    QWidget root;
    auto* readOnly = new QLineEdit(&root);
    readOnly->setReadOnly(true);
    auto* box = new QWidget(&root);
    auto* inner = new QLineEdit(box);
    new QLineEdit(&root);
    EXPECT_EQ(PanelSearchFocus::editableField(&root), inner);
    EXPECT_EQ(PanelSearchFocus::editableField(nullptr), nullptr);
    QWidget empty;
    EXPECT_EQ(PanelSearchFocus::editableField(&empty), nullptr);
}

TEST(ColorDotTest, OneImagePerColourAndARingForNone) {
    // The cache outlives a single test, so only its growth is checked. At most two images are
    // added, one for the red and one for the ring, and fewer if either was cached already.
    const auto before = ColorDot::cachedCount();
    const QPixmap red = ColorDot::image(0x80FF0000u);
    EXPECT_EQ(ColorDot::image(0x80FF0000u).cacheKey(), red.cacheKey());
    // A colour of 0 is treated like no colour, so both share the ring's image. Equal cache keys
    // mean the very same pixmap, not just equal pixels.
    EXPECT_EQ(ColorDot::image(std::nullopt).cacheKey(), ColorDot::image(0u).cacheKey());
    EXPECT_LE(ColorDot::cachedCount(), before + 2);
    const QImage drawn = red.toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2).alpha(), 255); // alpha byte not drawn
    // The size is in device-independent units, so it holds at any screen scale.
    EXPECT_EQ(red.deviceIndependentSize(), QSizeF(10, 10));
}

// Runs the real column over the model of a SessionDataStep. Tests load rows and call showColumn()
// in either order, then settle() before they touch row views, because the views follow the model
// through the event loop. Clicks go to the widgets, while selections and destinations are mostly
// read back from the model.
class MatchTemplateColumnTest : public ::testing::Test {
protected:
    void showColumn() {
        window = std::make_unique<QWidget>();
        column = new MatchTemplateColumn(*step.model, window.get());
        column->resize(520, 700);
        window->resize(520, 700);
        window->show();
    }
    // Waits until there are as many row views as model rows, then lets events run for another 20
    // ms, since equal counts do not show that the views' contents are up to date.
    void settle() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return column->rowViews().size() == step.model->rows().size(); }, 5000));
        QTest::qWait(20);
    }
    // at() throws if the view has not been built yet, where plain indexing would be undefined.
    MatchTemplateRowView* rowView(std::size_t i) const { return column->rowViews().at(i); }
    // Clicks near the row's left end at half its height; without a point, mouseClick would aim at
    // the centre.
    void click(std::size_t i, Qt::KeyboardModifiers keys) {
        QTest::mouseClick(rowView(i), Qt::LeftButton, keys, QPoint(30, rowView(i)->height() / 2));
    }
    // Translates the selected ids into row positions, so tests can state a selection as plain
    // indices.
    std::set<std::size_t> selected() const {
        std::set<std::size_t> out;
        const auto rows = step.model->rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (step.model->selection().contains(rows[i].id)) out.insert(i);
        return out;
    }

    // Declared first and so destroyed last: the window and the column built over this model go
    // before it.
    testing::SessionDataStep step;
    std::unique_ptr<QWidget> window;
    // Owned by the window, its parent widget, so it is never deleted here.
    MatchTemplateColumn* column = nullptr;
};

TEST_F(MatchTemplateColumnTest, GroupHeadersAndDividersOrNoProject) {
    // Shown before anything is loaded, so the list holds just the placeholder label.
    showColumn();
    ASSERT_EQ(column->listItems().size(), 1u);
    auto* empty = dynamic_cast<QLabel*>(column->listItems()[0]);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "No project loaded");

    step.load({{"Boom", ClipCategory::speech, "Reel 1.aaf"},
               {"Lav", ClipCategory::speech, "Reel 1.aaf"},
               {"Score", ClipCategory::music, "Reel 2.aaf"},
               {"Walla", ClipCategory::others, ""},
               {"Door", ClipCategory::sfx, "Reel 2.aaf"}});
    settle();
    QStringList shape;
    for (auto* w : column->listItems()) {
        if (auto* h = dynamic_cast<AAFGroupHeader*>(w)) shape << "header " + h->name();
        else if (auto* r = dynamic_cast<MatchTemplateRowView*>(w)) shape << QString::fromStdString(r->row().name);
        else if (dynamic_cast<HairlineRule*>(w)) shape << "-";
    }
    // Rows keep their load order, and a header appears wherever a row's AAF differs from that of
    // the row before. Walla has no AAF and gets no header, but it ends the run of Reel 2.aaf, so
    // Door needs that header again. A divider follows each row except the last.
    EXPECT_EQ(shape, (QStringList{"header Reel 1.aaf", "Boom", "-", "Lav", "-", "header Reel 2.aaf", "Score", "-",
                                  "Walla", "-", "header Reel 2.aaf", "Door"}));
}

TEST_F(MatchTemplateColumnTest, ModifierClicksSelectThroughTheModel) {
    step.load({{"A", ClipCategory::speech, ""}, {"B", ClipCategory::speech, ""}, {"C", ClipCategory::speech, ""},
               {"D", ClipCategory::music, ""}, {"E", ClipCategory::music, ""}, {"F", ClipCategory::music, ""}});
    showColumn();
    settle();
    click(4, Qt::ShiftModifier); // no anchor: the row alone
    EXPECT_EQ(selected(), (std::set<std::size_t>{4}));
    // A plain click makes row 2 the anchor, so the Shift click on row 5 selects 2 to 5.
    click(2, Qt::NoModifier);
    click(5, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::set<std::size_t>{2, 3, 4, 5}));
    // Extending adds to the selection: the range 0 to 2 joins the rows 2 to 5 already chosen.
    // Replacing it would leave only 0, 1 and 2.
    click(0, Qt::ShiftModifier); // the anchor stays on the third row
    EXPECT_EQ(selected(), (std::set<std::size_t>{0, 1, 2, 3, 4, 5}));
    click(1, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::set<std::size_t>{0, 2, 3, 4, 5}));
    // The row views show the selection only after the model's change has reached them, hence the
    // wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowView(2)->isSelected() && !rowView(1)->isSelected(); }, 5000));
    // With both keys held, Shift wins.
    EXPECT_EQ(MatchTemplateRowView::clickKind(Qt::ShiftModifier | Qt::ControlModifier), MatchClick::extend);
}

TEST_F(MatchTemplateColumnTest, ContextMenuCountsItsTargetsAndAssigns) {
    step.load({{"A", ClipCategory::speech, ""}, {"B", ClipCategory::speech, ""}, {"C", ClipCategory::speech, ""},
               {"D", ClipCategory::music, ""}});
    step.enterWith(matchTemplate());
    showColumn();
    settle();
    click(0, Qt::NoModifier);
    click(1, Qt::ControlModifier);
    click(2, Qt::ControlModifier);

    // The menu is created without a parent, so the test owns it and must free it.
    std::unique_ptr<QMenu> onSelected(rowView(1)->assignMenu(nullptr));
    const auto items = onSelected->actions();
    // Two fixed items come first, the disabled title and "New Track", followed by the five
    // template tracks: seven in all.
    ASSERT_EQ(items.size(), 2 + int(matchTemplate().size()));
    EXPECT_EQ(items[0]->text(), "Assign 3 tracks to:");
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(items[1]->text(), "New Track");
    items[1]->trigger();
    // The menu was opened on row 1, but the choice applies to the whole selection, rows 0 to 2.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(step.model->destination(step.model->rows()[i]), MatchDestination::newTrack()) << i;

    // Row 3 is not selected, so its menu counts that row alone. Assigning from it leaves row 3 as
    // the only selected row instead of adding it to the other three.
    std::unique_ptr<QMenu> onOther(rowView(3)->assignMenu(nullptr));
    EXPECT_EQ(onOther->actions()[0]->text(), "Assign 1 track to:");
    onOther->actions()[2]->trigger(); // DX
    EXPECT_EQ(selected(), (std::set<std::size_t>{3}));
    settle();
    EXPECT_EQ(rowView(3)->picker()->inputs().destination, MatchDestination::onTemplate("DX", false));
}

TEST_F(MatchTemplateColumnTest, HeaderWhileLoadingAndAfterAFailedRead) {
    step.load({{"A", ClipCategory::speech, ""}});
    showColumn();
    // This starts a read whose promise stays open until the test settles it, which holds the
    // column in its loading state.
    step.model->enterFromVisualizer(std::nullopt, std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return column->spinner()->isVisible() && !column->refreshButton()->isVisible(); }, 5000));
    std::unique_ptr<QMenu> loading(rowView(0)->assignMenu(nullptr));
    EXPECT_EQ(loading->actions().size(), 2); // title and "New Track"
    // No list means loading here, as in the menu; after the failed read below the picker gets an
    // empty list, so it no longer appears to be loading.
    EXPECT_EQ(rowView(0)->picker()->inputs().tracks, std::nullopt);

    step.reads.promises.back().fail(std::make_exception_ptr(std::runtime_error("Pro Tools is gone")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return column->hint()->isVisible() && !column->spinner()->isVisible(); }, 5000));
    // The hint shows the view model's fixed text, not the message of the exception.
    EXPECT_EQ(column->hint()->text(), QString::fromUtf8(SessionDataViewModel::failureHintText));
    EXPECT_TRUE(column->refreshButton()->isVisible());
    EXPECT_EQ(rowView(0)->picker()->inputs().tracks, std::vector<TemplateTrack>{});
    QTest::mouseClick(column->refreshButton(), Qt::LeftButton);
    // Entering made one read and the refresh makes the second, so a failed read can be retried
    // from the header.
    EXPECT_TRUE(QTest::qWaitFor([&] { return step.reads.promises.size() == 2; }, 5000));
}

} // namespace
} // namespace kadro
