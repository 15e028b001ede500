#pragma once
// What the Accessibility gate does: the daemon is asked once per gate to raise the system's permission
// prompt, when the gate first appears; its button opens the system's Accessibility settings. Whether
// trust has come is the root view's business. Main thread.
#include "KadroShared/Core/Protocols/PermissionsService.h"

#include <QUrl>

#include <array>
#include <functional>
#include <memory>

namespace kadro {

class PanelAccessibilityGateModel {
public:
    using Opener = std::function<void(const QUrl&)>;

    static constexpr const char* title = "Allow Accessibility";
    static constexpr const char* subtitle =
        "Kadro drives Pro Tools' interface for you. macOS asks for your permission once.";
    static constexpr std::array<const char*, 3> steps = {
        "Open System Settings", "Go to Privacy & Security \u2192 Accessibility", "Turn on Kadro Extension"};
    static constexpr const char* buttonTitle = "Open System Settings";
    static constexpr const char* waitingText = "Waiting for permission\u2026";
    // The Accessibility list of the Privacy & Security settings.
    static constexpr const char* settingsAddress =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";

    // `open` hands an address to the desktop (QDesktopServices when not given).
    explicit PanelAccessibilityGateModel(std::shared_ptr<PermissionsService> permissions, Opener open = {});

    // The gate is on screen: the first call starts the prompt on the main thread, later ones do nothing.
    void appeared();
    bool didPrompt() const { return didPrompt_; }
    // Opens the settings address; asks nothing of the daemon.
    void openSystemSettings() const;

private:
    std::shared_ptr<PermissionsService> permissions_;
    Opener open_;
    bool didPrompt_ = false;
};

} // namespace kadro
