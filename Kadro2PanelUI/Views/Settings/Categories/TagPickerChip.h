#pragma once
// One recognition tag of the tag picker as a clickable capsule: its icon ("xmark" for a tag of this
// subcategory, "plus" for the others), its name and, for a tag held elsewhere, "· " and the holder.
// Hovering deepens the fill and, on the other kinds, lights icon and rim in the accent colour.
#include "Kadro2PanelUI/Components/Cards/AnimatedLevel.h"
#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include <QAbstractButton>

#include <optional>

namespace kadro {

enum class TagPickerChipKind { here, general, elsewhere };

class TagPickerChip final : public norvi::editor::HoverTracking<QAbstractButton> {
public:
    struct Colours {
        QColor icon, fill, rim, label;
    };

    TagPickerChip(const QString& label, std::optional<QString> owner, TagPickerChipKind kind,
                  std::function<void()> onTap, QWidget* parent = nullptr);

    TagPickerChipKind kind() const { return kind_; }
    const std::optional<QString>& owner() const { return owner_; }
    // The chip's colours, not hovered or hovered.
    static Colours colours(TagPickerChipKind kind, bool hovered);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;

private:
    QString ownerText() const;

    TagPickerChipKind kind_;
    std::optional<QString> owner_;
    AnimatedLevel hover_;
};

} // namespace kadro
