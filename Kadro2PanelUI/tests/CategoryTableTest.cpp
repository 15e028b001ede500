// The category table: its rows and drag tokens, dropping rows between rows through the view, the
// context menu and footer, and editing names in place, over a settings model on real stores.
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryItemModel.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryNameCell.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTable.h"
#include "Kadro2PanelUI/Views/Settings/Categories/InlineNameField.h"
#include "Kadro2PanelUI/Views/Settings/SettingsToggle.h"
#include "Kadro2PanelUI/tests/SettingsWindowFixture.h"

#include "KadroShared/Models/Classification/SubcategoryCatalog.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;
using CatRow = CategoryTableRow;

std::vector<std::string> rowNames(const std::vector<CategoryTableItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items)
        out.push_back(item.name);
    return out;
}

// Every sfx subcategory removed and three of the user's own, a, b and c, in that order; FX, then MX.
CategorySettings fxWithThreeOwnBuckets() {
    CategorySettings s = CategorySettings::initial();
    // Speech is left out of the order and so has no row. The last three are in the order, but the
    // table shows no row for them, which leaves FX and MX.
    s.order = {ClipCategory::sfx, ClipCategory::music, ClipCategory::unknown, ClipCategory::others,
               ClipCategory::video};
    for (const auto& sub : SubcategoryCatalog::subcategories(ClipCategory::sfx))
        s = s.removingBucket(sub.id, ClipCategory::sfx);
    // Each new subcategory is put first, so creating c, b and a in turn gives a, b, c.
    for (const char* id : {"c", "b", "a"}) {
        s = s.creatingBucket(id, ClipCategory::sfx);
        s.bucketRows[id].name = id;
    }
    return s;
}

// Holds a shown, active table on a settings model over real stores. Tests change the model or send
// events to the view, then read the rows through shown(), which lets the table catch up first.
struct CategoryTableFixture : SettingsWindowFixture {
    std::shared_ptr<SettingsPanelModel> settingsModel;
    std::unique_ptr<CategoryTable> table;

    explicit CategoryTableFixture(std::optional<CategorySettings> categories = std::nullopt) {
        // Has to be stored before makeModel, so that the model starts from these categories and
        // does not count them as a change to the preset.
        if (categories) {
            ImportSettings stored = settings->importSettings();
            stored.categorySettings = *categories;
            settings->update(stored);
        }
        settingsModel = makeModel();
        table = std::make_unique<CategoryTable>(settingsModel, [] {});
        table->resize(600, 400);
        table->show();
        table->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(table.get()));
    }
    // The table goes before the model it shows and before the stores of the base fixture.
    ~CategoryTableFixture() { table.reset(); }

    CategoryTableModel& model() { return table->tableModel(); }
    // The shown rows, grown to their height.
    std::vector<std::string> shown() {
        // The pending events come first, because handling them is what brings new rows in and may
        // start their growth. The growth is then moved to its end, since positions taken from
        // half-grown rows would miss their targets.
        QCoreApplication::processEvents();
        QVariantAnimation& growth = table->rowGrowth();
        if (growth.state() == QAbstractAnimation::Running) growth.setCurrentTime(growth.duration());
        return rowNames(table->itemModel()->items());
    }
    // The point of gap `at` of the shown rows: just inside the top of the row below it, or the bottom
    // of the last row for the gap under it.
    QPoint gapPoint(int at) {
        auto* view = table->view();
        const int count = int(table->itemModel()->items().size());
        // The gap under the last row has no row below it, so the index is held at the last one.
        // With five rows, gap 5 gives row 4 and a point near its bottom, while gap 3 gives row 3
        // and a point near its top.
        const QRect row = view->visualRect(table->itemModel()->index(std::min(at, count - 1), 1));
        return at < count ? QPoint(row.center().x(), row.top() + 3) : QPoint(row.center().x(), row.bottom() - 2);
    }
    // Presses the row and moves past the drag distance (the platform ends that drag at once), then
    // drags the view's own data for the row to the gap and drops it there.
    void dragRow(int row, int at) {
        auto* viewport = table->view()->viewport();
        const QPoint start = table->view()->visualRect(table->itemModel()->index(row, 1)).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start + QPoint(0, 2));
        QTest::mouseMove(viewport, start + QPoint(0, QApplication::startDragDistance() + 8));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, QApplication::startDragDistance() + 8));
        QCoreApplication::processEvents();
        // The caller owns the data that mimeData returns. It has to live until the drop has been
        // handled, because the events hold just a pointer to it.
        std::unique_ptr<QMimeData> data(table->itemModel()->mimeData({table->itemModel()->index(row, 0)}));
        dropData(*data, at);
    }
    void dropData(const QMimeData& data, int at) {
        auto* viewport = table->view()->viewport();
        const QPoint point = gapPoint(at);
        // Enter, move and drop follow one another as in a real drag: the view decides on the first
        // two whether and where it takes the data. sendEvent delivers at once, so each step is
        // finished before the next.
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QCoreApplication::processEvents();
    }
};

