#pragma once
// A full-width action of the clip inspector and the move sheet: an icon of the shared set, or a colour
// chip, and a title on a plate that brightens while hovered. Drawn at 0.4 and never hot while disabled.
#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include <QAbstractButton>

#include <cstdint>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace kadro {

class PanelActionButton final : public norvi::editor::HoverTracking<QAbstractButton> {
public:
    PanelActionButton(const QString& symbol, const QString& title, std::optional<std::uint32_t> swatch,
                      std::function<void()> action, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    const std::optional<std::uint32_t>& swatch() const { return swatch_; }
    // Hovered and enabled.
    bool isHot() const { return isHovered() && isEnabled(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;

private:
    QString symbol_;
    std::optional<std::uint32_t> swatch_;
    double heat_ = 0; // 0 rest, 1 hot, animated between
    QVariantAnimation* animation_;
};

} // namespace kadro
