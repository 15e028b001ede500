#pragma once
// A card-like button: it lights up under the pointer (enter and leave events, over the panel's micro
// feedback), dims when disabled, and while pressed its whole painting is scaled to 0.98 about its
// centre (1 under Reduce Motion) and drawn at 0.85.
#include "Kadro2PanelUI/Components/Cards/AnimatedLevel.h"
#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include <QAbstractButton>
#include <QPainterPath>

namespace kadro {

class PressableCard : public norvi::editor::HoverTracking<QAbstractButton> {
public:
    // The pressed style's scale and opacity.
    struct PressLook {
        double scale = 1;
        double opacity = 1;
        bool operator==(const PressLook&) const = default;
    };
    static PressLook pressLook(bool pressed, bool reduceMotion);

    explicit PressableCard(QWidget* parent = nullptr);

    // Hovered and enabled: a disabled card never lights up.
    bool isHighlighted() const { return isHovered() && isEnabled(); }
    // The whole card's opacity: 1 when enabled.
    double cardOpacity() const { return isEnabled() ? 1 : disabledOpacity(); }
    PressLook currentPressLook() const;
    bool isCompact() const { return compact_; }

protected:
    // Draws the card; `highlight` runs from 0 (plain) to 1 (highlighted) while the look changes.
    virtual void paintCard(QPainter& painter, double highlight) = 0;
    // The card's outline, also its hit area.
    virtual QPainterPath outline() const;
    virtual double disabledOpacity() const { return 1; }
    // The compact flag of the start screen changed.
    virtual void compactChanged() {}

    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void hoverChanged() override;
    bool event(QEvent* event) override;

private:
    bool compact_ = true;
    AnimatedLevel highlight_;
    AnimatedLevel press_;
};

} // namespace kadro
