/*
 * Runs user-interface steps on Pro Tools, each one behind a common gate. The gate checks the
 * accessibility permission, the running application and its language, in that order, and hands
 * back the application node the step then works on. Steps that need the focus also bring Pro Tools
 * to the front, and the track gestures first refuse to start while a dialog is open. The work
 * itself is delegated to the menu, window, preparation and reorder helpers, which get their clock,
 * keyboard and waiting functions from the shared environment.
 */
#include "KadroApp/Automation/AXProToolsUIAutomator.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/MenuPath.h"
#include "KadroApp/Automation/ProToolsMenus.h"
#include "KadroApp/Automation/ProToolsPreparation.h"
#include "KadroApp/Automation/ProToolsTrackReorder.h"
#include "KadroApp/Automation/ProToolsWindows.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

// The application node when the language lets the step through; throws when it does not.
AXNode languageGate(const AXNode& application,
                    const std::optional<ProToolsLanguageGate::Preferences>& preferences,
                    const std::vector<std::string>& titles, std::string_view step) {
    const auto verdict = ProToolsLanguageGate::verdict(titles, preferences);
    // Only a definite finding of another language stops the step. The code and the evidence go to
    // the log, the code alone into the error.
    if (const auto* other = std::get_if<ProToolsLanguageGate::NotEnglish>(&verdict)) {
        Log::automation().error(std::string(step) + ": Pro Tools is not in English (" + other->languageCode +
                                ", " + other->evidence + ")");
        throw ProToolsUIAutomationError::proToolsNotInEnglish(other->languageCode);
    }
    // An undetermined language is let through, so a failed reading of the titles or preferences
    // does not by itself block the work.
    if (std::holds_alternative<ProToolsLanguageGate::Undetermined>(verdict))
        Log::automation().info(std::string(step) +
                               ": Pro Tools' language could not be determined; going ahead as English");
    return application;
}

} // namespace

// The step name is used just for log lines. It is taken by value so that the text lives in the
// coroutine frame across the awaits.
asio::awaitable<AXNode> AXProToolsUIAutomator::gatedApplication(std::string step) {
    // Asked first, because the menu bar titles read further down come through the accessibility
    // interface and need this permission.
    const bool trusted = co_await environment_.permissions->isTrusted();
    if (!trusted) {
        Log::automation().error(step + ": no Accessibility permission");
        throw ProToolsUIAutomationError::accessibilityPermissionMissing();
    }
    const auto application = co_await environment_.application();
    if (!application) {
        Log::automation().error(step + ": Pro Tools is not running");
        throw ProToolsUIAutomationError::proToolsNotRunning();
    }
    // Titles and preferences are read afresh for every step, so a restart of Pro Tools in another
    // language is noticed at the next one.
    auto reading = AXQuery::menuBarTitles(*application);
    const auto titles = co_await std::move(reading);
    auto asking = environment_.languagePreferences();
    const auto preferences = co_await std::move(asking);
    co_return languageGate(*application, preferences, titles, step);
}

// Bundles the environment's functions in the order of the aggregate's fields. The initialisation
// is positional, so reordering those fields means reordering this list as well.
ProToolsKeyboard AXProToolsUIAutomator::keyboard() const {
    return ProToolsKeyboard{environment_.isFrontmost, environment_.frontmostBundleIdentifier,
                            environment_.pressKey,    environment_.selectAll,
                            environment_.typeText,    environment_.click};
}

// Uses the clock that also times the environment's waits, so replacing that clock affects gestures
// and waits alike.
ProToolsTrackReorder::Input AXProToolsUIAutomator::gestureInput() const {
    return ProToolsTrackReorder::Input{keyboard(), environment_.pressShortcut, environment_.holdUserInput,
                                       environment_.wait.clock, environment_.reorderTiming};
}

// The gate comes before the focus change: a step refused for permission or language leaves the
// user's front application where it was.
asio::awaitable<AXNode> AXProToolsUIAutomator::gatedInFront(std::string step) {
    auto gate = gatedApplication(std::move(step));
    const AXNode application = co_await std::move(gate);
    auto front = bringToFront();
    co_await std::move(front);
    co_return application;
}

asio::awaitable<void> AXProToolsUIAutomator::bringToFront() {
    // Looked up again, since Pro Tools may have quit after the gate let the step through.
    const auto application = co_await environment_.application();
    if (!application) throw ProToolsUIAutomationError::proToolsNotRunning();
    auto bringing = environment_.bringToFront();
    const bool inFront = co_await std::move(bringing);
    if (inFront) co_return;
    co_await endIfCancelled(); // the focus watch cut short by the caller: an abort
    // Asked only after the attempt has failed, so that the error can name the application that
    // holds the front instead.
    auto naming = environment_.frontmostBundleIdentifier();
    auto front = co_await std::move(naming);
    throw ProToolsUIAutomationError::notFrontmost(std::move(front));
}

