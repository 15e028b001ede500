/*
 * Fits the flow arrangement into Qt's layout protocol. Each query measures the items afresh and
 * adds the margins around the result; setGeometry() takes the margins off and places the items by
 * index.
 */
#include "Kadro2PanelUI/Components/Layout/FlowLayout.h"

#include <algorithm>
#include <cmath>

namespace kadro {

FlowLayout::FlowLayout(FlowArrangement arrangement, QWidget* parent)
    : QLayout(parent), arrangement_(arrangement) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // The layout owns its items; deleting a widget's item leaves the widget itself alone.
    for (auto* item : items_) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

// The caller owns the item returned, and later items move down by one index.
QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    auto* item = items_[std::size_t(index)];
    items_.erase(items_.begin() + index);
    return item;
}

std::vector<QSizeF> FlowLayout::measured() const {
    std::vector<QSizeF> sizes;
    // An empty item, such as a hidden widget, counts as zero in size but keeps its place, so sizes
    // and frames match items_ by index.
    for (auto* item : items_) sizes.push_back(item->isEmpty() ? QSizeF(0, 0) : QSizeF(item->sizeHint()));
    return sizes;
}

QSize FlowLayout::sizeHint() const {
    const QSizeF content = arrangement_.size(measured(), FlowArrangement::unbounded);
    return QSize(int(std::ceil(content.width())), int(std::ceil(content.height()))).grownBy(margins());
}

QSize FlowLayout::minimumSize() const {
    double widest = 0;
    for (const QSizeF& size : measured()) widest = std::max(widest, size.width());
    // The height is left at 0 because it depends on the width, which heightForWidth() answers.
    return QSize(int(std::ceil(widest)), 0).grownBy(margins());
}

int FlowLayout::heightForWidth(int width) const {
    const double inner = width - margins().left() - margins().right();
    return int(std::ceil(arrangement_.size(measured(), inner).height())) + margins().top() + margins().bottom();
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const auto frames = arrangement_.frames(measured(), QRectF(rect.marginsRemoved(margins())));
    // Rounds outwards to whole pixels, so an item placed at a fraction isn't cut short.
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->setGeometry(frames[i].toAlignedRect());
}

} // namespace kadro
