#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitchView.h"

#include "Kadro2PanelUI/Shell/AppMotion.h"
#include "Kadro2PanelUI/Shell/PanelColors.h"
#include "Kadro2PanelUI/Shell/PanelFont.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kadro {
namespace {

QFont tabFont() {
    QFont font = PanelFont::of(TextStyle::callout, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    return font;
}

QRectF between(const QRectF& a, const QRectF& b, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return {mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()), mix(a.height(), b.height())};
}

} // namespace

ModeSwitchView::ModeSwitchView(ModeSwitch& model, QWidget* parent)
    : QWidget(parent), model_(model), shownTab_(model.activeTab()), refresh_(model, this, [this] { refresh(); }) {
    setFont(tabFont());
    setMouseTracking(true);
    setSizePolicy(model_.fillsWidth() ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    AppMotion::structural().apply(animation_);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toDouble();
        update();
    });
}

int ModeSwitchView::textWidth(int tab) const {
    return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(model_.titles()[tab])));
}

QSize ModeSwitchView::sizeHint() const {
    int width = 0;
    for (int tab = 0; tab < model_.titles().size(); ++tab) width += textWidth(tab) + 2 * ModeSwitch::tabPaddingX;
    const int height = QFontMetrics(font()).height() + 2 * ModeSwitch::tabPaddingY;
    return {width + 2 * ModeSwitch::inset, height + 2 * ModeSwitch::inset};
}

QRectF ModeSwitchView::tabRect(int tab) const {
    const QRectF inner = QRectF(rect()).adjusted(ModeSwitch::inset, ModeSwitch::inset, -ModeSwitch::inset,
                                                 -ModeSwitch::inset);
    const auto count = model_.titles().size();
    if (model_.fillsWidth()) {
        const double w = inner.width() / double(count);
        return {inner.left() + w * tab, inner.top(), w, inner.height()};
    }
    double x = inner.left();
    for (int i = 0; i < tab; ++i) x += textWidth(i) + 2 * ModeSwitch::tabPaddingX;
    return {x, inner.top(), double(textWidth(tab) + 2 * ModeSwitch::tabPaddingX), inner.height()};
}

std::optional<QRectF> ModeSwitchView::pillRect() const {
    if (!shownTab_) return std::nullopt;
    if (progress_ >= 1 || pillFrom_.isNull()) return tabRect(*shownTab_);
    return between(pillFrom_, tabRect(*shownTab_), progress_);
}

void ModeSwitchView::refresh() {
    const auto active = model_.activeTab();
    if (active != shownTab_) {
        const auto from = pillRect();
        shownTab_ = active;
        animation_.stop();
        if (from && active && !norvi::editor::ReduceMotion::isOn()) {
            pillFrom_ = *from;
            progress_ = 0;
            animation_.start();
        } else {
            pillFrom_ = {};
            progress_ = 1;
        }
    }
    update();
}

std::optional<int> ModeSwitchView::tabAt(QPointF point) const {
    for (int tab = 0; tab < model_.titles().size(); ++tab)
        if (tabRect(tab).contains(point)) return tab;
    return std::nullopt;
}

void ModeSwitchView::mouseMoveEvent(QMouseEvent* event) { model_.setHovered(tabAt(event->position())); }
void ModeSwitchView::leaveEvent(QEvent*) { model_.setHovered(std::nullopt); }

void ModeSwitchView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const auto tab = tabAt(event->position())) model_.press(*tab);
}

void ModeSwitchView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(track);
    painter.fillRect(rect(), PanelColors::white(8.0 / 255));
    painter.setPen(QPen(PanelColors::white(20.0 / 255), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);

    painter.setPen(Qt::NoPen);
    for (int tab = 0; tab < model_.titles().size(); ++tab)
        if (model_.backing(tab) == ModeSwitch::Backing::hover) {
            painter.setBrush(PanelColors::white(15.0 / 255));
            painter.drawRoundedRect(tabRect(tab), 7, 7);
        }
    if (const auto pill = pillRect()) {
        painter.setBrush(PanelColors::grey(55.0 / 255));
        painter.drawRoundedRect(*pill, 7, 7);
    }
    for (int tab = 0; tab < model_.titles().size(); ++tab) {
        painter.setPen(model_.usesLabelColour(tab) ? PanelColors::label(*this) : PanelColors::secondaryLabel(*this));
        painter.drawText(tabRect(tab), Qt::AlignCenter, model_.titles()[tab]);
    }
}

} // namespace kadro
