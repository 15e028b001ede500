#pragma once
// The category table of the categories page: the rows of the table model in a multi-selection view of
// four columns (name, recognition, template track, mono → stereo), subcategory rows indented under
// their category, the footer's add and remove buttons, the context menu and the sheets. Thin over
// CategoryTableModel; rows update in place when the settings model changes. Rows that come in while the
// table is shown (a new subcategory, an opened category, a moved row) grow to their height on the
// structural spring, pushing the rows below down; at once under Reduce Motion.
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTableModel.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QMenu;

namespace kadro {

class CategoryItemModel;
class CategoryNameCell;
class CategorySheetOverlay;
class CategoryTemplateTrackButton;
class QueuedRefresh;
class SettingsToggle;

// The view: drags start from the pressed row; the Delete key removes the selected subcategories.
class CategoryTableView final : public QTableView {
public:
    CategoryTableView(CategoryTableModel& table, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    CategoryTableModel& table_;
    QPersistentModelIndex pressed_;
};

class CategoryTable final : public QWidget {
public:
    CategoryTable(std::shared_ptr<SettingsPanelModel> model, std::function<void()> onChooseTemplate,
                  QWidget* parent = nullptr);
    ~CategoryTable() override;

    CategoryTableModel& tableModel() { return table_; }
    CategoryTableView* view() const { return view_; }
    CategoryItemModel* itemModel() const { return items_; }
    QAbstractButton* addButton() const { return add_; }
    QAbstractButton* removeButton() const { return remove_; }

    // The cells of a shown row, or null.
    CategoryNameCell* nameCell(const CategoryTableRow& row) const;
    QAbstractButton* recognitionButton(const CategoryTableRow& row) const; // subcategory rows only
    CategoryTemplateTrackButton* templateButton(const CategoryTableRow& row) const;
    SettingsToggle* monoSwitch(const CategoryTableRow& row) const;
    // The context menu for these rows (the caller owns it), as a right-click shows it.
    std::unique_ptr<QMenu> contextMenu(const CategoryTableModel::Rows& rows);
    CategorySheetOverlay* sheet() const;
    // The growth of rows that came in, for stepping it by hand.
    QVariantAnimation& rowGrowth() { return rowGrowth_; }

private:
    struct Cells {
        CategoryNameCell* name = nullptr;
        QWidget* recognition = nullptr;
        CategoryTemplateTrackButton* templateTrack = nullptr;
        std::string routedTrack;
        SettingsToggle* mono = nullptr;
    };

    QWidget* makeFooter();
    void refresh();
    void makeCells(int row);
    void updateCells(int row);
    QWidget* makeRecognition(const CategoryTableItem& item);
    void setTemplateButton(int row, const CategoryTableItem& item);
    void syncSelectionFromModel();
    void selectionChangedInView();
    void growRows(int first, int last);
    void placeGrowingRows(double progress);
    void showContextMenu(const QPoint& at);
    void showSheet();
    const Cells* cellsOf(const CategoryTableRow& row) const;

    CategoryTableModel table_;
    std::function<void()> onChooseTemplate_;
    CategoryItemModel* items_;
    CategoryTableView* view_;
    QAbstractButton* add_;
    QAbstractButton* remove_;
    std::map<CategoryTableRow, Cells> cells_;
    QPointer<CategorySheetOverlay> sheet_;
    std::optional<CategoryTableSheet> shownSheet_;
    bool syncingSelection_ = false;
    std::vector<QPersistentModelIndex> growing_;
    QVariantAnimation rowGrowth_;
    std::unique_ptr<QueuedRefresh> settingsRefresh_;
    std::unique_ptr<QueuedRefresh> tableRefresh_;
};

} // namespace kadro
