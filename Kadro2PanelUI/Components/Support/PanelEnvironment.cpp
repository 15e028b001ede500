/*
 * Stores each value in a child object of the widget that sets it, so it is gone when that widget
 * is. Reading climbs the parent chain until a slot with the key turns up. Setting and clearing
 * both send a change event down the tree, after the value has changed, so a reader that looks it
 * up again in its handler gets the new state.
 */
#include "Kadro2PanelUI/Components/Support/PanelEnvironment.h"

#include <QCoreApplication>

namespace kadro {
namespace {

// A value is kept by a hidden child object of the widget that sets it, named after its key.
class EnvironmentSlot final : public QObject {
public:
    EnvironmentSlot(QObject* owner, const char* key, std::any value) : QObject(owner), value(std::move(value)) {
        setObjectName(slotName(key));
    }
    static QString slotName(const char* key) { return QStringLiteral("kadro.environment.") + key; }

    std::any value;
};

EnvironmentSlot* slotOf(const QObject& object, const char* key) {
    // Direct children only: a deeper search could return a slot that belongs to a widget further
    // inside.
    return object.findChild<EnvironmentSlot*>(EnvironmentSlot::slotName(key), Qt::FindDirectChildrenOnly);
}

} // namespace

QEvent::Type PanelEnvironment::changeEventType() {
    // Registered once, on first use, so later calls give the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PanelEnvironment::set(QWidget& widget, const char* key, std::any value) {
    // Replacing the value in place keeps one slot per key on a widget.
    if (auto* slot = slotOf(widget, key))
        slot->value = std::move(value);
    else
        new EnvironmentSlot(&widget, key, std::move(value));
    announce(widget);
}

void PanelEnvironment::clear(QWidget& widget, const char* key) {
    // Deleting null does nothing, so clearing a key that was not set here is fine; the change is
    // still announced.
    delete slotOf(widget, key);
    announce(widget);
}

std::optional<std::any> PanelEnvironment::lookup(const QWidget& widget, const char* key) {
    // The walk starts at the widget itself, so its own value wins over one set by its parent.
    for (const QWidget* w = &widget; w; w = w->parentWidget())
        if (const auto* slot = slotOf(*w, key)) return slot->value;
    return std::nullopt;
}

void PanelEnvironment::announce(QWidget& widget) {
    QEvent change(changeEventType());
    QCoreApplication::sendEvent(&widget, &change);
    // The search is recursive, so grandchildren hear of the change too, including those for which
    // a nearer value hides it.
    for (QWidget* child : widget.findChildren<QWidget*>()) {
        QEvent childChange(changeEventType());
        QCoreApplication::sendEvent(child, &childChange);
    }
}

} // namespace kadro
