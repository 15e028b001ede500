#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/PanelActionButton.h"

#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/LabelInk.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace kadro {
namespace {

double heatMix(double rest, double hot, double heat) { return rest + (hot - rest) * heat; }

} // namespace

PanelActionButton::PanelActionButton(const QString& symbol, const QString& title, std::optional<std::uint32_t> swatch,
                                     std::function<void()> action, QWidget* parent)
    : HoverTracking(parent), symbol_(symbol), swatch_(swatch), animation_(new QVariantAnimation(this)) {
    setText(title);
    setFont(PanelFont::of(TextStyle::body));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [run = std::move(action)] {
        if (run) run();
    });
    AppMotion::microFeedback().apply(*animation_);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        heat_ = v.toDouble();
        update();
    });
}

QSize PanelActionButton::sizeHint() const {
    return {16 + 10 + fontMetrics().horizontalAdvance(text()) + 24, fontMetrics().height() + 20};
}

void PanelActionButton::hoverChanged() {
    animation_->stop();
    animation_->setStartValue(heat_);
    animation_->setEndValue(isHot() ? 1.0 : 0.0);
    animation_->start();
}

void PanelActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : 0.4);
    const double heat = isEnabled() ? heat_ : 0;
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(plate, PanelColors::white(heatMix(8, 15, heat) / 255));
    painter.setPen(QPen(PanelColors::white(heatMix(20, 36, heat) / 255), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);

    const QColor ink = heat > 0.5 ? label_ink::primary() : label_ink::secondary();
    const double mid = height() / 2.0;
    const QRectF lead(12, mid - 8, 16, 16);
    if (swatch_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelColors::kadroARGB(*swatch_));
        painter.drawRoundedRect(QRectF(lead.center().x() - 5, mid - 5, 10, 10), 2, 2);
    } else {
        norvi::editor::EditorIcons::paint(painter, symbol_, lead.adjusted(1, 1, -1, -1), ink);
    }
    painter.setPen(ink);
    painter.drawText(QRectF(lead.right() + 10, 0, width() - lead.right() - 22, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace kadro
