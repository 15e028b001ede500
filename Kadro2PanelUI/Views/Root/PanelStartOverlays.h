#pragma once
// The root view's start-up overlays: the welcome over the panel while the model shows it, and the
// sign-in overlay, which fades in and out on the overlay motion and is gone once faded out.
#include <QPointer>

class QWidget;

namespace kadro {

class FadeVisibility;
class PanelAccess;
class PanelStartModel;

class PanelStartOverlays final {
public:
    // `panel` holds the overlays; `access` (none: no sign-in) is the sign-in's account state.
    PanelStartOverlays(PanelStartModel& start, PanelAccess* access, QWidget& panel);
    PanelStartOverlays(const PanelStartOverlays&) = delete;
    PanelStartOverlays& operator=(const PanelStartOverlays&) = delete;

    void refresh();
    // The sign-in overlay while it shows (not while it fades out), and its fade.
    QWidget* signIn() const { return signIn_; }
    FadeVisibility* signInFade() const { return signIn_ ? signInFade_ : nullptr; }

private:
    PanelStartModel& start_;
    PanelAccess* access_;
    QWidget& panel_;
    QPointer<QWidget> welcome_;
    QPointer<QWidget> signIn_;
    FadeVisibility* signInFade_ = nullptr; // lives with the overlay
};

} // namespace kadro
