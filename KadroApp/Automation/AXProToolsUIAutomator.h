#pragma once
// The Pro Tools gestures done through its user interface. Every gesture first passes the gate (the
// accessibility permission, Pro Tools running, its interface in English or undetermined); those that
// send keys then bring Pro Tools to the front, and track scrolls and moves refuse while a dialog is open.
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/Automation/ProToolsAXEnvironment.h"
#include "KadroShared/Core/ProTools/ProToolsSelectionLink.h"
#include "KadroShared/Core/ProTools/ProToolsVideoWindowClosure.h"

#include <asio/awaitable.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class AXProToolsUIAutomator {
public:
    explicit AXProToolsUIAutomator(ProToolsAXEnvironment environment)
        : environment_(std::move(environment)) {}

    const ProToolsAXEnvironment& environment() const { return environment_; }

    // Throws proToolsNotRunning, or notFrontmost naming the application in front.
    asio::awaitable<void> bringToFront();
    // The Pro Tools application node once the gate lets `step` through.
    asio::awaitable<AXNode> gatedApplication(std::string step);
    // Throws dialogInTheWay with the open dialog's title ("untitled" without one).
    void refuseDialogInTheWay(const AXNode& application, std::string_view step) const;

    asio::awaitable<ProToolsVideoWindowClosure> closeVideoWindow();
    asio::awaitable<void> pressTab();
    asio::awaitable<std::vector<ProToolsSelectionLink>> prepareProTools();
    // Presses Track › Delete, else Track › Delete….
    asio::awaitable<void> deleteSelectedTracks();

private:
    ProToolsAXEnvironment environment_;
};

} // namespace kadro
