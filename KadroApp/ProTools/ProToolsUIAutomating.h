#pragma once
// Gestures on Pro Tools' own menus, windows and dialogs that its scripting interface lacks.
// Every operation may fail with ProToolsUIAutomationError; counts and lists serve for logs only.
#include "KadroApp/ProTools/MissingFilesChoice.h"
#include "KadroApp/ProTools/ProToolsPaletteClick.h"
#include "KadroApp/ProTools/ProToolsSelectionLink.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroApp/ProTools/ProToolsVideoWindowClosure.h"

#include <asio/awaitable.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class ProToolsUIAutomating {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~ProToolsUIAutomating() = default;

    virtual asio::awaitable<void> bringToFront() = 0;
    virtual asio::awaitable<ProToolsVideoWindowClosure> closeVideoWindow() = 0;
    virtual asio::awaitable<void> pressTab() = 0;
    // Switches on the edit-selection links that are off; yields those it switched on.
    virtual asio::awaitable<std::vector<ProToolsSelectionLink>> prepareProTools() = 0;
    // Answers OK to each frame-rate alert for up to `forDuration` or until cancelled; yields how many.
    virtual asio::awaitable<std::int64_t> watchForFrameRateAlert(Duration forDuration) = 0;
    // The choice given, or none when no Missing Files dialog appeared `within` the wait.
    virtual asio::awaitable<std::optional<MissingFilesChoice>>
    answerMissingFiles(Duration within, MissingFilesChoice preferring) = 0;
    virtual asio::awaitable<std::int64_t> dismissAutomationMismatch() = 0;
    // Yields how many channel-width confirmations it accepted.
    virtual asio::awaitable<std::int64_t> changeSelectedTracksWidth(bool toStereo) = 0;
    // Yields the names of the dialog's option boxes it did not find.
    virtual asio::awaitable<std::vector<std::string>> duplicateSelectedTracks(std::int64_t count) = 0;
    virtual asio::awaitable<void> deleteSelectedTracks() = 0;
    // Row and column as the palette shows them, counted from 1.
    virtual asio::awaitable<ProToolsPaletteClick> colorSelection(std::int64_t paletteRow,
                                                                 std::int64_t paletteColumn) = 0;
    // Whether a Color Palette window was open and closed.
    virtual asio::awaitable<bool> closeColorPalette() = 0;
    virtual asio::awaitable<void> scrollSelectedTrackIntoView(std::string trackName, bool isFirstTrack) = 0;
    virtual asio::awaitable<void> moveSelectedTracks(std::string throughMenuOf, std::string to) = 0;
};

} // namespace kadro
