/*
 * Waits for the Missing Files window, selects one of its radio buttons, reads the selection back
 * and only then presses OK. The public `answer` wraps the whole sequence in one coroutine for the
 * worker strand, and `candidates` and `button` supply the order of choices and the lookup. The
 * wait reports through two variables the coroutine lends it: the window found, and a flag that Pro
 * Tools showed the outcome without it. A wait that ends without its result is checked for
 * cancellation before it is reported as a missing window or a failed selection.
 */
#include "KadroApp/Automation/ProToolsMissingFiles.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/OnWorkerStrand.h"
#include "KadroApp/Automation/ProToolsTrackReorder.h"
#include "KadroApp/Automation/ProToolsWindows.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {

namespace {

constexpr const char* missingFilesTitle = "Missing Files";

asio::awaitable<bool> readsSelected(const AXNode& radio) {
    // A button that reports no number counts as unselected, just like one that reports 0, so a
    // failed reading never lets OK be pressed.
    const auto value = co_await radio.numberValue();
    const bool selected = value && *value != 0;
    co_return selected;
}

// Polls the radio button after its press; false at the deadline or when cancelled.
asio::awaitable<bool> selectedWithin(const AXNode& radio, const ConditionWait& wait) {
    // The deadline is fixed once, so slow readings use up the same limit as the pauses. With a
    // timeout of 1000 ms, an interval of 300 ms and instant readings, the button is read at 0,
    // 300, 600, 900 and 1000 ms: the last pause is cut to 100.
    const Duration deadline = wait.clock->now() + wait.timeout;
    if (isCancelled(co_await asio::this_coro::cancellation_state)) co_return false;
    for (;;) {
        const bool selected = co_await readsSelected(radio);
        if (selected) co_return true;
        const Duration now = wait.clock->now();
        // Tested after the reading, so even a timeout of zero gets one look at the button.
        if (now >= deadline) co_return false;
        auto pause = wait.clock->sleep(std::min(wait.interval, deadline - now));
        co_await std::move(pause);
        if (isCancelled(co_await asio::this_coro::cancellation_state)) co_return false;
    }
}

// Whether Pro Tools shows the import's outcome without the dialog: its Edit window with no dialog in front.
asio::awaitable<bool> showsOutcomeWithout(const AXNode& application) {
    auto finding = AXQuery::windowTitleContains(application, "Edit: ");
    const auto edit = co_await std::move(finding);
    if (!edit) co_return false;
    // The Edit window alone proves nothing, since it can stand behind a dialog; a dialog found
    // here keeps the wait going.
    auto looking = ProToolsTrackReorder::dialogInTheWay(application);
    const auto dialog = co_await std::move(looking);
    co_return !dialog.has_value();
}

// One check of the wait below: the window found, or the import's outcome shown without it.
asio::awaitable<bool> missingFilesSettled(AXNode application, std::optional<AXNode>& found, bool& outcomeShown) {
    // The window is looked for first: when it is there, the check ends before `outcomeShown` is
    // touched, so the flag is set only by a check that did not find the window.
    auto finding = AXQuery::window(application, missingFilesTitle);
    found = co_await std::move(finding);
    if (found) co_return true;
    outcomeShown = co_await showsOutcomeWithout(application);
    co_return outcomeShown;
}

// The Missing Files window, or none when it never came: the wait ends at the bound, or at the first
// check that shows Pro Tools' Edit window with no dialog in front. Pro Tools asks while its import
// runs, so the dialog stands before the import reports its end.
asio::awaitable<std::optional<AXNode>> waitForOutcome(AXNode application, ConditionWait appearWait,
                                                     bool& outcomeShown) {
    std::optional<AXNode> found;
    ConditionWait::Condition settled = [&] { return missingFilesSettled(application, found, outcomeShown); };
    auto waiting = appearWait.until(std::move(settled));
    // The wait's own result is dropped, because `found` and `outcomeShown` already tell how it
    // ended. Both are captured by reference and outlive the wait, which is awaited to its end
    // here.
    co_await std::move(waiting);
    co_return found;
}

asio::awaitable<std::optional<MissingFilesChoice>> answerOnPool(AXNode application,
                                                                MissingFilesChoice preferring,
                                                                ConditionWait appearWait,
                                                                ConditionWait wait) {
    bool outcomeShown = false;
    auto waiting = waitForOutcome(application, appearWait, outcomeShown);
    const auto window = co_await std::move(waiting);
    if (!window) {
        // A wait cut short by the caller's cancellation is an abort, not a window that never came.
        co_await endIfCancelled();
        if (outcomeShown) {
            Log::automation().info("ProToolsMissingFiles: no Missing Files window: Pro Tools shows the "
                                   "import's outcome without it");
            co_return std::nullopt;
        }
        Log::automation().info("ProToolsMissingFiles: no Missing Files window within " +
                               AutomationText::duration(appearWait.timeout));
        co_return std::nullopt;
    }
    const auto candidates = ProToolsMissingFiles::candidates(preferring);
    std::optional<MissingFilesChoice> chosen;
    std::optional<AXNode> radio;
    // The first choice with a button wins. If relinking is preferred but the window offers only
    // Skip All, the first lookup leaves `radio` empty, the second fills it, and `chosen` becomes
    // `skipAll`, which is also what the caller gets back.
    for (const auto candidate : candidates) {
        auto finding = ProToolsMissingFiles::button(candidate, *window);
        radio = co_await std::move(finding);
        if (radio) {
            chosen = candidate;
            break;
        }
    }
    // Nothing has been pressed yet, so the window stays open as it was. The log lists every label
    // tried, while the error names the last one; `labels.back()` is valid because `candidates`
    // never returns an empty list.
    if (!chosen) {
        std::vector<std::string> labels;
        for (const auto candidate : candidates)
            labels.emplace_back(enumText(candidate));
        Log::automation().error("ProToolsMissingFiles: the Missing Files window has none of " +
                                AutomationText::list(labels) + "; leaving it to the user");
        throw ProToolsUIAutomationError::elementNotFound("radio button '" + labels.back() +
                                                         "' of window 'Missing Files'");
    }
    const std::string label(enumText(*chosen));
    const bool alreadySelected = co_await readsSelected(*radio);
    // A button that is already selected is not pressed; control goes straight to OK.
    if (!alreadySelected) {
        // Whether the press was accepted only goes into the log text; the reading that follows
        // decides.
        const bool accepted = co_await radio->press();
        auto checking = selectedWithin(*radio, wait);
        const bool selected = co_await std::move(checking);
        if (!selected) {
            // `selectedWithin` also gives false when cancelled, so this has to come before the
            // error that says the selection failed.
            co_await endIfCancelled();
            Log::automation().error("ProToolsMissingFiles: pressed '" + label + "' (accepted=" +
                                    (accepted ? "true" : "false") + ") but it does not read selected");
            throw ProToolsUIAutomationError::notVerified("select '" + label + "' in 'Missing Files'");
        }
    }
    // Reached only with the choice read as selected, since OK commits whatever the window holds.
    // An exception from here passes to the caller, and no choice is returned.
    auto confirming = ProToolsWindows::pressButton({"OK"}, *window, application, wait);
    co_await std::move(confirming);
    Log::automation().info("ProToolsMissingFiles: answered " + label + " \u2192 OK");
    co_return chosen;
}

// A radio button whose normalised title is `wanted`.
asio::awaitable<bool> isRadioTitled(AXNode node, std::string wanted) {
    // The role is asked first, so titles are read from radio buttons only. `wanted` must arrive
    // already normalised, as only the node's title is normalised here.
    const bool radio = co_await node.hasRole("AXRadioButton");
    if (!radio) co_return false;
    const auto title = co_await node.title();
    co_return title && AXNode::normalizedMenuTitle(*title) == wanted;
}

} // namespace

