// The automator's dialog, width, duplication and palette operations: each passes the gate (and the
// front step where it clicks or types), then calls its one driver with the fixed timing below.
#include "KadroApp/Automation/AXProToolsUIAutomator.h"

#include "KadroApp/Automation/ProToolsAutomationMismatch.h"
#include "KadroApp/Automation/ProToolsChannelWidth.h"
#include "KadroApp/Automation/ProToolsColorPalette.h"
#include "KadroApp/Automation/ProToolsDuplicateTracks.h"
#include "KadroApp/Automation/ProToolsFrameRateAlert.h"
#include "KadroApp/Automation/ProToolsMissingFiles.h"

namespace kadro {

namespace {

using namespace std::chrono_literals;

// Handed to the driver beside the caller's forDuration; a watch of 10 s has room for about twenty
// such intervals.
constexpr Duration frameRatePollInterval = 500ms;
constexpr Duration missingFilesPollInterval = 500ms;
// The values are matched to QuietPolicy's members by position, and three of the four are
// durations, so two of them swapped by mistake would still compile.
const ProToolsConfirmations::QuietPolicy widthQuietPolicy{3s, 250ms, 2, 60s};

} // namespace

// Passes the gate without the front step, so a long watch leaves whatever application the user has
// in front where it is. The count returned is the driver's own.
asio::awaitable<std::int64_t> AXProToolsUIAutomator::watchForFrameRateAlert(Duration forDuration) {
    auto gate = gatedApplication("watchForFrameRateAlert");
    const AXNode application = co_await std::move(gate);
    auto watching = ProToolsFrameRateAlert::watch(application, {forDuration, frameRatePollInterval},
                                                  environment_.wait.clock, environment_.wait);
    co_return co_await std::move(watching);
}

asio::awaitable<std::optional<MissingFilesChoice>>
AXProToolsUIAutomator::answerMissingFiles(Duration within, MissingFilesChoice preferring) {
    auto gate = gatedApplication("answerMissingFiles");
    const AXNode application = co_await std::move(gate);
    // The caller's limit reaches the driver only through this wait. environment_.wait goes in
    // beside it unchanged, so its settings do not depend on `within`; both run on the same clock.
    const ConditionWait appearWait{within, missingFilesPollInterval, environment_.wait.clock};
    auto answering = ProToolsMissingFiles::answer(application, preferring, appearWait, environment_.wait);
    co_return co_await std::move(answering);
}

// Neither the front step nor a keyboard is involved here, so the front application stays as it
// was.
asio::awaitable<std::int64_t> AXProToolsUIAutomator::dismissAutomationMismatch() {
    auto gate = gatedApplication("dismissAutomationMismatch");
    const AXNode application = co_await std::move(gate);
    auto dismissing = ProToolsAutomationMismatch::dismiss(application, environment_.wait);
    co_return co_await std::move(dismissing);
}

// Uses gatedInFront rather than gatedClearInFront, so an open dialog does not make this operation
// refuse before the driver starts.
asio::awaitable<std::int64_t> AXProToolsUIAutomator::changeSelectedTracksWidth(bool toStereo) {
    auto gate = gatedInFront("changeSelectedTracksWidth");
    const AXNode application = co_await std::move(gate);
    auto changing = ProToolsChannelWidth::change(toStereo, application, widthQuietPolicy,
                                                 environment_.wait.clock, environment_.wait);
    co_return co_await std::move(changing);
}

// Takes the gate and the front step separately, unlike the operations built on gatedInFront, so
// that the count can be checked between them.
asio::awaitable<std::vector<std::string>> AXProToolsUIAutomator::duplicateSelectedTracks(std::int64_t count) {
    auto gate = gatedApplication("duplicateSelectedTracks");
    const AXNode application = co_await std::move(gate);
    // Stands after the gate, so a count of 0 still throws when the gate does not let the step
    // through, and before bringToFront, so it never changes the front application.
    if (count < 1) co_return std::vector<std::string>{};
    auto front = bringToFront();
    co_await std::move(front);
    auto duplicating = ProToolsDuplicateTracks::duplicate(count, application, keyboard(), environment_.wait);
    co_return co_await std::move(duplicating);
}

// Row and column go to the driver unchecked, so the range they must keep to is the driver's to
// decide. The gate and the front step come first because the driver is given a keyboard.
asio::awaitable<ProToolsPaletteClick> AXProToolsUIAutomator::colorSelection(std::int64_t paletteRow,
                                                                            std::int64_t paletteColumn) {
    auto gate = gatedInFront("colorSelection");
    const AXNode application = co_await std::move(gate);
    auto clicking =
        ProToolsColorPalette::click(paletteRow, paletteColumn, application, keyboard(), environment_.wait);
    co_return co_await std::move(clicking);
}

// Needs no front step, since the driver gets only the application node and the wait, no keyboard.
asio::awaitable<bool> AXProToolsUIAutomator::closeColorPalette() {
    auto gate = gatedApplication("closeColorPalette");
    const AXNode application = co_await std::move(gate);
    auto closing = ProToolsColorPalette::close(application, environment_.wait);
    co_return co_await std::move(closing);
}

} // namespace kadro
