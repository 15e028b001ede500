/*
 * Waits for its own show event, then looks upwards for the area to search and downwards from there
 * for the field to focus.
 */
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/PanelSearchFocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace kadro {

PanelSearchFocus::PanelSearchFocus(QWidget* parent) : QWidget(parent) {
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QLineEdit* PanelSearchFocus::editableField(QWidget* view) {
    if (!view) return nullptr;
    if (auto* field = qobject_cast<QLineEdit*>(view); field && !field->isReadOnly()) return field;
    for (auto* child : view->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            if (auto* found = editableField(w)) return found;
    return nullptr;
}

bool PanelSearchFocus::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show) {
        QPointer<PanelSearchFocus> weak(this);
        // The zero timer runs after the current event has been handled, and the guarded pointer
        // covers a view deleted in between.
        QTimer::singleShot(0, [weak] {
            if (weak) weak->attempt();
        });
    }
    return handled;
}

void PanelSearchFocus::attempt() {
    // The popover may have been hidden again before the queued call.
    if (!isVisible()) return;
    QWidget* root = window();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->property(rootMark).toBool()) {
            root = w;
            break;
        }
    auto* field = editableField(root);
    if (!field) return;
    // The window is activated first, because a field receives keys only in the active window.
    root->window()->activateWindow();
    field->setFocus(Qt::PopupFocusReason);
}

} // namespace kadro
