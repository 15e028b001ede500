/*
 * Dims a window's title row with its share of a window-wide radial gradient and blocks the row's
 * buttons and hover until the veil leaves. Construction runs install, which finds the row, lays a
 * band over it, disables the title buttons and starts watching the application's events. leave()
 * reverses those steps and hands the band to a fade that deletes it. The band belongs to the row's
 * container, not to the veil, so its fade can go on after the veil is destroyed.
 */
#include "Kadro2PanelUI/Notifications/TitlebarVeil.h"

#include "Kadro2PanelUI/Style/AppMotion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QVariantAnimation>

#include <cmath>

namespace kadro {

namespace {

// The part of the window-wide gradient that falls on the title row; it takes every click on it.
class BandView final : public QWidget {
public:
    BandView(std::vector<QColor> colours, QWidget* container)
        : QWidget(container), colours_(std::move(colours)) {
        // Keeps mouse events on the band from being passed up to the title row's container.
        setAttribute(Qt::WA_NoMousePropagation);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Fewer than two colours would make the stop spacing below divide by zero.
        if (colours_.size() < 2 || !window()) return;
        const QRect content = window()->contentsRect();
        // Centre and radius come from the window, not the band: an 800 by 600 content area gives
        // radius 500 around its middle, mapped into the band's coordinates.
        const QPointF centre = mapFrom(window(), content.center());
        const double radius = std::max(1.0, std::hypot(content.width(), content.height()) / 2);
        QRadialGradient gradient(centre, radius);
        for (std::size_t i = 0; i < colours_.size(); ++i)
            gradient.setColorAt(double(i) / double(colours_.size() - 1), colours_[i]);
        gradient.setSpread(QGradient::PadSpread);
        QPainter(this).fillRect(rect(), gradient);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    std::vector<QColor> colours_;
};

void fade(QWidget& band, bool in, bool reduceMotion, std::function<void()> done = {}) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(band.graphicsEffect());
    if (!effect) band.setGraphicsEffect(effect = new QGraphicsOpacityEffect(&band));
    if (reduceMotion) {
        effect->setOpacity(in ? 1 : 0);
        if (done) done();
        return;
    }
    // A fade in starts at 0, a fade out at the opacity reached so far: from 0.4, half way through,
    // it is at 0.2.
    effect->setOpacity(in ? 0 : effect->opacity());
    auto* animation = new QVariantAnimation(&band);
    const double from = effect->opacity();
    AppMotion::overlay().drive(*animation, effect, [effect, from, in](double t) {
        effect->setOpacity(from + ((in ? 1 : 0) - from) * t);
    });
    // The band is the connection's context, so `done` isn't called once the band has been
    // destroyed.
    if (done) QObject::connect(animation, &QVariantAnimation::finished, &band, done);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

QWidget* TitlebarVeil::titlebarContainer(const QWidget& window) {
    auto* close = window.findChild<QAbstractButton*>(closeButtonName);
    if (!close || !close->parentWidget() || !close->parentWidget()->parentWidget()) return nullptr;
    QWidget* candidate = close->parentWidget()->parentWidget();
    // In a window 600 high the container must be under 200 high. A taller one is taken for
    // something other than a title row.
    if (candidate->height() <= 0 || !(window.height() / 3.0 > candidate->height())) return nullptr;
    return candidate;
}

TitlebarVeil::TitlebarVeil(QWidget& window, std::vector<QColor> colours, bool reduceMotion, QObject* owner)
    : QObject(owner), colours_(std::move(colours)), reduceMotion_(reduceMotion), window_(&window) {
    install(window);
}

void TitlebarVeil::install(QWidget& window) {
    // Returning here or below leaves the band, button list and filter flag empty, which makes a
    // later leave() do nothing.
    if (!window.findChild<QToolBar*>()) return;
    container_ = titlebarContainer(window);
    if (!container_) return;
    band_ = new BandView(colours_, container_);
    band_->setGeometry(container_->rect());
    container_->installEventFilter(this); // follows the container's size
    band_->show();
    // The band must lie above the container's other children to receive their clicks.
    band_->raise();
    fade(*band_, true, reduceMotion_);
    // Only buttons that were enabled are remembered, so leave() won't enable one the window had
    // disabled itself.
    for (const char* name : {closeButtonName, minimiseButtonName, zoomButtonName})
        if (auto* button = window.findChild<QAbstractButton*>(name); button && button->isEnabled()) {
            button->setEnabled(false);
            disabledWindowButtons_.emplace_back(button);
        }
    // Hover events go to the widgets inside the row as well, which a filter on the container alone
    // would not see.
    qApp->installEventFilter(this);
    hoverFilter_ = true;
}

TitlebarVeil::~TitlebarVeil() {
    leave();
}

// May run more than once, as the destructor calls it too: the first call clears everything a
// second would act on.
void TitlebarVeil::leave() {
    if (hoverFilter_) qApp->removeEventFilter(this);
    hoverFilter_ = false;
    // A button destroyed in the meantime has a null pointer here and is skipped.
    for (const auto& button : disabledWindowButtons_)
        if (button) button->setEnabled(true);
    disabledWindowButtons_.clear();
    // The callback holds the plain pointer because band_ is cleared at once, while the fade may
    // still be running.
    if (QWidget* band = band_) fade(*band, false, reduceMotion_, [band] { band->deleteLater(); });
    band_ = nullptr;
}

double TitlebarVeil::bandOpacity() const {
    const auto* effect = band_ ? qobject_cast<QGraphicsOpacityEffect*>(band_->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : band_ ? 1 : 0;
}

QVariantAnimation* TitlebarVeil::bandFade() const {
    if (!band_) return nullptr;
    for (auto* animation : band_->findChildren<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly))
        if (animation->state() == QAbstractAnimation::Running) return animation;
    return nullptr;
}

bool TitlebarVeil::eventFilter(QObject* watched, QEvent* event) {
    if (watched == container_ && event->type() == QEvent::Resize && band_) {
        band_->setGeometry(container_->rect());
        band_->update();
        return false;
    }
    // Clicks pass through this filter; BandView's own handlers take them.
    switch (event->type()) {
    case QEvent::HoverMove:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !window_ || !container_ || widget->window() != window_) return false;
    // isAncestorOf doesn't count the container itself, hence the separate comparison. Returning
    // true stops the event before its widget sees it.
    if (widget == band_ || container_->isAncestorOf(widget) || widget == container_) return true;
    return false;
}

} // namespace kadro