// Runs the same categories through each colour style. The style decides the colour of the category
// row, while a subcategory with a colour of its own keeps it.
TEST(CategoryTableItems, EachColourStyleGivesTheRowsItsColoursAndRecognitionTexts) {
    CategorySettings s = CategorySettings::initial();
    s = s.coloringBucket("fx-foley", 0xFF7A000B);
    // Every music tag homed in a row; all speech tags but one in General.
    for (const auto& sub : SubcategoryCatalog::subcategories(ClipCategory::speech))
        if (sub.id != "dx-sync-dialogue") s = s.removingBucket(sub.id, ClipCategory::speech);
    struct Case {
        ImportSettings::ColorStyle style;
        std::uint32_t fx;
    };
    const std::vector<Case> cases{
        {ImportSettings::ColorStyle::colorPalette, 0xFF27C1FD}, // the effects cell, row 1, column 20
        {ImportSettings::ColorStyle::proToolsDefault, 0xFF13355F},
        {ImportSettings::ColorStyle::none, 0}};
    for (const auto& c : cases) {
        CategoryTableFixture f(s);
        ImportSettings draft = f.settingsModel->draft();
        draft.colorStyle = c.style;
        f.settingsModel->setDraft(draft);
        // Opens the effects so that the foley row is among the items. Speech stays closed, which
        // the last check of the loop relies on.
        f.settingsModel->toggleExpanded(ClipCategory::sfx);
        const auto items = f.model().items();
        const auto fx = std::find_if(items.begin(), items.end(), [](auto& i) { return i.id == CatRow::ofCategory(ClipCategory::sfx); });
        ASSERT_NE(fx, items.end());
        EXPECT_EQ(fx->color, c.fx) << int(c.style);
        const auto foley = std::find_if(items.begin(), items.end(), [](auto& i) { return i.id.bucket == "fx-foley"; });
        ASSERT_NE(foley, items.end());
        EXPECT_EQ(foley->color, 0xFF7A000Bu) << "subcategory rows keep their own colours";
        // Counted from the catalogue, so the expected text follows when subcategories are added.
        // No effects row was removed, hence the same number on both sides.
        const auto m = std::to_string(SubcategoryCatalog::subcategories(ClipCategory::sfx).size());
        EXPECT_EQ(fx->recognition, m + "/" + m + " assigned");
        EXPECT_EQ(fx->recognitionHelp, m + " of " + m + " subcategories assigned below");
        const auto dx = std::find_if(items.begin(), items.end(), [](auto& i) { return i.id == CatRow::ofCategory(ClipCategory::speech); });
        EXPECT_EQ(dx->recognition, "1/5 assigned");
        EXPECT_EQ(dx->recognitionHelp,
                  "1 of 5 subcategories assigned below \u2014 the rest follows the DX settings");
        EXPECT_FALSE(dx->isOpen);
    }
    // A category without catalogue subcategories, and a subcategory where nothing lands.
    const auto others = CategoryTableItem::category(ClipCategory::others, s, 0, false);
    EXPECT_EQ(others.recognition, "\u2014");
    EXPECT_EQ(others.recognitionHelp, "");
    // A subcategory that has just been made holds no tag, so it invites the user to assign some
    // and counts as empty.
    const auto fresh = CategoryTableItem::bucket("custom-1", ClipCategory::sfx, s.creatingBucket("custom-1", ClipCategory::sfx));
    EXPECT_EQ(fresh.recognition, "Assign\u2026");
    EXPECT_TRUE(fresh.isEmptyBucket);
    EXPECT_EQ(fresh.name, "New subcategory");
}

