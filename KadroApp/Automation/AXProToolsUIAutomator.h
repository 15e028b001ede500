#pragma once
// The Pro Tools gestures done through its user interface. Every gesture first passes the gate (the
// accessibility permission, Pro Tools running, its interface in English or undetermined); those that
// send keys then bring Pro Tools to the front, and track scrolls and moves refuse while a dialog is open.
// Each operation calls one driver and returns what it returns.
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/Automation/ProToolsAXEnvironment.h"
#include "KadroApp/Automation/ProToolsKeyboard.h"
#include "KadroApp/ProTools/ProToolsUIAutomating.h"

#include <asio/awaitable.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class AXProToolsUIAutomator final : public ProToolsUIAutomating {
public:
    explicit AXProToolsUIAutomator(ProToolsAXEnvironment environment)
        : environment_(std::move(environment)) {}

    const ProToolsAXEnvironment& environment() const { return environment_; }

    // The Pro Tools application node once the gate lets `step` through.
    asio::awaitable<AXNode> gatedApplication(std::string step);
    // Throws dialogInTheWay with the open dialog's title ("untitled" without one).
    asio::awaitable<void> refuseDialogInTheWay(AXNode application, std::string step) const;

    // Throws proToolsNotRunning, or notFrontmost naming the application in front.
    asio::awaitable<void> bringToFront() override;
    asio::awaitable<ProToolsVideoWindowClosure> closeVideoWindow() override;
    asio::awaitable<void> pressTab() override;
    asio::awaitable<std::vector<ProToolsSelectionLink>> prepareProTools() override;
    asio::awaitable<std::int64_t> watchForFrameRateAlert(Duration forDuration) override;
    asio::awaitable<std::optional<MissingFilesChoice>>
    answerMissingFiles(Duration within, MissingFilesChoice preferring) override;
    asio::awaitable<std::int64_t> dismissAutomationMismatch() override;
    asio::awaitable<std::int64_t> changeSelectedTracksWidth(bool toStereo) override;
    // A count below 1 duplicates nothing and leaves the front as it is.
    asio::awaitable<std::vector<std::string>> duplicateSelectedTracks(std::int64_t count) override;
    // Presses Track › Delete, else Track › Delete….
    asio::awaitable<void> deleteSelectedTracks() override;
    asio::awaitable<ProToolsPaletteClick> colorSelection(std::int64_t paletteRow,
                                                         std::int64_t paletteColumn) override;
    asio::awaitable<bool> closeColorPalette() override;
    asio::awaitable<void> scrollSelectedTrackIntoView(std::string trackName, bool isFirstTrack) override;
    asio::awaitable<void> moveSelectedTracks(std::string throughMenuOf, std::string to) override;

private:
    // Built afresh for every call from the environment.
    ProToolsKeyboard keyboard() const;
    ProToolsTrackReorder::Input gestureInput() const;
    // The gate, then the front step; the application node.
    asio::awaitable<AXNode> gatedInFront(std::string step);
    // The gate, the refusal of a dialog in the way, then the front step; the application node.
    asio::awaitable<AXNode> gatedClearInFront(std::string step);

    ProToolsAXEnvironment environment_;
};

} // namespace kadro
