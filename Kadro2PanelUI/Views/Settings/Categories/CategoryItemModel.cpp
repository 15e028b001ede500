/*
 * Serves the category rows to a table view and updates them by difference. `setItems` matches rows
 * by id and announces only removals, insertions and changed rows. A drag turns a row into a text
 * token, and a drop passes the text, the target gap and a copy of the rows to `onDrop_`; the drop
 * code itself moves no row.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryItemModel.h"

#include <QMimeData>

#include <algorithm>

namespace kadro {

CategoryItemModel::CategoryItemModel(Drop onDrop, QObject* parent)
    : QAbstractTableModel(parent), onDrop_(std::move(onDrop)) {}

int CategoryItemModel::rowOf(const CategoryTableRow& id) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].id == id) return int(i);
    return -1;
}

// Works in two passes: the first keeps old rows whose places in the new list ascend, the second
// inserts what is missing and updates what changed. From A, B, C to B, A, C: A has target 1 and
// stays, B has 0 and is removed, C has 2 and stays; then B is inserted at row 0. Persistent
// indexes on kept rows, such as a selection, survive.
void CategoryItemModel::setItems(std::vector<CategoryTableItem> items) {
    auto targetOf = [&](const CategoryTableRow& id) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].id == id) return int(i);
        return -1;
    };
    // Keep the rows that are still there in the same order; remove the rest.
    int lastKept = -1;
    for (int row = 0; row < int(items_.size());) {
        const int target = targetOf(items_[std::size_t(row)].id);
        // A row that is gone has target -1, which is never above `lastKept`, so the same test
        // drops it.
        if (target > lastKept) {
            lastKept = target;
            ++row;
            continue;
        }
        beginRemoveRows({}, row, row);
        items_.erase(items_.begin() + row);
        endRemoveRows();
    }
    for (int row = 0; row < int(items.size()); ++row) {
        const auto& wanted = items[std::size_t(row)];
        // The rows left by the first pass follow the new order, so a mismatch means the wanted row
        // is missing here.
        if (row < int(items_.size()) && items_[std::size_t(row)].id == wanted.id) {
            if (!(items_[std::size_t(row)] == wanted)) {
                items_[std::size_t(row)] = wanted;
                Q_EMIT dataChanged(index(row, 0), index(row, columnCount_ - 1));
            }
            continue;
        }
        beginInsertRows({}, row, row);
        items_.insert(items_.begin() + row, wanted);
        endInsertRows();
    }
}

int CategoryItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(items_.size());
}

int CategoryItemModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

QVariant CategoryItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(items_.size())) return {};
    const auto& item = items_[std::size_t(index.row())];
    if (role == Qt::ToolTipRole && index.column() == recognition) return QString::fromStdString(item.recognitionHelp);
    if (role != Qt::AccessibleTextRole) return {}; // the cell widgets draw the row
    switch (index.column()) {
    case name: return QString::fromStdString(item.name);
    case recognition: return QString::fromStdString(item.recognition);
    case templateTrack: return QString::fromStdString(item.templateTrack);
    case mono: return item.isMono ? QStringLiteral("On") : QStringLiteral("Off");
    default: return {};
    }
}

QVariant CategoryItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case name: return QStringLiteral("Category");
    case recognition: return QStringLiteral("Recognition");
    case templateTrack: return QStringLiteral("Template track");
    case mono: return QString::fromUtf8("Mono \u2192 stereo");
    default: return {};
    }
}

Qt::ItemFlags CategoryItemModel::flags(const QModelIndex& index) const {
    // Rows take no drop themselves, so a drop over a row lands in the gap above or below it.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList CategoryItemModel::mimeTypes() const { return {QStringLiteral("text/plain")}; }

QMimeData* CategoryItemModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty() || indexes.front().row() >= int(items_.size())) return nullptr;
    auto* data = new QMimeData;
    // Only the first index counts, so one row is dragged even when several cells are passed.
    data->setText(QString::fromStdString(items_[std::size_t(indexes.front().row())].id.dragToken()));
    return data;
}

bool CategoryItemModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                        const QModelIndex& parent) const {
    // A negative row with a valid parent is a drop right on a cell and is refused; without a
    // parent it is the empty area and is accepted.
    return data && data->hasText() && !(row < 0 && parent.isValid());
}

bool CategoryItemModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                     const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    // A drop on the empty area goes to the end: with 5 rows it becomes gap 5. Gaps are counted
    // with the dragged row still in its old place.
    const std::int64_t at = row < 0 ? std::int64_t(items_.size()) : row;
    // Copied because `items_` would change during the call if the callback led to `setItems`.
    const auto shown = items_;
    if (onDrop_) onDrop_(data->text().toStdString(), at, shown);
    return true;
}

} // namespace kadro
