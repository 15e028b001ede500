#pragma once
// One symbol button of the transport bar, 26 × 24: the symbol, and a 22 × 20 ring in the accent colour
// while latched on. A transport button also shows the ring while hovered and enabled, fading over
// 0.12 s, and dims its symbol when disabled; a tool button has no hover look and marks itself selected
// while on.
#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include <QAbstractButton>
#include <QVariantAnimation>

namespace kadro {

class TransportButton final : public norvi::editor::HoverTracking<QAbstractButton> {
public:
    enum class Kind { tool, transport };
    struct Item {
        QString symbol;
        QString help;
        bool isEnabled = true;
        bool isOn = false;
        bool operator==(const Item&) const = default;
    };

    static constexpr int width = 26, height = 24;

    TransportButton(Kind kind, QWidget* parent = nullptr);

    void setItem(Item item);
    const Item& item() const { return item_; }
    QColor symbolColour() const;
    // 1 while the ring shows, 0 while it is hidden; between the two while it fades.
    double ringOpacity() const;
    double targetRingOpacity() const;

    QSize sizeHint() const override { return {width, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;

private:
    Kind kind_;
    Item item_;
    double hoverFrom_ = 0, hoverLevel_ = 0;
    QVariantAnimation hoverAnimation_;
};

} // namespace kadro