// Reads tokens in both directions. The table covers good and broken texts, and the loop at the end
// covers the tokens of real rows.
TEST(CategoryTableItems, TokensAndTheRowsTheyGive) {
    EXPECT_EQ(CatRow::ofCategory(ClipCategory::music).dragToken(), "kadro-category:music");
    EXPECT_EQ(CatRow::ofBucket("fx-foley", ClipCategory::sfx).dragToken(), "kadro-bucket:sfx:fx-foley");
    // A subcategory's id is all that follows the category, so "a:b" keeps its colon. A doubled
    // colon after the kind is tolerated, but a missing id, an extra part after a category, an
    // unknown category or an unknown kind gives no row.
    const std::vector<std::pair<std::string, std::optional<CatRow>>> cases{
        {"kadro-category:music", CatRow::ofCategory(ClipCategory::music)},
        {"kadro-bucket:sfx:fx-foley", CatRow::ofBucket("fx-foley", ClipCategory::sfx)},
        {"kadro-bucket:sfx:a:b", CatRow::ofBucket("a:b", ClipCategory::sfx)},
        {"kadro-category::music", CatRow::ofCategory(ClipCategory::music)},
        {"kadro-bucket:sfx", std::nullopt},
        {"kadro-category:dialog", std::nullopt},
        {"kadro-category:music:x", std::nullopt},
        {"kadro-row:music", std::nullopt},
        {"", std::nullopt},
        {"hello world", std::nullopt},
    };
    for (const auto& [text, row] : cases)
        EXPECT_EQ(CatRow::fromDragToken(text), row) << text;
    // Every row's token gives the row back.
    CategoryTableFixture f;
    // Opens the three categories so that subcategory rows take part in the loop as well.
    for (ClipCategory c : {ClipCategory::speech, ClipCategory::music, ClipCategory::sfx})
        f.settingsModel->toggleExpanded(c);
    for (const auto& item : f.model().items())
        EXPECT_EQ(CatRow::fromDragToken(item.id.dragToken()), item.id) << item.id.dragToken();
}

// A gap is counted in the rows shown before the drop: 0 lies above FX and 5 below MX. A
// subcategory can move within its own category, and a category moves together with its
// subcategories.
TEST(CategoryTableDrops, RowsDroppedBetweenRowsThroughTheView) {
    using Order = std::vector<std::string>;
    const Order before{"FX", "a", "b", "c", "MX"};
    struct Case {
        const char* what;
        int row; // -1: foreign text
        int at;
        Order after;
    };
    // In "a at 3" the row is lifted out of place 1 and put in front of c, so it ends up after b.
    // Gap 4 is the end of the effects, while gap 2 lies directly under a itself and changes
    // nothing.
    const std::vector<Case> cases{
        {"a at 3", 1, 3, {"FX", "b", "a", "c", "MX"}},
        {"c at 1", 3, 1, {"FX", "c", "a", "b", "MX"}},
        {"a at 4", 1, 4, {"FX", "b", "c", "a", "MX"}},
        {"a at 2: where it is", 1, 2, before},
        {"a at 0: above its category", 1, 0, before},
        {"a at 5: past its category", 1, 5, before},
        {"a category below itself", 0, 1, before},
        {"the first to the end", 0, 5, {"MX", "FX", "a", "b", "c"}},
        {"among another category's subcategories", 4, 2, before},
        {"foreign text", -1, 2, before},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so that neither the order nor the modified mark of one case
        // carries over into the next.
        CategoryTableFixture f(fxWithThreeOwnBuckets());
        f.settingsModel->toggleExpanded(ClipCategory::sfx);
        ASSERT_EQ(f.shown(), before);
        ASSERT_FALSE(f.settingsModel->isPresetModified());
        if (c.row >= 0) {
            f.dragRow(c.row, c.at);
        } else {
            QMimeData foreign;
            foreign.setText("hello");
            f.dropData(foreign, c.at);
        }
        EXPECT_EQ(rowNames(f.model().items()), c.after) << c.what;
        EXPECT_EQ(f.shown(), c.after) << c.what;
        // A drop that leaves the order as it was must not mark the preset as modified.
        EXPECT_EQ(f.settingsModel->isPresetModified(), c.after != before) << c.what;
    }
}

