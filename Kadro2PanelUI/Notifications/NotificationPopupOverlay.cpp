/*
 * Covers the window with a dark radial veil and centres a card holding the notification over it,
 * with "Not now" below. While visible it also filters the application's events, so Escape reaches
 * it wherever the focus is. "Not now" and Escape only run the dismiss callback; the overlay stays
 * up until leave() is called, which cuts off input, fades it out and deletes it. A second event
 * filter, on the window, keeps overlay and card in place as the window is resized.
 */
#include "Kadro2PanelUI/Notifications/NotificationPopupOverlay.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/ScaleFadeEffect.h"
#include "Kadro2PanelUI/Notifications/NotificationContentView.h"
#include "Kadro2PanelUI/Notifications/TitlebarVeil.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace kadro {

namespace {

// Number of overlays whose application-wide filter is installed now. installEscapeFilter() and
// removeEscapeFilter() change it in pairs; escapeFilters() reports it.
int filters = 0;

// Used by paintEvent() and handed to the title bar's veil, so both work from the same pair of
// colours.
const QColor veilCentre = PanelColors::black(0.38);
const QColor veilEdge = PanelColors::black(0.72);

// The card: the content on the window background, rounded 16 with a one-point border inside.
class Card final : public QWidget {
public:
    // Stops mouse events on the card from passing on to its parents.
    explicit Card(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_NoMousePropagation); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-point inset keeps the one-point border, drawn centred on the path, wholly
        // inside the widget.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        painter.fillPath(shape, palette().color(QPalette::Window));
        painter.setPen(QPen(PanelColors::white(0.08), 1));
        painter.drawPath(shape);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// "Not now": footnote text, brighter under the pointer.
class NotNowButton final : public QAbstractButton {
public:
    explicit NotNowButton(QWidget* parent) : QAbstractButton(parent) {
        setText("Not now");
        setFont(PanelFont::of(TextStyle::footnote));
        setAccessibleName("Not now");
        setAccessibleDescription("Closes the notification. It stays in the bell.");
        setAttribute(Qt::WA_Hover);
        // A member may have a parent here: members are destroyed before the QObject base deletes
        // its children, and by then the animation has left the child list.
        hover_.setParent(this);
        AppMotion::microFeedback().apply(hover_);
        connect(&hover_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // Before the first hover the animation has no value, so the resting opacity of 0.32 stands in
    // for it.
    double textOpacity() const {
        return hover_.currentValue().isValid() ? hover_.currentValue().toDouble() : 0.32;
    }
    QSize sizeHint() const override {
        // The text gets 8 of room at each side and 2 above and below.
        const QSize text = fontMetrics().size(0, this->text());
        return {text.width() + 16, text.height() + 4};
    }

protected:
    void enterEvent(QEnterEvent*) override { animateTo(0.7); }
    void leaveEvent(QEvent*) override { animateTo(0.32); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(PanelColors::white(textOpacity()));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    // Starts from the opacity on screen, so a change of direction does not jump: leaving at 0.5
    // runs from 0.5 to 0.32.
    void animateTo(double opacity) {
        hover_.stop();
        hover_.setStartValue(textOpacity());
        hover_.setEndValue(opacity);
        hover_.start();
    }
    QVariantAnimation hover_;
};

} // namespace

QSizeF NotificationPopupOverlay::contentSpace(QSizeF area) {
    // An 800 × 600 window leaves 768 × 536 for the content; a very small one gives 0 rather than a
    // negative size.
    return {std::max(0.0, area.width() - 32), std::max(0.0, area.height() - 64)};
}

double NotificationPopupOverlay::veilRadius(QSizeF area) {
    // Half the diagonal, so the edge colour is reached exactly at the corners: 800 × 600 gives
    // 500. The minimum of 1 keeps the gradient from having no radius in an empty area.
    return std::max(1.0, std::hypot(area.width(), area.height()) / 2);
}

int NotificationPopupOverlay::escapeFilters() {
    return filters;
}

NotificationPopupOverlay::NotificationPopupOverlay(QWidget& window, const InAppNotification& notification,
                                                   std::function<void()> onDismiss, OpenLink onOpenLink,
                                                   bool reduceMotion)
    : QWidget(&window), notification_(notification), onDismiss_(std::move(onDismiss)) {
    setAttribute(Qt::WA_NoMousePropagation);
    setPalette(PanelColors::darkPalette());
    front_ = new QWidget(this);
    auto* stack = BoxLayouts::column(front_, {}, 8);
    // The front takes its size from card and button, which fit() relies on when it centres it.
    stack->setSizeConstraint(QLayout::SetFixedSize);
    card_ = new Card(front_);
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(
        new NotificationContentView(notification_, NotificationContentView::Placement::popup,
                                    contentSpace(window.size()), std::move(onOpenLink), card_));
    stack->addWidget(card_, 0, Qt::AlignHCenter);
    notNow_ = new NotNowButton(front_);
    // The callback is read from the member at click time, so the empty one that leave() puts there
    // takes effect.
    connect(notNow_, &QAbstractButton::clicked, this, [this] { onDismiss_(); });
    stack->addWidget(notNow_, 0, Qt::AlignHCenter);
    veil_ = new TitlebarVeil(window, {veilCentre, veilEdge}, reduceMotion, this);
    // Lets eventFilter() hear the window's resizes. This is separate from the filter on the
    // application, and Qt drops it when the overlay is destroyed.
    window.installEventFilter(this);
    fit();

    if (!reduceMotion) {
        // The whole overlay fades in as it is put up: the veil here, the card through its effect.
        veilOpacity_ = 0;
        AppMotion::overlay().drive(veilFade_, this, [this](double t) {
            veilOpacity_ = t;
            update();
        });
        veilFade_.start();
        // The card and "Not now" grow from 0.98 as they fade in; the effect goes once they are in.
        auto* effect = new ScaleFadeEffect(0.98, front_);
        // The widget takes ownership of the effect, so setting null later deletes it.
        front_->setGraphicsEffect(effect);
        auto* entrance = new QVariantAnimation(this);
        AppMotion::overlay().drive(*entrance, effect, [this, effect](double t) {
            effect->setProgress(t);
            // Queued because removing the effect deletes it, and this callback is still working
            // with that effect.
            if (t >= 1)
                QMetaObject::invokeMethod(
                    front_, [this] { front_->setGraphicsEffect(nullptr); }, Qt::QueuedConnection);
        });
        entrance->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // Showing triggers showEvent(), which installs the Escape filter.
    show();
    raise();
}

NotificationPopupOverlay::~NotificationPopupOverlay() {
    // Keeps the filter count right if the overlay is destroyed while still shown; after leave() or
    // a hide it does nothing.
    removeEscapeFilter();
}

double NotificationPopupOverlay::cardScale() const {
    // Once the entrance is over, or when it was skipped, there is no such effect and the scale is
    // 1.
    const auto* effect = dynamic_cast<const ScaleFadeEffect*>(front_->graphicsEffect());
    return effect ? effect->scale() : 1.0;
}

double NotificationPopupOverlay::cardOpacity() const {
    const auto* effect = dynamic_cast<const ScaleFadeEffect*>(front_->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void NotificationPopupOverlay::leave(bool reduceMotion) {
    // From here on the overlay only fades: it takes no keys or clicks and dismisses nothing.
    removeEscapeFilter();
    // An empty function instead of null, because a queued Escape may still arrive and call it
    // without a check.
    onDismiss_ = [] {};
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps showEvent() from installing the filter again during the fade.
    leaving_ = true;
    veil_->leave(); // the title row's band fades with the card
    if (reduceMotion) {
        deleteLater();
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    auto* exit = new QVariantAnimation(this);
    // Opacity runs opposite to progress: at t = 0.25 it is 0.75. At the end the overlay deletes
    // itself, and the effect and animation go with it as its children.
    AppMotion::overlay().drive(*exit, effect, [this, effect](double t) {
        effect->setOpacity(1 - t);
        if (t >= 1) deleteLater();
    });
    exit->start(QAbstractAnimation::DeleteWhenStopped);
}

void NotificationPopupOverlay::fit() {
    // Covers the whole window, then centres the front: one 400 wide in a window of 1000 starts at
    // x = 300.
    setGeometry(parentWidget()->rect());
    front_->adjustSize();
    front_->move((width() - front_->width()) / 2, (height() - front_->height()) / 2);
}

// The flag makes repeated calls harmless, so the overlay is counted at most once.
void NotificationPopupOverlay::installEscapeFilter() {
    if (escapeFilter_) return;
    qApp->installEventFilter(this);
    escapeFilter_ = true;
    ++filters;
}

void NotificationPopupOverlay::removeEscapeFilter() {
    if (!escapeFilter_) return;
    qApp->removeEventFilter(this);
    escapeFilter_ = false;
    --filters;
}

void NotificationPopupOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // QWidget's own handling runs first; an overlay that is leaving stays without the filter.
    if (!leaving_) installEscapeFilter();
}

void NotificationPopupOverlay::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    removeEscapeFilter();
}

bool NotificationPopupOverlay::eventFilter(QObject* watched, QEvent* event) {
    // A resize is only observed: the code goes on to return false, so the window still handles it.
    if (watched == parentWidget() && event->type() == QEvent::Resize) fit();
    // This sees events for every object in the application, so anything but Escape must pass on
    // unhandled.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
    // Both event types are swallowed, but only the key press dismisses, so one stroke that sends
    // both counts once. The call is queued because the callback may destroy the overlay while this
    // filter is still running; if the overlay goes first, Qt drops the call.
    if (event->type() == QEvent::KeyPress)
        QMetaObject::invokeMethod(
            this, [this] { onDismiss_(); }, Qt::QueuedConnection);
    return true;
}

void NotificationPopupOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fades only the veil; the card and button are child widgets and fade through their own
    // effect.
    painter.setOpacity(veilOpacity_);
    QRadialGradient gradient(QRectF(rect()).center(), veilRadius(size()));
    gradient.setColorAt(0, veilCentre);
    gradient.setColorAt(1, veilEdge);
    painter.fillRect(rect(), gradient);
}

void NotificationPopupOverlay::mousePressEvent(QMouseEvent* event) {
    // A press on the veil ends here: it neither reaches the window below nor dismisses the
    // notification.
    event->accept();
}

} // namespace kadro
