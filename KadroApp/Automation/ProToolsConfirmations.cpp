/*
 * Finds dialogs by the text they show and presses a matching button in each. dialogs() filters the
 * application's windows, acceptAll() makes one pass over that list, and acceptUntilQuiet() waits
 * for a first dialog and then repeats passes until enough of them in a row press nothing. Two time
 * limits apply, one for the first dialog to appear and one for the answering. A press error does
 * not stop the work at once: the first is kept and thrown at the end.
 */
#include "KadroApp/Automation/ProToolsConfirmations.h"

// GCC 12 reports the copy inside std::string::replace as an overflow or overlap: known false positives.
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/ProToolsWindows.h"
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>
#include <exception>

namespace kadro {

namespace {

std::string replacedAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    // Copies the text before each match, then the replacement, and goes on after the match, so
    // replaced text is not searched again. `from` must not be empty, since an empty match would
    // keep `at` in place and the loop would not end.
    for (std::size_t at = 0;;) {
        const auto found = text.find(from, at);
        out.append(text.substr(at, found == std::string_view::npos ? found : found - at));
        if (found == std::string_view::npos) return out;
        out.append(to);
        at = found + from.size();
    }
}

// Curly single quotes made straight, lower case, composed.
std::string confirmationKey(std::string_view text) {
    const auto straight = replacedAll(replacedAll(text, "\u2019", "'"), "\u2018", "'");
    return UnicodeText::normalized(UnicodeText::lowerCased(straight));
}

bool mentions(std::string_view text, std::string_view fragment) {
    // An empty string is found in any text, so without this test every dialog would match.
    if (fragment.empty()) return false;
    return confirmationKey(text).find(confirmationKey(fragment)) != std::string::npos;
}

std::string answeredLine(std::int64_t total, const std::string& mentioning) {
    return "ProToolsConfirmations: answered " + std::to_string(total) + " dialog(s) mentioning '" +
           mentioning + "'";
}

asio::awaitable<std::int64_t> answerUntilQuiet(std::string mentioning, std::vector<std::string> labels,
                                               AXNode application, ProToolsConfirmations::QuietPolicy policy,
                                               std::shared_ptr<Clock> clock, ConditionWait pressWait) {
    // This limit covers only the wait for the first dialog. Once one is seen, the answering below
    // has its own deadline.
    const Duration appearDeadline = clock->now() + policy.appearTimeout;
    for (;;) {
        if (isCancelled(co_await asio::this_coro::cancellation_state)) break;
        auto looking = ProToolsConfirmations::dialogs(application, mentioning, labels);
        const auto open = co_await std::move(looking);
        if (!open.empty()) {
            // The budget starts when a dialog is first seen, so one that appears late does not
            // shorten the time for answering.
            const Duration answerDeadline = clock->now() + policy.budget;
            // With no quiet rounds asked for, the loop is skipped and 0 is returned, leaving the
            // open dialogs unanswered.
            if (policy.quietRounds <= 0) {
                Log::automation().info(answeredLine(0, mentioning));
                co_return 0;
            }
            std::int64_t total = 0;
            std::int64_t quiet = 0;
            std::exception_ptr firstError;
            for (;;) {
                // Cancellation here leaves only the inner loop, so the code below it still throws
                // the first error or returns the total so far.
                if (isCancelled(co_await asio::this_coro::cancellation_state)) break;
                try {
                    auto pass = ProToolsConfirmations::acceptAll(mentioning, labels, application, pressWait);
                    const std::int64_t pressed = co_await std::move(pass);
                    total += pressed;
                    // Counts passes in a row that pressed nothing. With two quiet rounds, passes
                    // pressing 1, 0, 1, 0, 0 give 0, 1, 0, 1, 2: the loop ends after the fifth
                    // with a total of 2.
                    quiet = pressed > 0 ? 0 : quiet + 1;
                } catch (...) {
                    // A failed pass restarts the quiet count, so the dialogs are tried again until
                    // the budget runs out. Later errors do not replace the first.
                    if (!firstError) firstError = std::current_exception();
                    quiet = 0;
                }
                const Duration now = clock->now();
                if (now >= answerDeadline) {
                    Log::automation().error("ProToolsConfirmations: still answering '" + mentioning +
                                            "' dialogs after " + AutomationText::duration(policy.budget) +
                                            "; stopping");
                    break;
                }
                if (quiet >= policy.quietRounds) break;
                // The pause is cut to the time left: with a 500 ms interval and 200 ms to go it
                // lasts 200 ms. The deadline test above keeps it positive.
                auto pause = clock->sleep(std::min(policy.pollInterval, answerDeadline - now));
                co_await std::move(pause);
            }
            if (firstError) std::rethrow_exception(firstError);
            Log::automation().info(answeredLine(total, mentioning));
            co_return total;
        }
        const Duration now = clock->now();
        if (now >= appearDeadline) break;
        auto pause = clock->sleep(std::min(policy.pollInterval, appearDeadline - now));
        co_await std::move(pause);
    }
    // A look cut short by the caller's cancellation is an abort, not a quiet time-out.
    co_await endIfCancelled();
    Log::automation().info("ProToolsConfirmations: no dialog mentioning '" + mentioning + "' within " +
                           AutomationText::duration(policy.appearTimeout));
    co_return 0;
}

} // namespace

