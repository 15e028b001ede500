#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineKeyMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace norvi::editor {

TimelineKeyMonitor::TimelineKeyMonitor(Handler handle) : handle_(std::move(handle)) {
    QCoreApplication::instance()->installEventFilter(this);
}

TimelineKeyMonitor::~TimelineKeyMonitor() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool TimelineKeyMonitor::eventFilter(QObject* receiver, QEvent* event) {
    return event->type() == QEvent::KeyPress && handle_(receiver, static_cast<const QKeyEvent&>(*event));
}

} // namespace norvi::editor
