/*
 * Asks for the accessibility permission at the first appearance only and opens the settings
 * address through a replaceable function.
 */
#include "Kadro2PanelUI/Shell/PanelAccessibilityGateModel.h"

#include <QDesktopServices>

namespace kadro {

PanelAccessibilityGateModel::PanelAccessibilityGateModel(std::shared_ptr<PermissionsService> permissions, Opener open)
    : permissions_(std::move(permissions)), open_(std::move(open)) {
    if (!open_) open_ = [](const QUrl& address) { QDesktopServices::openUrl(address); };
}

void PanelAccessibilityGateModel::appeared() {
    if (didPrompt_) return;
    // Set before the prompt, so an appearance during it asks no second time.
    didPrompt_ = true;
    if (permissions_) permissions_->promptForAccessibilityPermission();
}

void PanelAccessibilityGateModel::openSystemSettings() const {
    open_(QUrl(QString::fromUtf8(settingsAddress)));
}

} // namespace kadro