asio::awaitable<bool> ProToolsConfirmations::isMainWindow(const AXNode& window) {
    // A window without a title is treated as having an empty one. The prefixes are looked for
    // anywhere in the title, not only at its start.
    const std::string title = (co_await window.title()).value_or("");
    co_return std::any_of(mainWindowPrefixes.begin(), mainWindowPrefixes.end(),
                          [&](std::string_view prefix) { return title.find(prefix) != std::string::npos; });
}

asio::awaitable<std::string> ProToolsConfirmations::text(const AXNode& node) {
    auto searching = node.descendants(4, false, [](const AXNode& n) { return n.hasRole("AXStaticText"); });
    const auto texts = co_await std::move(searching);
    std::vector<std::string> shown;
    for (const auto& t : texts) {
        auto displayed = co_await t.displayedText();
        if (displayed) shown.push_back(std::move(*displayed));
    }
    // Joining with spaces lets a message split over several text nodes still match: "Changing the"
    // and "channel width" together contain "Changing the channel width".
    co_return AutomationText::joined(shown, " ");
}

asio::awaitable<std::vector<AXNode>>
ProToolsConfirmations::dialogs(AXNode application, std::string mentioning, std::vector<std::string> labels) {
    std::vector<AXNode> found;
    const auto windows = co_await application.windows();
    for (const auto& window : windows) {
        const bool main = co_await isMainWindow(window);
        if (main) continue;
        auto finding = AXQuery::button(window, labels, 3);
        const auto button = co_await std::move(finding);
        // A window without one of the wanted buttons could not be answered, so it is left out
        // before its text is read.
        if (!button) continue;
        const auto shown = co_await text(window);
        if (mentions(shown, mentioning)) found.push_back(window);
    }
    co_return found;
}

asio::awaitable<std::int64_t> ProToolsConfirmations::acceptAll(std::string mentioning,
                                                               std::vector<std::string> labels,
                                                               AXNode application, ConditionWait wait) {
    auto looking = dialogs(application, mentioning, labels);
    // The list is taken once, before the first press. A dialog that opens because of a press is
    // left to a later pass.
    const auto listed = co_await std::move(looking);
    std::int64_t pressed = 0;
    std::exception_ptr firstError;
    for (const auto& dialog : listed) {
        try {
            auto pressing = ProToolsWindows::pressButton(labels, dialog, application, wait);
            co_await std::move(pressing);
            ++pressed;
        } catch (...) {
            // One failed dialog does not keep the rest from being tried. Afterwards the first
            // error is thrown in place of the count.
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
    co_return pressed;
}

asio::awaitable<std::int64_t> ProToolsConfirmations::acceptUntilQuiet(std::string mentioning,
                                                                      std::vector<std::string> labels,
                                                                      AXNode application, QuietPolicy policy,
                                                                      std::shared_ptr<Clock> clock,
                                                                      ConditionWait pressWait) {
    // This is a plain function, not a coroutine: the arguments move into answerUntilQuiet's
    // by-value parameters, so the returned awaitable does not depend on the caller's variables.
    return cooperative(answerUntilQuiet(std::move(mentioning), std::move(labels), std::move(application),
                                        policy, std::move(clock), std::move(pressWait)));
}

} // namespace kadro
