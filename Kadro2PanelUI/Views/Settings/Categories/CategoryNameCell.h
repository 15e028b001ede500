#pragma once
// The "Category" cell of a row. A category: its disclosure chevron (a quarter turn when open), colour
// swatch and name field. A subcategory: an indent as wide as the chevron, its swatch (with "Inherit"),
// its name field and, when nothing lands in it, a warning. Updated in place, so an edit in progress
// survives changes to other rows.
#include "Kadro2PanelUI/Components/Cards/AnimatedLevel.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTableItem.h"

#include <QAbstractButton>
#include <QWidget>

namespace kadro {

class CategoryTableModel;
class ColorSwatchPicker;
class InlineNameField;
class SymbolLabel;

// The chevron that opens and closes a category, turning along the structural motion.
class CategoryDisclosureButton final : public QAbstractButton {
public:
    explicit CategoryDisclosureButton(bool isOpen, QWidget* parent = nullptr);
    void setOpen(bool open);
    bool isOpen() const { return isOpen_; }
    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isOpen_;
    AnimatedLevel turn_;
};

class CategoryNameCell final : public QWidget {
public:
    CategoryNameCell(CategoryTableModel& table, const CategoryTableItem& item, QWidget* parent = nullptr);

    void setItem(const CategoryTableItem& item);
    CategoryDisclosureButton* disclosure() const { return disclosure_; } // null on a subcategory row
    ColorSwatchPicker* swatch() const { return swatch_; }
    InlineNameField* nameField() const { return name_; }
    SymbolLabel* warning() const { return warning_; } // null on a category row

private:
    CategoryTableModel& table_;
    CategoryTableRow row_;
    CategoryDisclosureButton* disclosure_ = nullptr;
    ColorSwatchPicker* swatch_;
    InlineNameField* name_;
    SymbolLabel* warning_ = nullptr;
};

} // namespace kadro
