#pragma once

class QWidget;

namespace norvi::editor {

// Lets a row fade in when it first comes into existence instead of popping in: the first time the
// widget is shown its opacity eases out from 0 to 1 over 0.22 s; later changes do not fade again.
// Disabled, the widget shows at full opacity at once. The state lives with the widget: one made
// again (a row that virtualisation dropped) fades in again.
class MaterializeFade {
public:
    static constexpr int durationMs = 220;
    static void apply(QWidget& content, bool isEnabled);
    // Whether a fade is still running on `content`.
    static bool isFading(const QWidget& content);
};

} // namespace norvi::editor
