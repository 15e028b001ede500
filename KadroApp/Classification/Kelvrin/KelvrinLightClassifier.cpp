#include "KadroApp/Classification/Kelvrin/KelvrinLightClassifier.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Classification/Kelvrin/KelvrinClipRuns.h"
#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinLightOutput.h"
#include "KadroApp/Classification/Kelvrin/KelvrinNumbers.h"
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <asio/error.hpp>
#include <asio/this_coro.hpp>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace kadro {

namespace {

std::string durationText(Duration d) {
    return KelvrinNumbers::shortest(std::chrono::duration<double>(d).count()) + " seconds";
}

} // namespace

KelvrinLightClassifier::KelvrinLightClassifier(Executor executor, const BundledTools& bundledTools,
                                               Duration timeout, int maxConcurrency, bool disablesDaemon,
                                               std::shared_ptr<Clock> clock)
    : verdicts_(std::move(executor)),
      executable_(bundledTools.helpersDirectory / helperName), timeout_(timeout),
      maxConcurrency_(std::max(maxConcurrency, 1)), environment_{{"PATH", "/usr/bin:/bin"},
                                                                 {"LC_ALL", "C.UTF-8"}},
      clock_(std::move(clock)) {
    if (disablesDaemon) environment_["KELVRIN_LIGHT_NO_DAEMON"] = "1";
}

std::vector<std::string> KelvrinLightClassifier::arguments(const AudioClassificationRequest& request) {
    std::vector<std::string> out{request.fileURL.string()};
    if (request.startSample) out.insert(out.end(), {"--start", decimalText(*request.startSample)});
    if (request.endSample) out.insert(out.end(), {"--end", decimalText(*request.endSample)});
    if (request.startSample || request.endSample) out.push_back("--samples");
    return out;
}

asio::awaitable<MLClassification> KelvrinLightClassifier::classify(AudioClassificationRequest request) {
    auto body = verdicts_.classify(std::move(request),
                                   [this](const AudioClassificationRequest& span) { return verdict(span); });
    co_return co_await std::move(body);
}

asio::awaitable<KelvrinLightOutput> KelvrinLightClassifier::verdict(const AudioClassificationRequest& request) {
    const auto file = request.fileURL.filename().string();
    const auto& log = Log::audio();
    HelperProcess process(executable_, arguments(request), environment_, clock_);
    HelperProcess::Outcome outcome;
    try {
        auto running = process.run(timeout_);
        outcome = co_await std::move(running);
    } catch (const HelperProcessError&) {
        log.error("KelvrinLight could not start on " + file + ": not installed at " + executable_.string());
        throw KelvrinError::notInstalled(executable_);
    } catch (const std::exception& e) {
        log.error("KelvrinLight could not start on " + file + ": " + e.what());
        throw;
    }
    if (std::holds_alternative<HelperProcess::TimedOut>(outcome)) {
        // The helper is also killed when this call is cancelled; that is no time-out.
        if (isCancelled(co_await asio::this_coro::cancellation_state))
            throw std::system_error(asio::error::operation_aborted, "light classification cancelled");
        log.error("KelvrinLight killed after " + durationText(timeout_) + " on " + file);
        throw KelvrinError::timedOut(request.fileURL, timeout_);
    }
    const auto& exited = std::get<HelperProcess::Exited>(outcome);
    if (exited.status != 0) {
        const auto& message = exited.stderr.empty() ? exited.stdout : exited.stderr;
        log.error("KelvrinLight exited with " + decimalText(exited.status) + " on " + file + ": " +
                  std::string(UnicodeText::trimmed(message)));
        throw KelvrinError::failed(exited.status, message);
    }
    std::optional<KelvrinLightOutput> parsed;
    try {
        parsed = KelvrinLightOutput::parse(exited.stdout);
    } catch (const KelvrinError& e) {
        log.error("KelvrinLight gave no usable verdict on " + file + ": " + e.what());
        throw;
    }
    co_return std::move(*parsed);
}

asio::awaitable<AudioClassifying::Results>
KelvrinLightClassifier::batchOnStrand(std::vector<AudioClassificationRequest> requests, Progress progress) {
    Results results;
    if (requests.empty()) co_return results;
    try {
        auto warmUp = classify(requests.front());
        co_await std::move(warmUp);
    } catch (...) {
    }
    const auto total = requests.size();
    const auto limit = std::size_t(maxConcurrency_);
    KelvrinClipRuns runs(verdicts_.strand());
    for (std::size_t start = 0; start < total; start += limit) {
        const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
        if (cancelled) break;
        const auto end = std::min(start + limit, total);
        for (auto i = start; i < end; ++i)
            runs.start(KelvrinClipRuns::child(*this, requests[i]));
        while (runs.outstanding() > 0) {
            auto waiting = runs.next();
            auto [clipID, classification] = co_await std::move(waiting);
            if (classification) results[clipID] = std::move(*classification);
        }
        if (progress) progress(std::int64_t(end), std::int64_t(total));
    }
    Log::audio().info("KelvrinLight classified " + decimalText(results.size()) + "/" + decimalText(total) +
                      " clips (" + decimalText(maxConcurrency_) + " parallel)");
    co_return results;
}

asio::awaitable<AudioClassifying::Results>
KelvrinLightClassifier::classify(std::vector<AudioClassificationRequest> requests, Progress progress) {
    auto body = verdicts_.batch(batchOnStrand(std::move(requests), std::move(progress)));
    co_return co_await std::move(body);
}

} // namespace kadro
