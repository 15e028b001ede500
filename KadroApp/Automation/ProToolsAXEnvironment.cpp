/*
 * Connects the environment's function slots to the accessibility, workspace, input and clock
 * backends. live() fills the slots with lambdas that share ownership of the backends, and the
 * coroutines above it do the work when a slot is called. Focusing repeats an activate-and-watch
 * attempt a limited number of times, while holding input wraps a body between setting and lifting
 * an event filter. The slots keep no common state except one keyboard object and the flag that
 * marks the time-out as set.
 */
#include "KadroApp/Automation/ProToolsAXEnvironment.h"

#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/KeyboardEvents.h"
#include "KadroApp/Automation/MouseEvents.h"
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"

#include <asio/this_coro.hpp>

#include <atomic>

namespace kadro {

using namespace std::chrono_literals;
using norvi::protools::ProToolsAppIdentity;

namespace {

// Three windows of 700 ms make about 2.1 s of watching at worst, the total that the final error
// line prints.
constexpr int focusAttempts = 3;
constexpr Duration focusWindow = 700ms;
constexpr Duration focusPoll = 100ms;

asio::awaitable<std::string> frontmostIdentifier(WorkspaceBackend& workspace) {
    auto asking = workspace.frontmostApplication();
    const auto front = co_await std::move(asking);
    // No application in front and one with an empty identifier both give "unknown", so the log
    // lines have something to show.
    co_return front && !front->bundleIdentifier.empty() ? front->bundleIdentifier : "unknown";
}

asio::awaitable<bool> proToolsInFront(WorkspaceBackend& workspace) {
    auto asking = workspace.frontmostApplication();
    const auto front = co_await std::move(asking);
    co_return front && ProToolsAppIdentity::isCandidate(front->bundleIdentifier);
}

// One attempt: activate, then watch the front for the attempt's window. True when Pro Tools came.
asio::awaitable<bool> focusAttempt(WorkspaceBackend& workspace, std::shared_ptr<Clock> clock) {
    auto looking = ProToolsAppIdentity::runningApplication(workspace);
    const auto running = co_await std::move(looking);
    // With no running application there is nothing to activate, but the watch below still runs, so
    // a Pro Tools that comes up within the window counts as success.
    if (running) {
        auto activating = workspace.activate(running->processIdentifier, false);
        co_await std::move(activating);
    }
    const ConditionWait watch{focusWindow, focusPoll, clock};
    // Success is judged by what is in front, not by the answer to the activation. The condition
    // borrows `workspace`, which is sound because the wait is awaited within this frame.
    auto watching = watch.until([&workspace] { return proToolsInFront(workspace); });
    co_return co_await std::move(watching);
}

asio::awaitable<bool> bringProToolsToFront(WorkspaceBackend& workspace, std::shared_ptr<Clock> clock) {
    for (int attempt = 1; attempt <= focusAttempts; ++attempt) {
        auto trying = focusAttempt(workspace, clock);
        const bool inFront = co_await std::move(trying);
        if (inFront) co_return true;
        // Tested after the success check, so an attempt that did bring Pro Tools forward still
        // counts. Otherwise a cancelled caller gets false at once, without further attempts or the
        // final error line.
        if (isCancelled(co_await asio::this_coro::cancellation_state)) co_return false;
        auto naming = frontmostIdentifier(workspace);
        const auto front = co_await std::move(naming);
        Log::automation().info("ProToolsFocus: attempt " + decimalText(attempt) + "/" +
                               decimalText(focusAttempts) + ", Pro Tools not in front after " +
                               AutomationText::duration(focusWindow) + " (frontmost=" + front + ")");
    }
    auto naming = frontmostIdentifier(workspace);
    const auto front = co_await std::move(naming);
    Log::automation().error("ProToolsFocus: Pro Tools did not come to the front after " +
                            decimalText(focusAttempts) + " attempts (" +
                            AutomationText::duration(focusAttempts * focusWindow) + "), frontmost=" + front +
                            "; sending nothing");
    co_return false;
}

// Lets every local event through again.
asio::awaitable<void> releaseInput(std::shared_ptr<InputBackend> input) {
    co_await input->setLocalEventsFilterDuringSuppression(InputBackend::permitAllLocalEvents);
    co_await input->setLocalEventsSuppressionInterval(250ms);
}

asio::awaitable<void> holdInput(std::shared_ptr<InputBackend> input, ProToolsAXEnvironment::Body body) {
    const bool hasSource = co_await input->hasEventSource();
    // Without an event source the body runs with the filter untouched, so there is nothing to
    // release and its exceptions pass straight through.
    if (!hasSource) {
        co_await body();
        co_return;
    }
    co_await input->setLocalEventsFilterDuringSuppression(InputBackend::permitNoLocalEvents);
    co_await input->setLocalEventsSuppressionInterval(500ms);
    // A catch handler cannot contain co_await, so the exception is kept here and thrown again
    // after the release.
    std::exception_ptr failure;
    try {
        co_await body();
    } catch (...) {
        failure = std::current_exception();
    }
    // However the body ended, a cancelled one too, the hold is released.
    const bool throwing = co_await asio::this_coro::throw_if_cancelled();
    // With throwing left on, the next co_await after a cancellation would throw before the filter
    // was lifted, leaving the user's input held back. It is switched off for the release only.
    co_await asio::this_coro::throw_if_cancelled(false);
    auto releasing = releaseInput(input);
    co_await std::move(releasing);
    // The mode belongs to the whole chain of awaiting coroutines, so the caller's setting is put
    // back before the body's exception goes on.
    co_await asio::this_coro::throw_if_cancelled(throwing);
    if (failure) std::rethrow_exception(failure);
}

// The Pro Tools application node; the first look sets every element's messaging time-out to 2 s.
asio::awaitable<std::optional<AXNode>> proToolsApplication(std::shared_ptr<AccessibilityBackend> ax,
                                                           std::shared_ptr<WorkspaceBackend> workspace,
                                                           std::shared_ptr<std::atomic<bool>> timed) {
    // exchange() returns the earlier value, so just one caller sets the time-out, even when two
    // first looks overlap.
    if (!timed->exchange(true)) {
        const AXElementId systemWide = co_await ax->systemWideElement();
        co_await ax->setMessagingTimeout(systemWide, 2s);
    }
    auto looking = ProToolsAppIdentity::runningApplication(*workspace);
    const auto running = co_await std::move(looking);
    if (!running) co_return std::nullopt;
    const auto element = co_await ax->applicationElement(running->processIdentifier);
    // A running application without an accessibility element gives the same empty answer as one
    // that is not running.
    if (!element) co_return std::nullopt;
    co_return AXNode(ax, *element);
}

} // namespace

ProToolsAXEnvironment ProToolsAXEnvironment::live(std::shared_ptr<PermissionsService> permissions,
                                                  Platform platform) {
    auto ax = platform.accessibility;
    auto workspace = platform.workspace;
    auto input = platform.input;
    auto clock = platform.clock;
    auto keyboard = std::make_shared<KeyboardEvents>(input, clock);

    ProToolsAXEnvironment env;
    env.permissions = std::move(permissions);
    // The flag sits behind a shared pointer because std::function needs a copyable callable and an
    // atomic cannot be copied. Copies of the environment thus share one flag.
    env.application = [ax, workspace, timed = std::make_shared<std::atomic<bool>>(false)] {
        return proToolsApplication(ax, workspace, timed);
    };
    env.languagePreferences = [workspace] { return ProToolsLanguageGate::readPreferences(*workspace); };
    // The coroutine gets a plain reference and the shared pointer stays in the lambda, so the slot
    // must outlive the awaitable it returns. The same holds for the slots below that pass
    // `*workspace`.
    env.bringToFront = [workspace, clock]() { return cooperative(bringProToolsToFront(*workspace, clock)); };
    env.isFrontmost = [workspace] { return proToolsInFront(*workspace); };
    env.frontmostBundleIdentifier = [workspace] { return frontmostIdentifier(*workspace); };
    env.pressKey = [keyboard](KeyboardKey key) { return keyboard->press(keyCode(key), EventFlags::none); };
    env.selectAll = [keyboard] { return keyboard->press(keyCode(KeyboardKey::a), EventFlags::command); };
    env.typeText = [keyboard](std::string text) { return keyboard->type(std::move(text)); };
    env.click = [input](AXPoint point) { return MouseEvents::click(input, point, EventFlags::none); };
    env.wait = ConditionWait{3s, 100ms, clock};
    env.pressShortcut = [keyboard](KeyboardKey key, std::uint64_t flags) {
        return keyboard->press(keyCode(key), flags);
    };
    env.holdUserInput = [input](Body body) { return holdInput(input, std::move(body)); };
    return env;
}

} // namespace kadro
