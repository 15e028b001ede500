/*
 * Shows the category table and turns what the user does in it into calls on the table model.
 * Changes come back through refresh(), which hands the rows to the item model and then brings
 * height, selection, footer buttons and sheet into line. The item model's signals drive the cell
 * widgets: an inserted row gets its cells made, a changed row gets them updated, a removed row
 * loses its entry in `cells_`. That map is keyed by row id, since row numbers shift. The signals
 * are connected before the constructor's first refresh(), which fills the table through them.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTable.h"

#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryItemModel.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryNameCell.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategorySheetOverlay.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTemplateTrackButton.h"
#include "Kadro2PanelUI/Views/Settings/Categories/RenameSubcategorySheet.h"
#include "Kadro2PanelUI/Views/Settings/Categories/SubcategoryTagPickerSheet.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsToggle.h"

#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kadro {
namespace {

constexpr int categoryRowHeight = 30;

QColor categoryTertiaryText() { return PanelColors::tertiaryInk(); }
QColor categorySecondaryText() { return PanelColors::white(0.55); }

// A subcategory's Recognition cell: its text on one line, cut at the end, fainter for an empty row.
class RecognitionButton final : public QAbstractButton {
public:
    RecognitionButton() {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    void setItem(const CategoryTableItem& item) {
        setText(QString::fromStdString(item.recognition));
        setToolTip(QString::fromStdString(item.recognitionHelp));
        isFaint_ = item.isEmptyBucket;
        // setText() repaints when the text differs, but faintness can change while the text stays
        // the same.
        update();
    }
    QSize sizeHint() const override { return {80, categoryRowHeight}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(isFaint_ ? categoryTertiaryText() : categorySecondaryText());
        // The 6 px inset on both sides counts for the cut as well: a cell 110 px wide leaves 98 px
        // for the text.
        const QRect box = rect().adjusted(6, 0, -6, 0);
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }

private:
    bool isFaint_ = false;
};

// Submenus are filled by the same function, each into the menu that addMenu() creates and its
// parent menu owns.
void fillCategoryMenu(QMenu& menu, const std::vector<CategoryTableModel::MenuEntry>& entries) {
    using Kind = CategoryTableModel::MenuEntry::Kind;
    for (const auto& entry : entries) {
        if (entry.kind == Kind::divider) {
            menu.addSeparator();
            continue;
        }
        if (entry.kind == Kind::submenu) {
            fillCategoryMenu(*menu.addMenu(QString::fromStdString(entry.title)), entry.children);
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(entry.title));
        action->setEnabled(entry.isEnabled);
        if (entry.isDestructive) action->setProperty("kadroDestructive", true);
        // `run` is copied because the entries are a temporary in contextMenu() and are gone before
        // an action can be triggered. An entry without a function does nothing.
        QObject::connect(action, &QAction::triggered, &menu, [run = entry.run] {
            if (run) run();
        });
    }
}

// The table's rounded outline (painted: a style sheet would give the table the host application's
// palette).
class CategoryTableFrame final : public QFrame {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(PanelColors::white(0.12), 1));
        painter.setBrush(Qt::NoBrush);
        // The half pixel keeps the 1 px line inside the widget: at a width of 200 it runs from 0.5
        // to 199.5 and covers 0 to 200.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

} // namespace

CategoryTableView::CategoryTableView(CategoryTableModel& table, QWidget* parent) : QTableView(parent), table_(table) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bars: refresh() sets the view's height from the number of rows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    // Fixed stops the user from resizing rows but not resizeSection(), which placeGrowingRows()
    // depends on.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(categoryRowHeight);
    horizontalHeader()->setFixedHeight(28);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setToolTip(QString::fromUtf8(CategoryTableModel::tableHelp));
}

void CategoryTableView::mousePressEvent(QMouseEvent* event) {
    // Noted before the base class handles the press, so that startDrag() knows the row the drag
    // began on, which need not be the current one. A press on empty space leaves it invalid, and
    // the drag falls back to the current row.
    pressed_ = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
}

void CategoryTableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        table_.removeSelected();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// The pressed row's token only, offered as a copy: the view never removes the dragged rows.
void CategoryTableView::startDrag(Qt::DropActions) {
    const QModelIndex row = pressed_.isValid() ? QModelIndex(pressed_) : currentIndex();
    if (!row.isValid()) return;
    // One index is enough, as the mime data is the token of the first index's row; the other
    // selected rows do not travel.
    QMimeData* data = model()->mimeData({model()->index(row.row(), 0)});
    if (!data) return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data.
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

CategoryTable::CategoryTable(std::shared_ptr<SettingsPanelModel> model, std::function<void()> onChooseTemplate,
                             QWidget* parent)
    : QWidget(parent), table_(std::move(model)), onChooseTemplate_(std::move(onChooseTemplate)),
      items_(new CategoryItemModel([this](const std::optional<std::string>& text, std::int64_t at,
                                          const std::vector<CategoryTableItem>& shown) { table_.drop(text, at, shown); },
                                   this)),
      view_(new CategoryTableView(table_)) {
    auto* column = BoxLayouts::column(this, {}, 2);
    auto* frame = new CategoryTableFrame;
    frame->setObjectName("categoryTableFrame");
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(1, 1, 1, 1);
    inside->addWidget(view_);
    column->addWidget(frame);
    column->addWidget(makeFooter());

    // setModel() has to come first: it gives the header its sections, which the resize modes below
    // are set on, and the view its selection model, which is connected further down.
    view_->setModel(items_);
    auto* header = view_->horizontalHeader();
    // The name column takes what the others leave: with the widths below, a view 700 px wide gives
    // it 700 - 110 - 140 - 100 = 350.
    header->setSectionResizeMode(CategoryItemModel::name, QHeaderView::Stretch);
    header->setSectionResizeMode(CategoryItemModel::recognition, QHeaderView::Interactive);
    header->setSectionResizeMode(CategoryItemModel::templateTrack, QHeaderView::Interactive);
    header->setSectionResizeMode(CategoryItemModel::mono, QHeaderView::Fixed);
    header->setMinimumSectionSize(90);
    view_->setColumnWidth(CategoryItemModel::recognition, 110);
    view_->setColumnWidth(CategoryItemModel::templateTrack, 140);
    view_->setColumnWidth(CategoryItemModel::mono, 100);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { showContextMenu(at); });
    connect(items_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row)
            makeCells(row);
        growRows(first, last);
    });
    // The signal sent before the removal is used because the ids are still needed to find the
    // entries. Just the map entries go here; the widgets belong to the view, which deletes them
    // with their rows.
    connect(items_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row)
            cells_.erase(items_->items()[std::size_t(row)].id);
    });
    connect(items_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row(); ++row)
            updateCells(row);
    });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChangedInView(); });
    rowGrowth_.setParent(this); // a member: it leaves its parent before the parent goes
    AppMotion::structural().drive(rowGrowth_, this, [this](double t) { placeGrowingRows(t); });

    settingsRefresh_ = std::make_unique<QueuedRefresh>(table_.settings(), this, [this] { refresh(); });
    tableRefresh_ = std::make_unique<QueuedRefresh>(table_, this, [this] { refresh(); });
    refresh();
}

CategoryTable::~CategoryTable() {
    // The sheet is a child of the window, not of this table, so it would stay behind with
    // callbacks that point here. If the window has already deleted it, the pointer is null and
    // this does nothing.
    delete sheet_.data();
    // A name field commits its edit as it loses the focus, which happens as the widgets go: they go while
    // the table model they write to is still there.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// Called for each inserted range. Two ranges arriving in one go both find the animation at time 0,
// so the second joins the first in `growing_`; once time has passed, the earlier rows are set to
// full height and dropped from the list. While the table is hidden or has no structural motion,
// rows simply keep the default height.
void CategoryTable::growRows(int first, int last) {
    if (!isVisible() || !CategoryTableModel::structuralMotion()) return;
    // Rows still growing from an earlier change take their height (rows of this change, which come in
    // one by one, grow together); the new ones start from none.
    if (rowGrowth_.state() != QAbstractAnimation::Running || rowGrowth_.currentTime() > 0) placeGrowingRows(1);
    for (int row = first; row <= last; ++row)
        growing_.emplace_back(items_->index(row, 0));
    // A stopped animation starts again from the beginning. The rows are set to no height before
    // that, so they are not seen at full height first.
    rowGrowth_.stop();
    placeGrowingRows(0);
    rowGrowth_.start();
}

// Half way gives 15 px of 30, and a progress of 1.1 is held at 30. Persistent indexes follow their
// rows when others come or go, and a row removed while growing is skipped. The first progress of 1
// or more empties the list, so later values move nothing.
void CategoryTable::placeGrowingRows(double progress) {
    const int height = int(std::lround(categoryRowHeight * std::clamp(progress, 0.0, 1.0)));
    for (const QPersistentModelIndex& row : growing_)
        if (row.isValid()) view_->verticalHeader()->resizeSection(row.row(), height);
    if (progress >= 1) growing_.clear();
}

QWidget* CategoryTable::makeFooter() {
    auto* footer = new QWidget;
    auto* line = BoxLayouts::row(footer, {10, 4, 10, 4}, 6);
    auto* add = new SymbolButton("plus", 12);
    add->setToolTip(QString::fromUtf8(CategoryTableModel::addHelp));
    add->setAccessibleName("Add subcategory");
    auto* remove = new SymbolButton("minus", 12);
    remove->setToolTip(QString::fromUtf8(CategoryTableModel::removeHint));
    remove->setAccessibleName("Remove subcategory");
    add_ = add;
    remove_ = remove;
    connect(add_, &QAbstractButton::clicked, this, [this] { table_.addToSelected(); });
    connect(remove_, &QAbstractButton::clicked, this, [this] { table_.removeSelected(); });
    line->addWidget(add_);
    line->addWidget(remove_);
    line->addStretch(1);
    return footer;
}

void CategoryTable::refresh() {
    // First, because the height and the selection below are worked out from the new rows.
    items_->setItems(table_.items());
    // The 2 px taken off are the frame's margins, 1 above and 1 below, so frame and view together
    // come to tableHeight().
    view_->setFixedHeight(CategoryTableModel::tableHeight(items_->items().size()) - 2);
    syncSelectionFromModel();
    add_->setEnabled(table_.canAdd());
    remove_->setEnabled(table_.canRemove());
    showSheet();
}

// The view owns the widgets it is given; `cells_` holds plain pointers to them, so entry and row
// must go together. The entry is created here and setTemplateButton() fills in the rest of it.
void CategoryTable::makeCells(int row) {
    const auto& item = items_->items()[std::size_t(row)];
    Cells& cells = cells_[item.id];
    cells.name = new CategoryNameCell(table_, item);
    view_->setIndexWidget(items_->index(row, CategoryItemModel::name), cells.name);
    cells.recognition = makeRecognition(item);
    view_->setIndexWidget(items_->index(row, CategoryItemModel::recognition), cells.recognition);
    // Copied for the callback, which outlives the reference to the item.
    const auto id = item.id;
    cells.mono = new SettingsToggle(item.isMono, [this, id](bool on) { table_.setMono(id, on); });
    cells.mono->setToolTip(QString::fromUtf8(CategoryTableModel::monoToStereoHint));
    cells.mono->setAccessibleName(QString::fromUtf8("Mono \u2192 stereo"));
    // An index widget is stretched over its whole cell. The holder takes that stretch, so the
    // switch sits 8 px from the left edge with the spare width after it.
    auto* holder = new QWidget;
    auto* centred = new QHBoxLayout(holder);
    centred->setContentsMargins(8, 0, 8, 0);
    centred->addWidget(cells.mono);
    centred->addStretch(1);
    view_->setIndexWidget(items_->index(row, CategoryItemModel::mono), holder);
    setTemplateButton(row, item);
}

// A category gets a plain label and a subcategory a button that opens its recognition.
// updateCells() and recognitionButton() tell the two apart by their widget type.
QWidget* CategoryTable::makeRecognition(const CategoryTableItem& item) {
    const QString text = QString::fromStdString(item.recognition);
    const QString help = QString::fromStdString(item.recognitionHelp);
    if (!item.id.isBucket()) {
        auto* label = new QLabel(text);
        label->setContentsMargins(6, 0, 6, 0);
        label->setToolTip(help);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, categorySecondaryText());
        label->setPalette(p);
        return label;
    }
    auto* button = new RecognitionButton;
    button->setItem(item);
    const auto id = item.id;
    connect(button, &QAbstractButton::clicked, this, [this, id] { table_.openRecognition(id); });
    return button;
}

void CategoryTable::setTemplateButton(int row, const CategoryTableItem& item) {
    Cells& cells = cells_[item.id];
    // Remembers the routing this button was built for, which updateCells() compares with the
    // item's.
    cells.routedTrack = item.templateTrack;
    // A bucket is named together with its category, a category row by its category alone.
    const auto owner = item.id.bucket ? SettingsPanelModel::TrackOwner::ofBucket(*item.id.bucket, item.id.category)
                                      : SettingsPanelModel::TrackOwner::ofCategory(item.id.category);
    cells.templateTrack = new CategoryTemplateTrackButton(table_.settingsModel(), owner, onChooseTemplate_);
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(6, 0, 6, 0);
    line->addWidget(cells.templateTrack);
    // Replacing the index widget deletes the former button (and its open menu).
    view_->setIndexWidget(items_->index(row, CategoryItemModel::templateTrack), holder);
}

void CategoryTable::updateCells(int row) {
    const auto& item = items_->items()[std::size_t(row)];
    auto found = cells_.find(item.id);
    // A row whose id has no entry yet gets a full set of cells instead of an update.
    if (found == cells_.end()) return makeCells(row);
    Cells& cells = found->second;
    cells.name->setItem(item);
    if (auto* label = dynamic_cast<QLabel*>(cells.recognition)) {
        label->setText(QString::fromStdString(item.recognition));
        label->setToolTip(QString::fromStdString(item.recognitionHelp));
    } else if (auto* button = dynamic_cast<RecognitionButton*>(cells.recognition)) {
        button->setItem(item);
    }
    cells.mono->setOn(item.isMono);
    // With the routing unchanged the button stays, and with it a menu that may be open.
    if (cells.routedTrack != item.templateTrack)
        setTemplateButton(row, item); // a new routing: a new button
}

void CategoryTable::syncSelectionFromModel() {
    // select() reports its change before it returns. Without this flag selectionChangedInView()
    // would pass the view's selection back to the model, and selected rows that are not shown, for
    // which rowOf() gives -1, would be missing from it.
    syncingSelection_ = true;
    QItemSelection wanted;
    // Each row is selected across columns 0 to 3, the whole row, as the view itself selects.
    for (const auto& row : table_.selection())
        if (const int at = items_->rowOf(row); at >= 0)
            wanted.select(items_->index(at, 0), items_->index(at, CategoryItemModel::columnCount_ - 1));
    // An equal selection is left alone, so a refresh that changes nothing does not clear and
    // select again.
    if (wanted != view_->selectionModel()->selection())
        view_->selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    syncingSelection_ = false;
}

void CategoryTable::selectionChangedInView() {
    if (syncingSelection_) return;
    CategoryTableModel::Rows rows;
    // selectedRows() gives one index per fully selected row; an index past the end of the items is
    // passed over.
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        if (index.row() < int(items_->items().size())) rows.insert(items_->items()[std::size_t(index.row())].id);
    table_.setSelection(std::move(rows));
}

std::unique_ptr<QMenu> CategoryTable::contextMenu(const CategoryTableModel::Rows& rows) {
    auto menu = std::make_unique<QMenu>();
    fillCategoryMenu(*menu, table_.contextMenu(rows));
    return menu;
}

void CategoryTable::showContextMenu(const QPoint& at) {
    const QModelIndex index = view_->indexAt(at);
    // A click on a selected row acts on the whole selection, a click on another row on that row
    // alone: with A and B selected, B gives both and C gives just C. Empty space keeps the
    // selection.
    CategoryTableModel::Rows rows = table_.selection();
    if (index.isValid()) {
        const auto row = items_->items()[std::size_t(index.row())].id;
        if (!rows.contains(row)) rows = {row};
    }
    auto menu = contextMenu(rows);
    if (menu->isEmpty()) return;
    // Pops up without blocking; it goes when it closes, or with the table.
    QMenu* shown = menu.release();
    // The flags are passed along because setParent() without them would clear the popup flag and
    // embed the menu in the table as an ordinary child.
    shown->setParent(this, shown->windowFlags());
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(view_->viewport()->mapToGlobal(at));
}

void CategoryTable::showSheet() {
    const auto& wanted = table_.presentedSheet();
    // This runs on each refresh, so an unchanged request must leave the open sheet, and what is
    // typed in it, alone.
    if (wanted == shownSheet_) return;
    shownSheet_ = wanted;
    // Deleted later, since a button inside the sheet may have led here and its code may still be
    // running. `sheet_` is cleared at once, so sheet() no longer returns the old one.
    if (sheet_) sheet_->deleteLater();
    sheet_ = nullptr;
    if (!wanted) return;
    if (wanted->kind == CategoryTableSheet::Kind::renameBucket) {
        const auto inputs = table_.renameInputs();
        // The overlay takes this widget over, so the Return callback can hold a plain pointer to
        // it: the overlay and the callback go together.
        auto* content = new RenameSubcategorySheet(
            inputs.catalogName, [this](const std::string& name) { table_.finishRename(name); },
            [this] { table_.dismissSheet(); }, inputs.name);
        sheet_ = new CategorySheetOverlay(*this, content, [this] { table_.dismissSheet(); },
                                          [content] { content->save(); });
        return;
    }
    const auto& settings = table_.settings().draft().categorySettings;
    // The picker is given the draft's current tag homes, and the chosen ones come back through
    // finishTags().
    auto* content = new SubcategoryTagPickerSheet(
        settings, wanted->bucket, wanted->category, settings.tagHome,
        [this](const SubcategoryTagPickerSheet::Homes& homes) { table_.finishTags(homes); },
        [this] { table_.dismissSheet(); });
    sheet_ = new CategorySheetOverlay(*this, content, [this] { table_.dismissSheet(); }, [content] { content->done(); });
}

// Null for a row without cells. The pointer holds until that row is removed, so it should not be
// kept across a refresh.
const CategoryTable::Cells* CategoryTable::cellsOf(const CategoryTableRow& row) const {
    const auto found = cells_.find(row);
    return found == cells_.end() ? nullptr : &found->second;
}

CategoryNameCell* CategoryTable::nameCell(const CategoryTableRow& row) const {
    const auto* cells = cellsOf(row);
    return cells ? cells->name : nullptr;
}

// Also null on a category row, whose cell is a label and fails the cast.
QAbstractButton* CategoryTable::recognitionButton(const CategoryTableRow& row) const {
    const auto* cells = cellsOf(row);
    return cells ? dynamic_cast<QAbstractButton*>(cells->recognition) : nullptr;
}

CategoryTemplateTrackButton* CategoryTable::templateButton(const CategoryTableRow& row) const {
    const auto* cells = cellsOf(row);
    return cells ? cells->templateTrack : nullptr;
}

SettingsToggle* CategoryTable::monoSwitch(const CategoryTableRow& row) const {
    const auto* cells = cellsOf(row);
    return cells ? cells->mono : nullptr;
}

CategorySheetOverlay* CategoryTable::sheet() const { return sheet_.data(); }

} // namespace kadro