TEST(CategoryTableDrops, ADragOnlyOffersACopyAndEndsWithoutChanges) {
    CategoryTableFixture f(fxWithThreeOwnBuckets());
    f.settingsModel->toggleExpanded(ClipCategory::sfx);
    f.shown();
    EXPECT_EQ(f.table->itemModel()->supportedDragActions(), Qt::CopyAction);
    // Taken from column 3, whereas dragRow uses column 0. The token names the row whichever cell
    // it is asked from.
    std::unique_ptr<QMimeData> data(f.table->itemModel()->mimeData({f.table->itemModel()->index(2, 3)}));
    EXPECT_EQ(data->text(), "kadro-bucket:sfx:b");
    // Row 2 is b, and gap 2 is the one right above it.
    f.dragRow(2, 2); // pressed, dragged away and dropped where it was
    EXPECT_EQ(f.shown(), (std::vector<std::string>{"FX", "a", "b", "c", "MX"}));
    EXPECT_FALSE(f.settingsModel->isPresetModified());
}

TEST(CategoryTableMenus, MenusAndFooterFollowTheSelection) {
    CategoryTableFixture f;
    auto& m = f.model();
    f.settingsModel->toggleExpanded(ClipCategory::speech);
    const auto ids = f.settingsModel->draft().categorySettings.orderedBucketIDs(ClipCategory::speech);
    // The checks need a first and a last row that differ, and a neighbour for the first to move
    // past.
    ASSERT_GE(ids.size(), 3u);
    // Writes a menu as a list of texts, with "-" for a divider and brackets around a disabled
    // entry, so that order, grouping and state are compared in one go.
    auto titles = [](const std::vector<CategoryTableModel::MenuEntry>& menu) {
        std::vector<std::string> out;
        for (const auto& e : menu)
            out.push_back(e.kind == CategoryTableModel::MenuEntry::Kind::divider ? "-"
                          : e.isEnabled                                          ? e.title
                                                                                 : "(" + e.title + ")");
        return out;
    };
    using Titles = std::vector<std::string>;
    const auto first = CatRow::ofBucket(ids.front(), ClipCategory::speech);
    const auto last = CatRow::ofBucket(ids.back(), ClipCategory::speech);
    EXPECT_EQ(titles(m.contextMenu({first})),
              (Titles{"Rename\u2026", "Choose What Lands Here\u2026", "-", "(Move Up)", "Move Down", "-", "Remove Subcategory"}));
    EXPECT_EQ(titles(m.contextMenu({last}))[4], "(Move Down)");
    const auto dx = CatRow::ofCategory(ClipCategory::speech), mx = CatRow::ofCategory(ClipCategory::music);
    EXPECT_EQ(titles(m.contextMenu({dx})), (Titles{"New Subcategory", "-", "(Move Up)", "Move Down"}))
        << "every tag lands somewhere: no Restore Unassigned";
    EXPECT_TRUE(m.contextMenu({dx, mx}).empty());
    // With a category among the rows, the menu offers just the removal. Its title is in the plural
    // although there is one subcategory in the selection.
    EXPECT_EQ(titles(m.contextMenu({dx, first})), (Titles{"Remove Subcategories"}));

    // Move Down on the first subcategory, then removing it brings back Restore Unassigned.
    m.contextMenu({first})[4].run();
    EXPECT_EQ(f.settingsModel->draft().categorySettings.orderedBucketIDs(ClipCategory::speech)[1], ids.front());
    EXPECT_TRUE(f.settingsModel->isPresetModified());
    m.setSelection({dx, first});
    // Removes the subcategory and leaves the category in place, yet both go out of the selection.
    m.contextMenu(m.selection())[0].run();
    EXPECT_TRUE(m.selection().empty()) << "every given row leaves the selection";
    const auto menu = m.contextMenu({dx});
    ASSERT_EQ(menu[1].title, "Restore Unassigned");
    ASSERT_EQ(menu[1].children.size(), 1u);
    EXPECT_EQ(menu[1].children[0].title, SubcategoryCatalog::subcategory(ids.front())->name);
    // Restoring brings the number of rows back to what it was, which the lookups by ids further
    // down depend on.
    menu[1].children[0].run();
    EXPECT_EQ(f.settingsModel->draft().categorySettings.orderedBucketIDs(ClipCategory::speech).size(), ids.size());

    // The widget's menu holds the same entries; the footer follows the selection.
    const auto top = f.settingsModel->draft().categorySettings.orderedBucketIDs(ClipCategory::speech).front();
    auto shown = f.table->contextMenu({CatRow::ofBucket(top, ClipCategory::speech)});
    // Five entries and two dividers, as in the list above. Action 3 is "Move Up", disabled for a
    // first row.
    ASSERT_EQ(shown->actions().size(), 7);
    EXPECT_FALSE(shown->actions()[3]->isEnabled());
    m.setSelection({dx, mx});
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.table->addButton()->isEnabled()) << "two rows selected";
    EXPECT_FALSE(f.table->removeButton()->isEnabled());
    m.setSelection({CatRow::ofBucket(ids[0], ClipCategory::speech), CatRow::ofBucket(ids[1], ClipCategory::speech)});
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.table->addButton()->isEnabled()) << "two rows of the same category";
    EXPECT_TRUE(f.table->removeButton()->isEnabled());
}

