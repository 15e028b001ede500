/*
 * Builds the name cell of a table row and keeps it current. The constructor creates the child
 * widgets once, picking them by whether the row is a bucket, and ends in setItem(), the path later
 * updates take too. Edits run the other way: chevron, swatch and name field call the table model
 * with the row's own id.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryNameCell.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTableModel.h"
#include "Kadro2PanelUI/Views/Settings/Categories/ColorSwatchPicker.h"
#include "Kadro2PanelUI/Views/Settings/Categories/InlineNameField.h"

#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kadro {
namespace {

constexpr int disclosureSize = 14;

const QString disclosureHideHelp = QStringLiteral("Hide the subcategories");
const QString disclosureShowHelp = QStringLiteral("Show the subcategories");

} // namespace

// `turn_` starts at its end value, so a category that is already open is first painted open
// instead of turning.
CategoryDisclosureButton::CategoryDisclosureButton(bool isOpen, QWidget* parent)
    : QAbstractButton(parent), isOpen_(isOpen), turn_(AppMotion::structural(), *this, isOpen ? 1 : 0) {
    setFixedSize(disclosureSize, disclosureSize);
    setCursor(Qt::PointingHandCursor);
    setToolTip(isOpen ? disclosureHideHelp : disclosureShowHelp);
}

void CategoryDisclosureButton::setOpen(bool open) {
    // setItem() calls this on each update, so an unchanged state must not start the turn again.
    if (open == isOpen_) return;
    isOpen_ = open;
    setToolTip(open ? disclosureHideHelp : disclosureShowHelp);
    turn_.moveTo(open ? 1 : 0, CategoryTableModel::structuralMotion().has_value());
}

void CategoryDisclosureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    // The origin is already at the centre, so the chevron turns on the spot: 0 points right, 0.5
    // is 45 degrees, 1 points down.
    painter.rotate(90 * turn_.value());
    const double s = 9;
    norvi::editor::EditorIcons::paint(painter, "chevron.right", QRectF(-s / 2, -s / 2, s, s), PanelColors::white(0.55));
}

CategoryNameCell::CategoryNameCell(CategoryTableModel& table, const CategoryTableItem& item, QWidget* parent)
    : QWidget(parent), table_(table), row_(item.id) {
    auto* line = BoxLayouts::row(this, {6, 0, 4, 0}, 6);
    // The callbacks keep copies of the id, as they outlive `item`.
    const auto row = row_;
    if (!row.isBucket()) {
        disclosure_ = new CategoryDisclosureButton(item.isOpen);
        connect(disclosure_, &QAbstractButton::clicked, this, [this, c = row.category] { table_.toggleExpanded(c); });
        line->addWidget(disclosure_);
    } else {
        line->addSpacing(disclosureSize);
    }
    swatch_ = new ColorSwatchPicker(item.color, row.isBucket(),
                                    [this, row](std::optional<std::uint32_t> argb) { table_.recolor(row, argb); });
    line->addWidget(swatch_);
    name_ = new InlineNameField(item.name, !row.isBucket(),
                                [this, row](const std::string& name) { table_.rename(row, name); });
    line->addWidget(name_, 1);
    if (row.isBucket()) {
        warning_ = new SymbolLabel("exclamationmark.triangle", 11, QColor(255, 159, 10));
        warning_->setToolTip(QString::fromUtf8(CategoryTableModel::emptyBucketHint));
        line->addWidget(warning_);
    }
    // Also decides whether the warning shows, which nothing above does.
    setItem(item);
}

void CategoryNameCell::setItem(const CategoryTableItem& item) {
    if (disclosure_) disclosure_->setOpen(item.isOpen);
    swatch_->setArgb(item.color);
    name_->setName(item.name);
    if (warning_) warning_->setVisible(item.isEmptyBucket);
}

} // namespace kadro
