/*
 * Follows a widget tree through event filters and reports its control frames when they differ from
 * the stored ones. The filter does no measuring; it requests a queued refresh, which collects the
 * frames once, compares them and calls the handler.
 */
#include "NorviEditorEngine/Views/ControlBar/EditorControlFramesObserver.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace norvi::editor {

namespace {

bool movesFrames(const QEvent& event) {
    switch (event.type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ParentChange:
    case QEvent::DynamicPropertyChange:
        return true;
    default:
        return false;
    }
}

} // namespace

EditorControlFramesObserver::EditorControlFramesObserver(QWidget& ancestor, Handler onChange)
    : QObject(&ancestor), ancestor_(&ancestor), onChange_(std::move(onChange)) {
    // Frames are in window coordinates, so moving a widget above the ancestor shifts them as well.
    for (QWidget* up = ancestor.parentWidget(); up; up = up->parentWidget())
        up->installEventFilter(this);
    watch(ancestor);
    // The first frames are stored without calling the handler; frames() gives them.
    frames_ = EditorControlFramesKey::collect(ancestor);
}

void EditorControlFramesObserver::watch(QWidget& widget) {
    widget.removeEventFilter(this); // never filtered twice
    widget.installEventFilter(this);
    for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        watch(*child);
}

bool EditorControlFramesObserver::eventFilter(QObject* watched, QEvent* event) {
    if (!movesFrames(*event)) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ParentChange) childrenChanged_ = true;
    refreshSoon_.request();
    return QObject::eventFilter(watched, event);
}

void EditorControlFramesObserver::refresh() {
    if (!ancestor_) return;
    // ChildAdded can arrive while the child is still being constructed, so the new filters are
    // installed here and not in the event filter.
    if (std::exchange(childrenChanged_, false)) watch(*ancestor_); // children added since the last turn
    auto frames = EditorControlFramesKey::collect(*ancestor_);
    if (frames == frames_) return;
    // Stored before the call, so a handler that reads frames() sees the new values.
    frames_ = std::move(frames);
    if (onChange_) onChange_(frames_);
}

} // namespace norvi::editor