// Returns quietly when no dialog is found; otherwise it logs the dialog and throws its title. The
// dialog is left open, as closing it is up to the user.
asio::awaitable<void> AXProToolsUIAutomator::refuseDialogInTheWay(AXNode application,
                                                                  std::string step) const {
    auto looking = ProToolsTrackReorder::dialogInTheWay(application);
    const auto dialog = co_await std::move(looking);
    if (!dialog) co_return;
    std::string title = (co_await dialog->title()).value_or("");
    // Covers both a title that cannot be read and one that is empty, so the error always has
    // something to show.
    if (title.empty()) title = "untitled";
    const auto description = co_await dialog->logDescription();
    Log::automation().error(step + ": a Pro Tools dialog is open (" + description + "); not attempting it");
    throw ProToolsUIAutomationError::dialogInTheWay(title);
}

asio::awaitable<ProToolsVideoWindowClosure> AXProToolsUIAutomator::closeVideoWindow() {
    auto gate = gatedApplication("closeVideoWindow");
    // This step goes through the plain gate and does not itself ask for the front.
    const AXNode application = co_await std::move(gate);
    auto closing = ProToolsWindows::closeVideoWindow(application, environment_.wait);
    const auto closure = co_await std::move(closing);
    Log::automation().info("closeVideoWindow: " + std::string(enumText(closure)));
    co_return closure;
}

asio::awaitable<void> AXProToolsUIAutomator::pressTab() {
    auto gate = gatedInFront("pressTab");
    co_await std::move(gate);
    const ProToolsKeyboard keys = keyboard();
    // Checked once more right before the key is sent. The key press names no target application,
    // so after a change of focus the Tab would go to another program.
    auto checking = keys.requireFront();
    co_await std::move(checking);
    co_await environment_.pressKey(KeyboardKey::tab);
    Log::automation().info("pressTab: Tab sent to Pro Tools");
}

asio::awaitable<std::vector<ProToolsSelectionLink>> AXProToolsUIAutomator::prepareProTools() {
    auto gate = gatedApplication("prepareProTools");
    const AXNode application = co_await std::move(gate);
    auto preparing = ProToolsPreparation::prepare(application, environment_.wait);
    co_return co_await std::move(preparing);
}

asio::awaitable<void> AXProToolsUIAutomator::deleteSelectedTracks() {
    auto gate = gatedInFront("deleteSelectedTracks");
    const AXNode application = co_await std::move(gate);
    // Gives two menu paths for the same command, so the step does not depend on a single wording
    // of the item.
    auto pressing =
        ProToolsMenus::pressFirst({MenuPath::deleteTrack, MenuPath::deleteTrackEllipsis}, application);
    co_await std::move(pressing);
}

// The stricter gate for mouse and keyboard gestures. The dialog check precedes the focus change,
// so a refused step does not pull Pro Tools in front of the user's work.
asio::awaitable<AXNode> AXProToolsUIAutomator::gatedClearInFront(std::string step) {
    // The step name is copied here, not moved, because the dialog check below needs it again.
    auto gate = gatedApplication(step);
    const AXNode application = co_await std::move(gate);
    auto refusing = refuseDialogInTheWay(application, step);
    co_await std::move(refusing);
    auto front = bringToFront();
    co_await std::move(front);
    co_return application;
}

asio::awaitable<void> AXProToolsUIAutomator::scrollSelectedTrackIntoView(std::string trackName,
                                                                         bool isFirstTrack) {
    auto gate = gatedClearInFront("scrollSelectedTrackIntoView");
    const AXNode application = co_await std::move(gate);
    // The names are moved into the call, which is awaited at once. The input bundle is built only
    // now, after every check has passed.
    auto scrolling =
        ProToolsTrackReorder::scrollIntoView(std::move(trackName), isFirstTrack, application, gestureInput());
    co_await std::move(scrolling);
}

asio::awaitable<void> AXProToolsUIAutomator::moveSelectedTracks(std::string throughMenuOf, std::string to) {
    // Needs the same clear front as scrolling: an open dialog ends the move before any gesture has
    // begun, so the track order is still untouched.
    auto gate = gatedClearInFront("moveSelectedTracks");
    const AXNode application = co_await std::move(gate);
    auto moving = ProToolsTrackReorder::moveSelection(std::move(throughMenuOf), std::move(to), application,
                                                      gestureInput());
    co_await std::move(moving);
}

// The dialog, width, duplication and palette operations are in AXProToolsUIAutomatorDialogs.cpp.

} // namespace kadro
