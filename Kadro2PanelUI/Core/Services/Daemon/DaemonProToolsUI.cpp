/*
 * Sends each Pro Tools UI step to the daemon as a PanelUIAction, a named record whose
 * general-purpose fields take on a meaning per step. A step with an answer returns the awaitable
 * of perform<>, whose type argument sets the type of the answer. Steps without one go through
 * performWithoutResult(), which awaits an empty answer.
 */
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonProToolsUI.h"

#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"

namespace kadro {

namespace {

// Everything but the name starts empty, zero or false, so a method sets just the fields its step
// uses.
PanelUIAction action(std::string name) {
    return PanelUIAction{std::move(name), "", "", 0, false, 0};
}

// The duration's whole seconds, its fraction dropped.
double wholeSeconds(ProToolsUIAutomating::Duration duration) {
    // The cast truncates, so 2.5 s is sent as 2.0 and 0.9 s as 0.0.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(duration).count());
}

} // namespace

std::shared_ptr<DaemonProToolsUI> DaemonProToolsUI::make(std::shared_ptr<KadroPanelClient> client) {
    return makeMainBound<DaemonProToolsUI>(std::move(client));
}

asio::awaitable<void> DaemonProToolsUI::performWithoutResult(PanelUIAction action) {
    // Awaited although the answer is empty, so the caller resumes only once the step has finished,
    // and an exception from it reaches the caller.
    auto performing = perform<PanelEmpty>(std::move(action));
    co_await std::move(performing);
}

asio::awaitable<void> DaemonProToolsUI::bringToFront() {
    return performWithoutResult(action("focus"));
}

asio::awaitable<ProToolsVideoWindowClosure> DaemonProToolsUI::closeVideoWindow() {
    return perform<ProToolsVideoWindowClosure>(action("closeVideo"));
}

asio::awaitable<void> DaemonProToolsUI::pressTab() {
    return performWithoutResult(action("tab"));
}

asio::awaitable<std::vector<ProToolsSelectionLink>> DaemonProToolsUI::prepareProTools() {
    return perform<std::vector<ProToolsSelectionLink>>(action("prepare"));
}

asio::awaitable<std::int64_t> DaemonProToolsUI::watchForFrameRateAlert(Duration forDuration) {
    auto a = action("frameRate");
    a.seconds = wholeSeconds(forDuration);
    return perform<std::int64_t>(std::move(a));
}

asio::awaitable<std::optional<MissingFilesChoice>>
DaemonProToolsUI::answerMissingFiles(Duration within, MissingFilesChoice preferring) {
    auto a = action("missing");
    // The preferred choice travels as its enum text; the answer comes back as the enum itself, or
    // none.
    a.text = std::string(enumText(preferring));
    a.seconds = wholeSeconds(within);
    return perform<std::optional<MissingFilesChoice>>(std::move(a));
}

asio::awaitable<std::int64_t> DaemonProToolsUI::dismissAutomationMismatch() {
    return perform<std::int64_t>(action("mismatch"));
}

asio::awaitable<std::int64_t> DaemonProToolsUI::changeSelectedTracksWidth(bool toStereo) {
    auto a = action("width");
    a.flag = toStereo;
    return perform<std::int64_t>(std::move(a));
}

asio::awaitable<std::vector<std::string>> DaemonProToolsUI::duplicateSelectedTracks(std::int64_t count) {
    auto a = action("duplicate");
    // Here the number is the count, while colorSelection() puts the palette row in the same field.
    a.number = count;
    return perform<std::vector<std::string>>(std::move(a));
}

asio::awaitable<void> DaemonProToolsUI::deleteSelectedTracks() {
    return performWithoutResult(action("delete"));
}

asio::awaitable<ProToolsPaletteClick> DaemonProToolsUI::colorSelection(std::int64_t paletteRow,
                                                                       std::int64_t paletteColumn) {
    auto a = action("color");
    a.number = paletteRow;
    // The column travels in the seconds field and is no time here: row 2, column 5 is sent as
    // number 2 and seconds 5.0.
    a.seconds = static_cast<double>(paletteColumn);
    return perform<ProToolsPaletteClick>(std::move(a));
}

asio::awaitable<bool> DaemonProToolsUI::closeColorPalette() {
    return perform<bool>(action("closePalette"));
}

asio::awaitable<void> DaemonProToolsUI::scrollSelectedTrackIntoView(std::string trackName,
                                                                    bool isFirstTrack) {
    auto a = action("scroll");
    a.text = std::move(trackName);
    a.flag = isFirstTrack;
    return performWithoutResult(std::move(a));
}

asio::awaitable<void> DaemonProToolsUI::moveSelectedTracks(std::string throughMenuOf, std::string to) {
    auto a = action("move");
    // Both fields are strings, so a swap would still compile: text names the track whose menu is
    // used, other the destination.
    a.text = std::move(throughMenuOf);
    a.other = std::move(to);
    return performWithoutResult(std::move(a));
}

} // namespace kadro
