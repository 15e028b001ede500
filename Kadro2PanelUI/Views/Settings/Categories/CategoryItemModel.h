#pragma once
// The category table's rows as a flat item model of four columns. New items update the rows in place:
// rows that stay keep their place (and their cell widgets), others are removed or inserted. A drag
// carries a row's token as plain text and offers a copy only; a drop between rows hands the text and
// the gap (the count below the last row) to `onDrop`.
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTableItem.h"

#include <QAbstractTableModel>

#include <functional>
#include <optional>
#include <vector>

namespace kadro {

class CategoryItemModel final : public QAbstractTableModel {
public:
    enum Column { name, recognition, templateTrack, mono, columnCount_ };
    using Drop = std::function<void(const std::optional<std::string>& text, std::int64_t at,
                                    const std::vector<CategoryTableItem>& shown)>;

    explicit CategoryItemModel(Drop onDrop, QObject* parent = nullptr);

    const std::vector<CategoryTableItem>& items() const { return items_; }
    void setItems(std::vector<CategoryTableItem> items);
    // The row of `id`, or -1.
    int rowOf(const CategoryTableRow& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    // The token of the first index's row.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    Drop onDrop_;
    std::vector<CategoryTableItem> items_;
};

} // namespace kadro
