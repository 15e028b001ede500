#include "Kadro2PanelUI/Components/Scrolling/ClearScrollArea.h"

#include <QChildEvent>
#include <QPointer>
#include <QScrollArea>

namespace kadro {
namespace {

// Setting a content widget turns its background on once the widget is in the viewport: the viewport's
// filter turns it off again right after, before the widget is first drawn.
class ClearContent final : public QObject {
public:
    explicit ClearContent(QWidget& viewport) : QObject(&viewport) { viewport.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded)
            if (auto* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                QMetaObject::invokeMethod(
                    this,
                    [content = QPointer<QWidget>(static_cast<QWidget*>(child))] {
                        if (content) content->setAutoFillBackground(false);
                    },
                    Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ClearScrollArea::apply(QScrollArea& scroll) {
    scroll.setAutoFillBackground(false);
    scroll.viewport()->setAutoFillBackground(false);
    if (auto* content = scroll.widget()) content->setAutoFillBackground(false);
    new ClearContent(*scroll.viewport());
}

} // namespace kadro
