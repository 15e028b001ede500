/*
 * Puts thin bars over a scroll area's viewport in place of its own, shown on scrolling and hidden
 * after a pause. The area's hidden bars still hold range and value; each overlay mirrors one of
 * them and writes its own changes back. A `CompactScrollers` widget is an empty marker inside the
 * area: it finds the nearest enclosing area, applies the bars, and watches that area to apply them
 * again. Applying twice is harmless, as existing overlays are found and only placed anew.
 */
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QTimer>

namespace kadro {
namespace {

constexpr const char* compactName = "kadro.compactScroller";

// The bar's look: a thin rounded handle on no track.
QString barStyle() {
    const QColor handle = PanelColors::white(0.35);
    // The last number is the handle's corner radius: a thickness of 8 would give 3.
    return QStringLiteral("QScrollBar { background: transparent; margin: 0; }"
                          "QScrollBar:vertical { width: %1px; } QScrollBar:horizontal { height: %1px; }"
                          "QScrollBar::handle { background: rgba(%2, %3, %4, %5); border-radius: %6px; min-height: 20px;"
                          " min-width: 20px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(CompactScrollers::miniThickness)
        .arg(handle.red())
        .arg(handle.green())
        .arg(handle.blue())
        .arg(handle.alpha())
        .arg(CompactScrollers::miniThickness / 2 - 1);
}

// A thin bar over the viewport's edge that mirrors one of the area's own (hidden) bars, shown while
// the content scrolls and for a moment after.
class OverlayBar final : public QScrollBar {
public:
    // The area is the parent, not the viewport: `place` casts the parent back to it, and the
    // overlay is deleted with it.
    OverlayBar(QAbstractScrollArea& area, QScrollBar& source) : QScrollBar(source.orientation(), &area), source_(source) {
        setObjectName(compactName);
        setStyleSheet(barStyle());
        hideTimer_.setSingleShot(true);
        hideTimer_.setInterval(CompactScrollers::hideAfterMilliseconds);
        connect(&hideTimer_, &QTimer::timeout, this, [this] {
            // A bar being dragged or under the pointer is not taken away.
            if (!isSliderDown() && !underMouse()) hide();
        });
        connect(&source_, &QScrollBar::rangeChanged, this, [this](int min, int max) { setRange(min, max); });
        connect(&source_, &QScrollBar::valueChanged, this, [this](int v) {
            setValue(v);
            reveal();
        });
        // The two connections do not loop, because `setValue` is silent when nothing changes.
        // Dragging to 40 sets the source to 40, whose signal sets 40 here again and goes no
        // further, but does restart the hide timer.
        connect(this, &QScrollBar::valueChanged, &source_, &QScrollBar::setValue);
        // The range goes before the value, which is clamped to it: a source at 500 would be cut to
        // a new bar's default maximum of 99, and the connection above would write that back.
        setRange(source_.minimum(), source_.maximum());
        setPageStep(source_.pageStep());
        setValue(source_.value());
        hide();
    }

    void reveal() {
        // Content that fits leaves nothing to scroll, so no bar is shown.
        if (maximum() <= minimum()) return hide();
        place();
        show();
        raise();
        hideTimer_.start();
    }

    void place() {
        const QRect viewport = static_cast<QAbstractScrollArea*>(parentWidget())->viewport()->geometry();
        const int t = CompactScrollers::miniThickness;
        // No signal tells of a changed page step, so it is copied at each placing; the handle's
        // length depends on it.
        setPageStep(source_.pageStep());
        if (orientation() == Qt::Vertical)
            setGeometry(viewport.right() - t, viewport.top(), t, viewport.height());
        else
            setGeometry(viewport.left(), viewport.bottom() - t, viewport.width(), t);
    }

private:
    QScrollBar& source_;
    QTimer hideTimer_;
};

void compact(QAbstractScrollArea& area, QScrollBar* bar) {
    if (!bar) return;
    bool found = false;
    // `OverlayBar` declares no meta-object of its own, so the name is what tells it from other
    // scroll bars; no other scroll bar directly in the area may use it.
    for (auto* overlay : area.findChildren<OverlayBar*>(compactName, Qt::FindDirectChildrenOnly))
        if (overlay->orientation() == bar->orientation()) found = true, overlay->place();
    if (!found) new OverlayBar(area, *bar);
}

} // namespace

CompactScrollers::CompactScrollers(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
}

QAbstractScrollArea* CompactScrollers::scrollArea() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area;
    return nullptr;
}

void CompactScrollers::apply(QAbstractScrollArea& area) {
    // Overlay bars: the area's own bars take no room; thin copies over the viewport stand in for them.
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    compact(area, area.verticalScrollBar());
    compact(area, area.horizontalScrollBar());
    // No overshoot at the top and bottom; the horizontal behaviour stays the platform's.
    if (QScroller::hasScroller(area.viewport())) {
        // `scroller` creates one where none exists, so it is called only after `hasScroller`; a
        // viewport without one stays as it is.
        QScroller* scroller = QScroller::scroller(area.viewport());
        QScrollerProperties properties = scroller->scrollerProperties();
        properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                                   QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
        scroller->setScrollerProperties(properties);
    }
}

void CompactScrollers::apply() {
    QAbstractScrollArea* area = scrollArea();
    // The filter moves only when the enclosing area has changed, including to none at all.
    if (area != watched_) {
        if (watched_) watched_->removeEventFilter(this);
        watched_ = area;
        if (area) area->installEventFilter(this);
    }
    if (area) apply(*area);
}

bool CompactScrollers::event(QEvent* event) {
    // A parent change is sent only for this widget's own parent; showing also covers an ancestor
    // that was put into a scroll area later.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) apply();
    return QWidget::event(event);
}

bool CompactScrollers::eventFilter(QObject* watched, QEvent* event) {
    // A changed style or size: applied again on a later turn, not inside the notice.
    if (watched == watched_ && (event->type() == QEvent::StyleChange || event->type() == QEvent::Resize))
        QTimer::singleShot(0, this, [this] { apply(); });
    // The area still handles the event itself.
    return false;
}

} // namespace kadro
