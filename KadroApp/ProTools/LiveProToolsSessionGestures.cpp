// Single gestures handed to the user-interface automation, their outcome turned into a log line.
// All but colorSelection never fail.
#include "KadroApp/ProTools/LiveProToolsSession.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

// Runs one gesture; its failure goes to the automation log after `failureLine`, never to the caller.
template <class T>
asio::awaitable<std::optional<T>> gestureOutcome(asio::awaitable<T> gesture, std::string failureLine) {
    std::exception_ptr failure;
    try {
        // A value means the gesture finished; nullopt means it threw.
        co_return co_await std::move(gesture);
    } catch (const std::exception&) {
        // Asio's cancellation error is a std::exception too, so a stop that surfaces as one during
        // the gesture also ends as a log line.
        failure = std::current_exception();
    }
    Log::automation().error(failureLine + describeFailure(failure));
    co_return std::nullopt;
}

// std::optional cannot hold void, so the gesture is wrapped in one that yields true; has_value
// then tells finished from failed.
asio::awaitable<bool> gestureDone(asio::awaitable<void> gesture, std::string failureLine) {
    auto wrapped = [](asio::awaitable<void> g) -> asio::awaitable<bool> {
        co_await std::move(g);
        co_return true;
    }(std::move(gesture));
    auto outcome = gestureOutcome(std::move(wrapped), std::move(failureLine));
    co_return (co_await std::move(outcome)).has_value();
}

} // namespace

asio::awaitable<void> LiveProToolsSession::closeVideoWindow() {
    // The automation comes in as a parameter, so the coroutine owns a share of it.
    // ui->closeVideoWindow() is first called when onMain starts the coroutine on the main
    // executor.
    auto gesture = [](std::shared_ptr<ProToolsUIAutomating> ui) -> asio::awaitable<void> {
        auto closing = gestureOutcome(ui->closeVideoWindow(), "[PT] Could not close the Video window: ");
        co_await std::move(closing);
    }(ui_);
    co_await onMain(std::move(gesture));
}

asio::awaitable<void> LiveProToolsSession::pressTab() {
    auto gesture = [](std::shared_ptr<ProToolsUIAutomating> ui) -> asio::awaitable<void> {
        // pressTab yields no value, hence gestureDone; its answer is dropped, as a failure has
        // been logged by then.
        auto pressing = gestureDone(ui->pressTab(), "[PT] Could not press Tab in Pro Tools: ");
        co_await std::move(pressing);
    }(ui_);
    co_await onMain(std::move(gesture));
}

asio::awaitable<void> LiveProToolsSession::dismissAutomationMismatch() {
    auto gesture = [](std::shared_ptr<ProToolsUIAutomating> ui) -> asio::awaitable<void> {
        auto answering =
            gestureOutcome(ui->dismissAutomationMismatch(), "[PT] Could not answer the automation dialog: ");
        const auto answered = co_await std::move(answering);
        // Three outcomes: nullopt has already been logged as a failure, 0 stays silent, and 2 logs
        // "Answered 2 automation dialog(s)".
        if (answered && *answered > 0)
            Log::automation().info("[PT] Answered " + std::to_string(*answered) + " automation dialog(s)");
    }(ui_);
    co_await onMain(std::move(gesture));
}

asio::awaitable<void> LiveProToolsSession::colorSelection(std::int64_t paletteRow,
                                                          std::int64_t paletteColumn) {
    auto gesture = [](std::shared_ptr<ProToolsUIAutomating> ui, std::int64_t row,
                      std::int64_t column) -> asio::awaitable<void> {
        // Not wrapped in gestureOutcome: an exception passes through onMain to the caller, and the
        // line below is logged after a success alone. Row 2, column 5 reads "cell 2_5".
        auto painting = ui->colorSelection(row, column);
        const auto click = co_await std::move(painting);
        Log::automation().info("[PT] Painted the selection with cell " + std::to_string(row) + "_" +
                               std::to_string(column) + " (" + std::string(enumText(click)) + ")");
    }(ui_, paletteRow, paletteColumn);
    co_await onMain(std::move(gesture));
}

// Straight to the typed client: no registration here, so before any typed operation has registered
// the client does not know the host's version and refuses, as an older host does.
asio::awaitable<std::vector<std::string>> LiveProToolsSession::trackColorPalette() {
    // The client is handed over as a shared pointer, so the coroutine holds a share of it while
    // the request runs.
    auto reading = [](std::shared_ptr<Kit> kit) -> asio::awaitable<std::vector<std::string>> {
        std::exception_ptr failure;
        try {
            auto asking = kit->trackColorPalette();
            co_return co_await std::move(asking);
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        // A failure is logged as information, not as an error, and becomes an empty list, so
        // callers must take an empty list as no palette to be had.
        Log::ptsl().info("[PT] No headless colour palette (Pro Tools before 2025.10?): " +
                         describeFailure(failure));
        co_return std::vector<std::string>{};
    }(channels_.kit());
    co_return co_await onMain(std::move(reading));
}

asio::awaitable<void> LiveProToolsSession::closeColorPalette() {
    auto gesture = [](std::shared_ptr<ProToolsUIAutomating> ui) -> asio::awaitable<void> {
        // Handled as in closeVideoWindow: a failure is logged, the value is dropped and the caller
        // goes on either way.
        auto closing = gestureOutcome(ui->closeColorPalette(), "[PT] Could not close the Color Palette: ");
        co_await std::move(closing);
    }(ui_);
    co_await onMain(std::move(gesture));
}

} // namespace kadro
