#pragma once
// The panel's clickable card: a symbol, a title and a one-line subtitle (also its tooltip). Roomy, with
// an icon tile, on the wide start screen; a slim row, with an optional live dot, when compact.
#include "Kadro2PanelUI/Components/Cards/PressableCard.h"

#include <functional>
#include <optional>

namespace kadro {

class ActionCard final : public PressableCard {
public:
    ActionCard(QString systemName, QString title, QString subtitle, std::optional<bool> isLive,
               std::function<void()> action, QWidget* parent = nullptr);

    void setContent(QString title, QString subtitle, std::optional<bool> isLive);
    const QString& title() const { return title_; }
    const QString& subtitle() const { return subtitle_; }
    std::optional<bool> isLive() const { return isLive_; }
    // Whether a dot is drawn: only the slim row shows one.
    bool showsLiveDot() const { return isCompact() && isLive_.has_value(); }
    // The two lines as drawn at the current width.
    QString shownTitle() const;
    QString shownSubtitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintCard(QPainter& painter, double highlight) override;
    QPainterPath outline() const override;
    double disabledOpacity() const override { return isCompact() ? 0.55 : 0.4; }

private:
    // Where the title and subtitle lines go, and where the title starts after the dot.
    struct Lines {
        QRectF title, subtitle;
    };
    Lines lines() const;
    double radius() const { return isCompact() ? 12 : 10; }
    void paintRoomy(QPainter& painter, double highlight);
    void paintSlim(QPainter& painter, double highlight);

    QString systemName_;
    QString title_;
    QString subtitle_;
    std::optional<bool> isLive_;
};

} // namespace kadro
