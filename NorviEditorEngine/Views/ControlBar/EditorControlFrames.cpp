/*
 * Stores a name on a widget as a dynamic property, then walks a widget tree depth first and turns
 * those names into a map of window rectangles. The name lives on the widget itself, so it goes
 * when the widget goes.
 */
#include "NorviEditorEngine/Views/ControlBar/EditorControlFrames.h"

#include <QVariant>
#include <QWidget>

namespace norvi::editor {

namespace {

constexpr const char* property = "norviEditorControlFrame";

void gather(const QWidget& ancestor, const QWidget& widget, EditorControlFramesKey::Value& into) {
    for (QObject* child : widget.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        // Skipping a hidden control also skips what lies inside it. isHidden is false for a
        // control whose parent is merely not shown yet, so such a control still counts.
        if (!control || control->isHidden()) continue;
        // The name is a dynamic property: widgets without one are passed by without a look-up by name.
        const std::string name = control->dynamicPropertyNames().contains(property)
                                     ? control->property(property).toString().toStdString()
                                     : std::string();
        if (!name.empty()) {
            const QWidget* window = ancestor.window();
            const QPointF origin = control->mapTo(window, QPoint(0, 0));
            EditorControlFramesKey::reduce(into, {{name, QRectF(origin, QSizeF(control->size()))}});
        }
        // Descendants are merged after their parent, so an inner control replaces an outer one of
        // the same name.
        gather(ancestor, *control, into);
    }
}

} // namespace

void reportEditorControlFrame(QWidget& control, const std::string& name) {
    control.setProperty(property, QString::fromStdString(name));
}

void EditorControlFramesKey::reduce(Value& value, const Value& next) {
    for (const auto& [name, rect] : next)
        value[name] = rect;
}

EditorControlFramesKey::Value EditorControlFramesKey::collect(const QWidget& ancestor) {
    Value value;
    // The walk starts at the children: a name set on the ancestor itself is not collected.
    gather(ancestor, ancestor, value);
    return value;
}

} // namespace norvi::editor