TEST(CategoryTableMenus, DeleteWithOnlyCategoriesAndAddOpeningAClosedCategory) {
    CategoryTableFixture f;
    auto& m = f.model();
    const auto before = f.settingsModel->draft();
    const auto dx = CatRow::ofCategory(ClipCategory::speech), mx = CatRow::ofCategory(ClipCategory::music);
    m.setSelection({dx, mx});
    // The key event is sent to the view, as it would be while the user works in the table.
    f.table->view()->setFocus();
    QTest::keyClick(f.table->view(), Qt::Key_Delete);
    EXPECT_EQ(f.settingsModel->draft(), before);
    EXPECT_EQ(m.selection(), (CategoryTableModel::Rows{dx, mx})) << "a selection of categories is left untouched";
    EXPECT_FALSE(f.settingsModel->isPresetModified());

    m.setSelection({mx});
    QCoreApplication::processEvents();
    // The category has to be closed at this point, or the check after the click would prove
    // nothing about opening it.
    ASSERT_FALSE(f.settingsModel->expandedCategories().contains(ClipCategory::music));
    QTest::mouseClick(f.table->addButton(), Qt::LeftButton);
    EXPECT_TRUE(f.settingsModel->expandedCategories().contains(ClipCategory::music));
    const auto ids = f.settingsModel->draft().categorySettings.orderedBucketIDs(ClipCategory::music);
    ASSERT_EQ(ids.size(), SubcategoryCatalog::subcategories(ClipCategory::music).size() + 1);
    // rfind with position 0 looks at the start of the text alone, so this asks whether the id
    // begins with "custom-".
    EXPECT_EQ(ids.front().rfind("custom-", 0), 0u) << "the new row comes first";
    EXPECT_TRUE(eventually([&] { return f.table->nameCell(CatRow::ofBucket(ids.front(), ClipCategory::music)); }));

    // The Delete key removes the selected subcategory.
    m.setSelection({CatRow::ofBucket(ids.front(), ClipCategory::music)});
    QTest::keyClick(f.table->view(), Qt::Key_Delete);
    EXPECT_EQ(f.settingsModel->draft().categorySettings.orderedBucketIDs(ClipCategory::music).size(), ids.size() - 1);
}

