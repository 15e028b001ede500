/*
 * Stores a corner radius as a dynamic property on a container, where descendants find it by
 * walking up their parents to build a clip path. The optional outline is a child of the container
 * that filters its events to keep its own size and stacking order current.
 */
#include "Kadro2PanelUI/Components/Support/RoundedClip.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace kadro {
namespace {

constexpr const char* radiusKey = "roundedClipRadius";

// The container's outline, kept over its children.
class RoundedOutline final : public QWidget {
public:
    RoundedOutline(QWidget& container, double radius, double width, QColor colour)
        : QWidget(&container), radius_(radius), width_(width), colour_(colour) {
        // The outline covers the whole container, so the mouse must reach the rows beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        container.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::ChildAdded) {
            setGeometry(parentWidget()->rect());
            // After the child being added is in place.
            QMetaObject::invokeMethod(this, [this] { raise(); }, Qt::QueuedConnection);
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        CardPainting::strokeInside(p, rect(), radius_, width_, colour_);
    }

private:
    double radius_, width_;
    QColor colour_;
};

} // namespace

void RoundedClip::mark(QWidget& container, double radius) { container.setProperty(radiusKey, radius); }

void RoundedClip::outline(QWidget& container, double radius, double width, const QColor& colour) {
    mark(container, radius);
    new RoundedOutline(container, radius, width, colour);
}

QPainterPath RoundedClip::shapeFor(const QWidget& row) {
    QPainterPath shape;
    for (const QWidget* w = row.parentWidget(); w; w = w->parentWidget()) {
        const QVariant radius = w->property(radiusKey);
        // A radius of 0 is still a valid property and ends the search; only unmarked ancestors are
        // passed over.
        if (!radius.isValid()) continue;
        const double r = radius.toDouble();
        // For a direct child at (0, 40) the shape starts at (0, -40) in the row's coordinates.
        shape.addRoundedRect(QRectF(QRect(row.mapFrom(w, QPoint(0, 0)), w->size())), r, r);
        return shape;
    }
    shape.addRect(row.rect());
    return shape;
}

} // namespace kadro
