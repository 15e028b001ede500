#pragma once
// Marks a widget as an overlay that is modal to its window (a dialog card): while one is shown, keys
// that the window's monitors would take belong to it.
class QWidget;

namespace kadro {

class PanelOverlayMark {
public:
    PanelOverlayMark() = delete;

    static void mark(QWidget* overlay);
    // A marked overlay is visible in `window`.
    static bool isShowingIn(const QWidget* window);
};

} // namespace kadro