// Rows that come in while the table shows grow from no height to a row's on the structural spring, the
// rows below moving down with them; under Reduce Motion they come at full height.
TEST(CategoryTableMotion, RowsThatComeInGrowOnTheStructuralSpring) {
    CategoryTableFixture f;
    auto& m = f.model();
    const auto mx = CatRow::ofCategory(ClipCategory::music);
    // Finds the row by its id on each call, because added rows shift the numbers of those below.
    // The result is -1 while the row has not come in.
    const auto rowOf = [&](const CatRow& id) {
        const auto& items = f.table->itemModel()->items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].id == id) return int(i);
        return -1;
    };
    const auto height = [&](int row) { return f.table->view()->rowHeight(row); };
    QVariantAnimation& growth = f.table->rowGrowth();
    EXPECT_EQ(growth.state(), QAbstractAnimation::Stopped) << "the first rows show at once";
    m.setSelection({mx});
    QCoreApplication::processEvents();
    QTest::mouseClick(f.table->addButton(), Qt::LeftButton);
    const auto ids = f.settingsModel->draft().categorySettings.orderedBucketIDs(ClipCategory::music);
    const CatRow added = CatRow::ofBucket(ids.front(), ClipCategory::music);
    ASSERT_TRUE(eventually([&] { return rowOf(added) >= 0; }));
    ASSERT_EQ(growth.state(), QAbstractAnimation::Running);
    EXPECT_EQ(growth.duration(), AppMotion::structural().milliseconds);
    // Taken once the new rows are in, so the numbers hold for the height checks that follow.
    const int row = rowOf(added), category = rowOf(mx);
    // The test sets the animation's time itself, so the heights do not depend on how fast the
    // machine runs.
    growth.setCurrentTime(0);
    EXPECT_EQ(height(row), 0);
    EXPECT_EQ(height(row + 1), 0) << "the opened category's other rows grow too";
    EXPECT_EQ(height(category), 30) << "a row that was there keeps its height";
    // A quarter of the way the height has to lie strictly between 0 and the full 30, which rules
    // out a row that jumps straight to its end.
    growth.setCurrentTime(growth.duration() / 4);
    EXPECT_GT(height(row), 0);
    EXPECT_LT(height(row), 30);
    growth.setCurrentTime(growth.duration());
    for (int r = 0; r < f.table->itemModel()->rowCount(); ++r)
        EXPECT_EQ(height(r), 30) << r;

    // Sets the shared flag for the rest of the scope. The destructor puts it back even when an
    // ASSERT returns early, so that later tests do not run with reduced motion.
    struct Calm {
        Calm() { norvi::editor::ReduceMotion::set(true); }
        ~Calm() { norvi::editor::ReduceMotion::set(false); }
    } calm;
    // The category is open by now, so this click brings in a single row.
    const int before = f.table->itemModel()->rowCount();
    QTest::mouseClick(f.table->addButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return f.table->itemModel()->rowCount() == before + 1; }));
    EXPECT_EQ(growth.state(), QAbstractAnimation::Stopped);
    for (int r = 0; r < f.table->itemModel()->rowCount(); ++r)
        EXPECT_EQ(height(r), 30) << r;
}

