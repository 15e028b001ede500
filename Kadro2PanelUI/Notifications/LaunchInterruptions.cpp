/*
 * Keeps the shared record and releases a held-back update check at most once, clearing its flag
 * before the callback so a nested call finds nothing.
 */
#include "Kadro2PanelUI/Notifications/LaunchInterruptions.h"

namespace kadro {

LaunchInterruptions& LaunchInterruptions::shared() {
    static LaunchInterruptions record;
    return record;
}

void LaunchInterruptions::popupsAllowed() {
    isOnboardingUp = false;
    if (!hasDeferredBackgroundUpdateCheck || hasShownNotificationPopup) return;
    hasDeferredBackgroundUpdateCheck = false;
    if (onBackgroundUpdateCheckAllowed) onBackgroundUpdateCheckAllowed();
}

} // namespace kadro
