#pragma once

#include <Qt>

namespace norvi::editor {

// The modifier keys of a pointer gesture under the editor's names: Ctrl is Command, Alt is Option,
// Meta is Control (as the timeline's key translation reads them).
struct PointerKeys {
    bool command = false;
    bool option = false;
    bool control = false;
    bool shift = false;

    static PointerKeys from(Qt::KeyboardModifiers modifiers) {
        return {bool(modifiers & Qt::ControlModifier), bool(modifiers & Qt::AltModifier),
                bool(modifiers & Qt::MetaModifier), bool(modifiers & Qt::ShiftModifier)};
    }
    bool operator==(const PointerKeys&) const = default;
};

} // namespace norvi::editor
