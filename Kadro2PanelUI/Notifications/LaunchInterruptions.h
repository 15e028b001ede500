#pragma once
// What has interrupted the user since the panel started: the first-run screens, an update prompt, a
// notification popup, and an update check held back until popups are allowed. One record per process,
// main thread only.
#include <functional>

namespace kadro {

class LaunchInterruptions {
public:
    static LaunchInterruptions& shared();

    bool isOnboardingUp = false;
    bool hasShownUpdatePrompt = false;
    bool hasShownNotificationPopup = false;
    bool hasDeferredBackgroundUpdateCheck = false;
    std::function<void()> onBackgroundUpdateCheckAllowed;

    // The host allows popups again: the first-run screens are down, and a held-back update check runs
    // unless a notification popup has already been shown.
    void popupsAllowed();
};

} // namespace kadro
