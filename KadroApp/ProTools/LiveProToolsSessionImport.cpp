// The session-data import through the facade: the raw client's streamed Import with a frame-rate
// alert watcher beside it, then the Missing Files answers around Pro Tools' relink search.
#include "KadroApp/ProTools/LiveProToolsSession.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <fmt/format.h>

namespace kadro {

namespace {

// Watches for the frame-rate alert until cancelled or out of budget; leaves the count it answered.
asio::awaitable<void> watchFrameRateAlerts(std::shared_ptr<ProToolsUIAutomating> ui, Duration budget,
                                           std::shared_ptr<std::int64_t> answered) {
    std::exception_ptr failure;
    try {
        auto watching = ui->watchForFrameRateAlert(budget);
        *answered = co_await std::move(watching);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    *answered = 0;
    // Ended by the cancellation that ends every watch: nothing to report.
    if (isAbortFailure(failure)) co_return;
    Log::automation().error("[PT] The frame-rate watcher could not start: " + describeFailure(failure));
}

void logImportStatus(const norvi::protools::PTSLImportStatus& status) {
    Log::ptsl().info("[PT] Import " + status.description());
}

// "600.0 seconds", "2.5 seconds".
std::string secondsText(Duration duration) {
    const double seconds = std::chrono::duration<double>(duration).count();
    auto text = fmt::format("{}", seconds);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text + " seconds";
}

// One answer to the Missing Files dialog: the button pressed, none when no dialog came or the answer
// failed (logged); an answer cut short by cancellation ends as its abort.
asio::awaitable<std::optional<MissingFilesChoice>>
answerMissingFiles(ProToolsUIAutomating& ui, Duration within, MissingFilesChoice preferring) {
    std::exception_ptr failure;
    try {
        auto answering = ui.answerMissingFiles(within, preferring);
        co_return co_await std::move(answering);
    } catch (...) {
        failure = std::current_exception();
    }
    if (isAbortFailure(failure)) std::rethrow_exception(failure);
    Log::automation().error("[PT] Could not answer Missing Files: " + describeFailure(failure));
    co_return std::nullopt;
}

} // namespace

asio::awaitable<void>
LiveProToolsSession::importWatchingAlerts(norvi::protools::PTSLSessionImport request,
                                          norvi::protools::PTSLExtensionClient::StatusHandler onStatus) {
    const auto executor = co_await asio::this_coro::executor;
    auto alerts = std::make_shared<std::int64_t>(0);
    TaskGroup watcher(executor);
    watcher.spawn(watchFrameRateAlerts(ui_, policy_.frameRateWatchBudget, alerts), "frame-rate watcher");
    std::exception_ptr failure;
    try {
        auto importing =
            channels_.withExtension<void>([&request, &onStatus](norvi::protools::PTSLExtensionClient& raw) {
                return raw.importSessionData(request, onStatus);
            });
        co_await std::move(importing);
    } catch (...) {
        failure = std::current_exception();
    }
    // The watcher never outlives the import.
    watcher.cancelAll();
    auto ending = watcher.join();
    co_await std::move(ending);
    if (failure) std::rethrow_exception(failure);
    if (*alerts > 0)
        Log::automation().info("[PT] Answered " + decimalText(*alerts) + " frame-rate alert(s) during the import");
}

asio::awaitable<void> LiveProToolsSession::importSessionData(norvi::protools::PTSLSessionImport request,
                                                             ImportWaitNote onWaiting, ImportedMedia media) {
    auto work = [](LiveProToolsSession& self, norvi::protools::PTSLSessionImport request,
                   ImportWaitNote onWaiting, ImportedMedia media) -> asio::awaitable<void> {
        const auto note = [&onWaiting](const std::string& text) {
            if (onWaiting) onWaiting(text);
        };
        note("Waiting for Pro Tools to import the session data (its frame-rate alert is answered when it "
             "appears)");
        auto importing = self.importWatchingAlerts(std::move(request), logImportStatus);
        co_await std::move(importing);
        // With every file's media at hand Pro Tools has nothing to ask about.
        if (media == ImportedMedia::allFound) {
            Log::automation().info("[PT] No Missing Files wait: the imported media is embedded or found");
            co_return;
        }

        const auto wholeSeconds = std::chrono::ceil<std::chrono::seconds>(self.policy_.missingFilesTimeout).count();
        note("Waiting up to " + std::to_string(wholeSeconds) + " s for Pro Tools' Missing Files dialog");
        auto first = answerMissingFiles(*self.ui_, self.policy_.missingFilesTimeout,
                                        MissingFilesChoice::automaticRelink);
        const auto firstChoice = co_await std::move(first);
        if (!firstChoice) co_return;
        if (*firstChoice == MissingFilesChoice::skipAll) {
            Log::automation().info("[PT] Missing Files answered with Skip All (no automatic relink offered)");
            co_return;
        }
        Log::automation().info(
            "[PT] Missing Files answered with Automatically Find & Relink: waiting for the search");

        note("Waiting for Pro Tools to relink the missing media");
        // Pro Tools answers the readiness check again once its relink search is over.
        auto relinking = self.policy_.relinkWait.until([&self] { return self.channels_.hostReadyOrFalse(); });
        const bool searchEnded = co_await std::move(relinking);
        if (searchEnded) {
            Log::automation().info("[PT] Relink search finished");
        } else {
            // A wait cut short by cancellation is an abort, not a search still running.
            co_await endIfCancelled();
            Log::automation().error("[PT] Pro Tools still busy relinking after " +
                                    secondsText(self.policy_.relinkWait.timeout));
        }

        auto second = answerMissingFiles(*self.ui_, self.policy_.missingFilesAfterRelinkTimeout,
                                         MissingFilesChoice::skipAll);
        const auto secondChoice = co_await std::move(second);
        if (secondChoice)
            Log::automation().info("[PT] Missing Files asked again after the search: answered with " +
                                   std::string(enumText(*secondChoice)));
    }(*this, std::move(request), std::move(onWaiting), media);
    co_await onMain(std::move(work));
}

} // namespace kadro