std::vector<MissingFilesChoice> ProToolsMissingFiles::candidates(MissingFilesChoice preferring) {
    // Order matters, as the caller takes the first choice it finds. Any preference other than
    // `automaticRelink` gives `skipAll` alone.
    if (preferring == MissingFilesChoice::automaticRelink)
        return {MissingFilesChoice::automaticRelink, MissingFilesChoice::skipAll};
    return {MissingFilesChoice::skipAll};
}

asio::awaitable<std::optional<AXNode>> ProToolsMissingFiles::button(MissingFilesChoice choice,
                                                                    AXNode window) {
    const std::string wanted = AXNode::normalizedMenuTitle(enumText(choice));
    // `wanted` is captured by reference, so the search must be awaited inside this function, while
    // the string still exists.
    const AXNode::Predicate labelled = [&wanted](const AXNode& node) { return isRadioTitled(node, wanted); };
    auto searching = window.firstDescendant(6, labelled);
    co_return co_await std::move(searching);
}

asio::awaitable<std::optional<MissingFilesChoice>> ProToolsMissingFiles::answer(AXNode application,
                                                                                MissingFilesChoice preferring,
                                                                                ConditionWait appearWait,
                                                                                ConditionWait wait) {
    // This function is not a coroutine itself: it moves the arguments into the inner one, which
    // keeps them in its own frame and so does not depend on this call's parameters.
    return onWorkerStrand(
        answerOnPool(std::move(application), preferring, std::move(appearWait), std::move(wait)));
}

} // namespace kadro