TEST(CategoryTableNames, NamesAreTrimmedCutAndRevertedInPlace) {
    CategoryTableFixture f;
    f.settingsModel->toggleExpanded(ClipCategory::speech);
    ASSERT_TRUE(eventually([&] { return f.table->nameCell(CatRow::ofBucket("dx-crowd-walla", ClipCategory::speech)); }));
    auto* dx = f.table->nameCell(CatRow::ofCategory(ClipCategory::speech))->nameField();
    // Selects the old text first, so that the typed keys replace it and are not added to it.
    auto type = [](InlineNameField* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    };
    // Trimmed, the text is 29 characters long. Its first 20 are "Dialogue and Voice O": 8 + 1 + 3
    // + 1 + 5 + 1 and the O.
    type(dx, "  Dialogue and Voice Over Stems  ");
    QTest::keyClick(dx, Qt::Key_Return);
    EXPECT_EQ(f.settingsModel->draft().categorySettings.name(ClipCategory::speech), "Dialogue and Voice O")
        << "25 characters and more are stored as 20, trimmed";
    ASSERT_TRUE(eventually([&] { return dx->text() == "Dialogue and Voice O"; }));

    // Kept to show that neither the blank entry nor Escape has changed anything in the draft.
    const auto stored = f.settingsModel->draft();
    type(dx, "   ");
    QTest::keyClick(dx, Qt::Key_Return);
    EXPECT_EQ(dx->text(), "Dialogue and Voice O") << "blanks revert";
    type(dx, "Other");
    QTest::keyClick(dx, Qt::Key_Escape);
    EXPECT_EQ(dx->text(), "Dialogue and Voice O") << "Escape reverts";
    EXPECT_FALSE(dx->hasFocus());
    EXPECT_EQ(f.settingsModel->draft(), stored);

    // A subcategory's name is handed over whole, trimmed only.
    auto* walla = f.table->nameCell(CatRow::ofBucket("dx-crowd-walla", ClipCategory::speech))->nameField();
    // Trimmed, this has 26 characters, more than the 20 that a category keeps, and it is stored
    // uncut.
    type(walla, " Walla and background crowd ");
    QTest::keyClick(walla, Qt::Key_Return);
    EXPECT_EQ(f.settingsModel->draft().categorySettings.bucketName("dx-crowd-walla"), "Walla and background crowd");

    // An editor survives a mono switch elsewhere in the draft.
    ASSERT_TRUE(eventually([&] { return walla->name() == "Walla and background crowd"; }));
    // Typed but not committed, so the text exists in the field alone and would be lost if the
    // field were made again.
    type(walla, "Half typed");
    f.model().setMono(CatRow::ofCategory(ClipCategory::music), true);
    ASSERT_TRUE(eventually([&] { return f.table->monoSwitch(CatRow::ofCategory(ClipCategory::music))->isOn(); }));
    QCoreApplication::processEvents();
    // Compares the pointer: the same field must still be in the cell, not a new one with the same
    // name.
    EXPECT_EQ(f.table->nameCell(CatRow::ofBucket("dx-crowd-walla", ClipCategory::speech))->nameField(), walla);
    EXPECT_EQ(walla->text(), "Half typed");
}

TEST(CategoryTableNames, TheTableKeepsThreeRowsOfHeight) {
    // A row is 30 high. Ten rows take 300, which leaves 34 of the 334 for the rest, and 124 - 34 =
    // 90 is the height of three rows, kept even when there are none.
    EXPECT_EQ(CategoryTableModel::tableHeight(0), 124);
    EXPECT_EQ(CategoryTableModel::tableHeight(10), 334);
    // The blanks are trimmed before the comparison, so "  Name " equals the present name and there
    // is nothing to commit.
    EXPECT_EQ(InlineNameField::committed("  Name ", "Name"), std::nullopt);
    EXPECT_EQ(InlineNameField::committed("  New ", "Name"), "New");
}

} // namespace
} // namespace kadro
