#pragma once
// A full-width action of the clip inspector and the move sheet: an icon of the shared set, or a colour
// chip, and a title on a plate that brightens while hovered. Drawn at 0.4 and never hot while disabled.
#include <QAbstractButton>

#include <cstdint>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace kadro {

class PanelActionButton final : public QAbstractButton {
public:
    PanelActionButton(const QString& symbol, const QString& title, std::optional<std::uint32_t> swatch,
                      std::function<void()> action, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    const std::optional<std::uint32_t>& swatch() const { return swatch_; }
    bool isHovered() const { return isHovered_; }
    // Hovered and enabled.
    bool isHot() const { return isHovered_ && isEnabled(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    QString symbol_;
    std::optional<std::uint32_t> swatch_;
    bool isHovered_ = false;
    double heat_ = 0; // 0 rest, 1 hot, animated between
    QVariantAnimation* animation_;
};

} // namespace kadro
