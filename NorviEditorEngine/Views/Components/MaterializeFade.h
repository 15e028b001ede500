#pragma once

#include <functional>

class QWidget;

namespace norvi::editor {

// Lets a row fade in when it first comes into existence instead of popping in: the first time the
// widget is shown its opacity eases out from 0 to 1 over 0.22 s; later changes do not fade again.
// Disabled, the widget shows at full opacity at once. The state lives with the widget: one made
// again (a row that virtualisation dropped) fades in again.
class MaterializeFade {
public:
    static constexpr int durationMs = 220;
    // Called with each level of the fade, 0 ... 1, ending at 1.
    using Level = std::function<void(double)>;

    // Fades the widget through an opacity effect.
    static void apply(QWidget& content, bool isEnabled);
    // Leaves the drawing to the widget, which paints itself (and its children) at each level: no
    // offscreen pass per frame, for widgets that come by the hundred.
    static void apply(QWidget& content, bool isEnabled, Level paintsAt);
    // Whether a fade is still running on `content`.
    static bool isFading(const QWidget& content);
};

} // namespace norvi::editor
