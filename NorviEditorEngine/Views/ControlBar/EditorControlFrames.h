#pragma once

#include <QRectF>

#include <map>
#include <string>

class QWidget;

namespace norvi::editor {

// The fixed names under which editor controls report where they are on screen.
struct EditorControlFrameName {
    static constexpr const char* lcd = "lcd";
    static constexpr const char* transport = "transport";
    static constexpr const char* trailing = "trailing";
    static constexpr const char* tempo = "tempo";
    static constexpr const char* grid = "grid";
    static constexpr const char* accessory = "accessory";
    static constexpr const char* trackHeaderName = "trackHeaderName";
    static constexpr const char* trackHeaderMuteSolo = "trackHeaderMuteSolo";
    static constexpr const char* trackHeaderVolume = "trackHeaderVolume";
};

// Marks `control` as reporting its frame under `name`; the empty name reports nothing.
void reportEditorControlFrame(QWidget& control, const std::string& name);

// The frames of the reporting controls shown below an ancestor, by name, in window coordinates.
// `collect` gathers them once; `EditorControlFramesObserver` tells a consumer when they change.
class EditorControlFramesKey {
public:
    using Value = std::map<std::string, QRectF>;
    // Later controls in tree order win over earlier ones of the same name.
    static void reduce(Value& value, const Value& next);
    static Value collect(const QWidget& ancestor);
};

} // namespace norvi::editor
