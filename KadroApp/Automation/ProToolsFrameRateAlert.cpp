#include "KadroApp/Automation/ProToolsFrameRateAlert.h"

#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/OnWorkerStrand.h"
#include "KadroApp/Automation/ProToolsConfirmations.h"
#include "KadroApp/Automation/ProToolsWindows.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Uninterrupted.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {

namespace {

// The alerts still open once the import has ended, answered one after another until none is: the answer
// to one may raise another, which the import's end no longer waits for. When alerts came during the
// import, one more look after `settle` for one still opening: an answer raises the next alert as its
// press closes the last, so the look comes a press wait's interval on. At most `remainingLimit`; stops
// at the first that does not close.
asio::awaitable<std::int64_t> answerRemainingAlerts(AXNode application, ConditionWait pressWait,
                                                    std::shared_ptr<Clock> clock,
                                                    std::optional<Duration> settle) {
    std::int64_t answered = 0;
    bool lookedAgain = !settle;
    while (answered < ProToolsFrameRateAlert::remainingLimit) {
        std::exception_ptr failure;
        bool closed = false;
        try {
            auto dismissing = ProToolsFrameRateAlert::dismiss(application, pressWait);
            closed = co_await std::move(dismissing);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            Log::automation().error("ProToolsFrameRateAlert: an alert open after the import did not close (" +
                                    ProToolsUIAutomationError::logText(failure) + ")");
            break;
        }
        if (closed) {
            ++answered;
            lookedAgain = !settle;
            continue;
        }
        if (lookedAgain) break;
        auto pause = clock->sleep(*settle);
        co_await std::move(pause);
        lookedAgain = true;
    }
    co_return answered;
}

asio::awaitable<std::int64_t> watchOnPool(AXNode application, ProToolsFrameRateAlert::Policy policy,
                                          std::shared_ptr<Clock> clock, ConditionWait pressWait) {
    const Duration deadline = clock->now() + policy.budget;
    std::int64_t answered = 0;
    for (;;) {
        if (isCancelled(co_await asio::this_coro::cancellation_state)) {
            // Run to its end whatever stops the watch: a dialog left up blocks the session.
            const auto settle = answered > 0 ? std::optional(pressWait.interval) : std::nullopt;
            auto sweeping = uninterrupted(answerRemainingAlerts(application, pressWait, clock, settle));
            answered += co_await std::move(sweeping);
            Log::automation().info("ProToolsFrameRateAlert: watcher stopped with the import (answered " +
                                   std::to_string(answered) + ")");
            co_return answered;
        }
        std::exception_ptr failure;
        bool pressed = false, closed = false;
        try {
            auto dismissing = ProToolsFrameRateAlert::dismiss(application, pressWait, [&pressed] { pressed = true; });
            closed = co_await std::move(dismissing);
        } catch (...) {
            failure = std::current_exception();
        }
        const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
        // The import may end, and stop the watch, while the alert pressed last is closing.
        if (closed || (pressed && cancelled)) ++answered;
        if (failure && !cancelled)
            Log::automation().error("ProToolsFrameRateAlert: the alert did not close (" +
                                    ProToolsUIAutomationError::logText(failure) + "); trying again");
        const Duration now = clock->now();
        if (now >= deadline) {
            Log::automation().info("ProToolsFrameRateAlert: watcher stopped after " +
                                   AutomationText::duration(policy.budget) + " (answered " +
                                   std::to_string(answered) + ")");
            co_return answered;
        }
        // Another alert may be up already: looked for at once.
        if (closed) continue;
        auto pause = clock->sleep(std::min(policy.pollInterval, deadline - now));
        co_await std::move(pause);
    }
}

} // namespace

asio::awaitable<std::optional<AXNode>> ProToolsFrameRateAlert::alert(AXNode application) {
    auto looking = ProToolsConfirmations::dialogs(application, mentioning, confirmLabels);
    const auto found = co_await std::move(looking);
    if (found.empty()) co_return std::nullopt;
    co_return found.front();
}

asio::awaitable<bool> ProToolsFrameRateAlert::dismiss(AXNode application, ConditionWait wait,
                                                      std::function<void()> pressed) {
    auto looking = alert(application);
    const auto open = co_await std::move(looking);
    if (!open) co_return false;
    auto pressing = ProToolsWindows::pressButton(confirmLabels, *open, application, wait, std::move(pressed));
    co_await std::move(pressing);
    Log::automation().info("ProToolsFrameRateAlert: answered OK to the frame-rate alert");
    co_return true;
}

asio::awaitable<std::int64_t> ProToolsFrameRateAlert::watch(AXNode application, Policy policy,
                                                            std::shared_ptr<Clock> clock,
                                                            ConditionWait pressWait) {
    return onWorkerStrand(
        watchOnPool(std::move(application), policy, std::move(clock), std::move(pressWait)));
}

} // namespace kadro
