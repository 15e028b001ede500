/*
 * Drives the dialog through accessibility nodes, with `duplicate` ordering the steps and handing
 * the same window node to each of them. Success is judged by reading the dialog again, never by
 * the accepted flag a write or press returns. A wait that yields false may have timed out or been
 * cut short by cancellation, so the steps call `endIfCancelled` before they report a failure of
 * their own. Errors from the count and option steps are held in `duplicate` until `cancel` has
 * run, then passed on.
 */
#include "KadroApp/Automation/ProToolsDuplicateTracks.h"

#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/MenuPath.h"
#include "KadroApp/Automation/ProToolsMenus.h"
#include "KadroApp/Automation/ProToolsWindows.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <exception>

namespace kadro {

namespace {

using namespace std::chrono_literals;

const char* duplicateAccepted(bool accepted) {
    return accepted ? "true" : "false";
}

// A box that reports no number counts as unticked, and any number other than zero counts as
// ticked.
asio::awaitable<bool> boxTicked(const AXNode& box) {
    const auto value = co_await box.numberValue();
    const bool ticked = value && *value != 0;
    co_return ticked;
}

asio::awaitable<bool> isCheckbox(const AXNode& node) {
    co_return co_await node.hasRole("AXCheckBox");
}

// The comparison is exact, and a field without a string value never matches. Both arguments are
// taken by value, so the coroutine keeps its own copies while it is suspended.
asio::awaitable<bool> fieldShows(AXNode field, std::string text) {
    const auto value = co_await field.stringValue();
    co_return value == text;
}

} // namespace

// A text field directly under the window wins over a nested one, even if the nested one comes
// earlier in the tree; the deeper search, limited to 6 levels, runs only when there is no direct
// child. The result is empty when both find nothing.
asio::awaitable<std::optional<AXNode>> ProToolsDuplicateTracks::countField(AXNode window) {
    auto finding = window.firstChild(std::string("AXTextField"), std::nullopt);
    auto direct = co_await std::move(finding);
    if (direct) co_return direct;
    auto searching =
        window.firstDescendant(6, [](const AXNode& node) { return node.hasRole("AXTextField"); });
    co_return co_await std::move(searching);
}

asio::awaitable<std::vector<ProToolsDuplicateTracks::TitledBox>>
ProToolsDuplicateTracks::checkboxes(AXNode window) {
    auto searching = window.descendants(6, false, isCheckbox);
    const auto boxes = co_await std::move(searching);
    std::vector<TitledBox> titled;
    // A box without a title is dropped, because `tickOptions` can find boxes only by title.
    for (const auto& box : boxes)
        if (auto title = co_await box.title()) titled.push_back({std::move(*title), box});
    co_return titled;
}

// Tries the least intrusive way first: nothing is touched if the field already shows the count,
// then the value is written through accessibility, and only then are keys sent. Throws if there is
// no field or if the typed count does not show either.
asio::awaitable<void> ProToolsDuplicateTracks::setCount(std::int64_t count, AXNode window,
                                                        ProToolsKeyboard keyboard, ConditionWait wait) {
    auto finding = countField(window);
    const auto field = co_await std::move(finding);
    if (!field) {
        Log::automation().error("ProToolsDuplicateTracks: the dialog has no text field");
        throw ProToolsUIAutomationError::elementNotFound("count field of 'Duplicate Tracks'");
    }
    const std::string text = std::to_string(count);
    // Holds references to `field` and `text`, which live in this coroutine until both waits that
    // use the condition have ended.
    const ConditionWait::Condition shows = [&field, &text] { return fieldShows(*field, text); };
    const bool already = co_await shows();
    if (already) co_return;
    auto writing = field->setStringValue(text);
    const bool accepted = co_await std::move(writing);
    bool written = false;
    // Only an accepted write is worth waiting for; a refused one goes straight to typing instead
    // of using up the timeout.
    if (accepted) {
        auto reading = wait.until(shows);
        written = co_await std::move(reading);
    }
    if (written) co_return;
    // Cut short by the caller's cancellation: an abort, and nothing typed.
    co_await endIfCancelled();
    Log::automation().info(
        std::string("ProToolsDuplicateTracks: the count field did not take an AX write (accepted=") +
        duplicateAccepted(accepted) + "); typing");
    // Keys go to whichever application is in front, so this must pass before the first one is
    // sent; it throws otherwise.
    auto checking = keyboard.requireFront();
    co_await std::move(checking);
    // Focus comes first so that the selection and the typing land in this field, and selecting all
    // makes the typing replace the old number. Without the selection, typing 4 into a field
    // showing 1 could leave 14 or 41.
    co_await field->focus();
    co_await keyboard.selectAll();
    auto typing = keyboard.type(text);
    co_await std::move(typing);
    auto reading = wait.until(shows);
    const bool typed = co_await std::move(reading);
    if (typed) co_return;
    co_await endIfCancelled();
    // Read once more only to tell the log and the error what the field holds instead; a field
    // without a value is reported as "nothing".
    const std::string reads = (co_await field->stringValue()).value_or("nothing");
    Log::automation().error("ProToolsDuplicateTracks: the count field reads '" + reads +
                            "' after asking for " + text);
    throw ProToolsUIAutomationError::notVerified("set the 'Duplicate Tracks' count to " + text + " (reads '" +
                                                 reads + "')");
}

// Works through the titles in table order. A title without a box is collected and returned rather
// than treated as an error, while a box that stays unticked throws at once and leaves the later
// titles untried.
asio::awaitable<std::vector<std::string>> ProToolsDuplicateTracks::tickOptions(AXNode window,
                                                                               ConditionWait wait) {
    // One walk of the dialog finds every box; each title takes the first box of that title.
    auto finding = checkboxes(window);
    const auto boxes = co_await std::move(finding);
    std::vector<std::string> missing;
    for (const auto title : optionCheckboxes) {
        const std::string name(title);
        const auto titled =
            std::find_if(boxes.begin(), boxes.end(), [&name](const TitledBox& b) { return b.title == name; });
        const auto box = titled == boxes.end() ? std::nullopt : std::optional(titled->box);
        if (!box) {
            Log::automation().info("ProToolsDuplicateTracks: no '" + name + "' checkbox; skipped");
            missing.push_back(name);
            continue;
        }
        const bool ticked = co_await boxTicked(*box);
        // A press toggles the box, so pressing one that is already ticked would clear it.
        if (ticked) continue;
        // The flag goes only into the error log; whether the box reads as ticked within the wait
        // decides the outcome.
        const bool accepted = co_await box->press();
        auto reading = wait.until([&box] { return boxTicked(*box); });
        const bool nowTicked = co_await std::move(reading);
        if (nowTicked) continue;
        co_await endIfCancelled();
        Log::automation().error("ProToolsDuplicateTracks: pressed '" + name +
                                "' (accepted=" + duplicateAccepted(accepted) + ") but it is still unticked");
        throw ProToolsUIAutomationError::notVerified("tick '" + name + "' in 'Duplicate Tracks'");
    }
    co_return missing;
}

asio::awaitable<void> ProToolsDuplicateTracks::cancel(AXNode window, AXNode application,
                                                      ProToolsKeyboard keyboard, ConditionWait wait) {
    Log::automation().info("ProToolsDuplicateTracks: cancelling the dialog after a failure");
    // The error is kept in a variable because C++ does not allow `co_await` inside a catch
    // handler, and the Escape fallback below has to await.
    std::exception_ptr failure;
    try {
        auto pressing = ProToolsWindows::pressButton({"Cancel"}, window, application, wait);
        co_await std::move(pressing);
    } catch (...) {
        failure = std::current_exception();
    }
    // A press whose wait the caller's cancellation cut short went out: no Escape after it.
    if (!failure || isAbortFailure(failure)) co_return;
    // Escape would reach another application if Pro Tools were not in front, so the dialog is then
    // left open and the first failure is logged.
    auto looking = keyboard.isFrontmost();
    const bool inFront = co_await std::move(looking);
    if (!inFront) {
        Log::automation().error("ProToolsDuplicateTracks: could not cancel the dialog (" +
                                ProToolsUIAutomationError::logText(failure) +
                                ") and Pro Tools is not in front for Escape");
        co_return;
    }
    co_await keyboard.pressKey(KeyboardKey::escape);
    const ConditionWait::Condition closed = [&window, &application] {
        return ProToolsWindows::isGone(window, application);
    };
    auto reading = wait.until(closed);
    const bool gone = co_await std::move(reading);
    // Cancellation also ends the wait with false, and in that case an open dialog does not show
    // that Escape failed, so no error is logged.
    const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
    if (!gone && !cancelled)
        Log::automation().error("ProToolsDuplicateTracks: the dialog is still open after Cancel and Escape");
}

// Returns the missing option titles only after the OK press has been confirmed; every failure
// leaves as an exception.
asio::awaitable<std::vector<std::string>> ProToolsDuplicateTracks::duplicate(std::int64_t count,
                                                                             AXNode application,
                                                                             ProToolsKeyboard keyboard,
                                                                             ConditionWait wait) {
    auto pressing = ProToolsMenus::press(MenuPath::duplicateTracks, application);
    co_await std::move(pressing);
    auto waiting = ProToolsWindows::waitForWindow(windowTitle, application, wait);
    const auto window = co_await std::move(waiting);
    if (!window) {
        co_await endIfCancelled();
        Log::automation().error(
            "ProToolsDuplicateTracks: Track \u203A Duplicate\u2026 pressed, no 'Duplicate Tracks' "
            "window after " +
            AutomationText::duration(wait.timeout));
        throw ProToolsUIAutomationError::notVerified("open 'Duplicate Tracks'");
    }
    std::vector<std::string> missing;
    std::exception_ptr failure;
    try {
        auto setting = setCount(count, *window, keyboard, wait);
        co_await std::move(setting);
        auto ticking = tickOptions(*window, wait);
        missing = co_await std::move(ticking);
    } catch (...) {
        failure = std::current_exception();
    }
    // Cancelling happens outside the handler because it awaits, and before the rethrow so that the
    // caller gets the original error after the attempt to close the dialog.
    if (failure) {
        auto cancelling = cancel(*window, application, keyboard, wait);
        co_await std::move(cancelling);
        std::rethrow_exception(failure);
    }
    // OK gets 30 seconds whatever timeout the caller passed, but keeps the caller's interval and
    // clock. It is pressed outside the try block, so an error here goes straight to the caller
    // without `cancel`: OK may already have gone out by then.
    const ConditionWait okWait{30s, wait.interval, wait.clock};
    auto confirming = ProToolsWindows::pressButton({"OK"}, *window, application, okWait);
    co_await std::move(confirming);
    Log::automation().info("ProToolsDuplicateTracks: " + std::to_string(count) +
                           " copies asked (options missing: " + AutomationText::list(missing) + ")");
    co_return missing;
}

} // namespace kadro
