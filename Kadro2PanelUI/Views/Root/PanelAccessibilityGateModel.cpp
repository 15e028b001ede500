#include "Kadro2PanelUI/Views/Root/PanelAccessibilityGateModel.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <QDesktopServices>

namespace kadro {

namespace {

// Keeps the service alive while its prompt is asked.
asio::awaitable<void> promptKeepingService(std::shared_ptr<PermissionsService> permissions) {
    co_await permissions->promptForAccessibilityPermission();
}

} // namespace

PanelAccessibilityGateModel::PanelAccessibilityGateModel(std::shared_ptr<PermissionsService> permissions, Opener open)
    : permissions_(std::move(permissions)), open_(std::move(open)) {
    if (!open_) open_ = [](const QUrl& address) { QDesktopServices::openUrl(address); };
}

void PanelAccessibilityGateModel::appeared() {
    if (didPrompt_) return;
    didPrompt_ = true;
    if (permissions_) spawn(MainExecutor::get(), promptKeepingService(permissions_), "accessibility prompt");
}

void PanelAccessibilityGateModel::openSystemSettings() const {
    open_(QUrl(QString::fromUtf8(settingsAddress)));
}

} // namespace kadro
