#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"

#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinClipRuns.h"
#include "KadroApp/Classification/Kelvrin/KelvrinNumbers.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <asio/error.hpp>
#include <asio/this_coro.hpp>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace kadro {

namespace {

constexpr double windowRate = 32000.0;
constexpr double quietRMS = 0.001;

bool isFiniteRow(const KelvrinRules::Logits& row) {
    return std::all_of(row.begin(), row.end(), [](double v) { return std::isfinite(v); });
}

// One batch of windows through the models; non-finite rows are counted, not kept.
asio::awaitable<void> runBatch(KelvrinInference& inference, std::vector<KelvrinRules::Logits>& rows,
                               std::int64_t& dropped, std::vector<KelvrinAudioWindows::Window> windows) {
    auto running = inference.logits(std::move(windows));
    const auto batchRows = co_await std::move(running);
    for (const auto& row : batchRows) {
        if (isFiniteRow(row))
            rows.push_back(row);
        else
            ++dropped;
    }
}

} // namespace

CoreMLAudioClassifier::CoreMLAudioClassifier(Executor executor, const BundledTools& bundledTools,
                                             int maxConcurrency)
    : CoreMLAudioClassifier(
          std::move(executor),
          std::make_shared<KelvrinInference>(modelFolder(bundledTools, frontEndFolder),
                                             modelFolder(bundledTools, bodyFolder)),
          maxConcurrency) {}

std::filesystem::path CoreMLAudioClassifier::modelFolder(const BundledTools& bundledTools, const char* name) {
    const auto installed = bundledTools.resourcesDirectory / name;
    std::error_code ec;
    if (std::filesystem::exists(installed, ec) || bundledTools.sourceDirectory.empty()) return installed;
    const auto shipped = bundledTools.sourceDirectory / shippedModelsFolder / name;
    return std::filesystem::is_directory(shipped, ec) ? shipped : installed;
}

CoreMLAudioClassifier::CoreMLAudioClassifier(Executor executor, std::shared_ptr<KelvrinInference> inference,
                                             int maxConcurrency, WindowStream stream)
    : verdicts_(std::move(executor)), maxConcurrency_(std::max(maxConcurrency, 1)),
      inference_(std::move(inference)), stream_(std::move(stream)) {
    if (!stream_)
        stream_ = [](std::filesystem::path file, std::optional<std::int64_t> start,
                     std::optional<std::int64_t> end, std::size_t batchSize,
                     KelvrinAudioWindows::Consume consume) {
            return KelvrinAudioWindows::stream(std::move(file), start, end, batchSize, std::move(consume));
        };
}

asio::awaitable<void> CoreMLAudioClassifier::prewarm() {
    std::exception_ptr failure;
    try {
        auto loading = inference_->prewarm();
        co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        Log::audio().notice("Audio model loaded");
    else if (!isModelAbsence(failure))
        Log::audio().error("Kelvrin models not ready: " + describeFailure(failure));
}

bool CoreMLAudioClassifier::isModelAbsence(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const KelvrinError& e) {
        if (e.kind() != KelvrinError::Case::modelMissing) return false;
        if (!modelAbsenceNoticed_.exchange(true))
            Log::audio().notice(std::string("No audio model installed (") + e.what() +
                                "): clips are classified without audio evidence");
        return true;
    } catch (...) {
        return false;
    }
}

asio::awaitable<KelvrinLightOutput> CoreMLAudioClassifier::verdict(const AudioClassificationRequest& request) {
    std::exception_ptr failure;
    std::optional<KelvrinLightOutput> found;
    try {
        auto reading = output(request);
        found = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
        if (cancelled || isAbortFailure(failure))
            throw std::system_error(asio::error::operation_aborted, "audio classification cancelled");
        if (!isModelAbsence(failure))
            Log::audio().error("Kelvrin gave no verdict on " + request.fileURL.filename().string() + ": " +
                           describeFailure(failure));
        std::rethrow_exception(failure);
    }
    co_return std::move(*found);
}

asio::awaitable<MLClassification> CoreMLAudioClassifier::classify(AudioClassificationRequest request) {
    auto body = verdicts_.classify(std::move(request),
                                   [this](const AudioClassificationRequest& span) { return verdict(span); });
    co_return co_await std::move(body);
}

asio::awaitable<KelvrinLightOutput> CoreMLAudioClassifier::output(const AudioClassificationRequest& request) {
    auto loading = inference_->prewarm();
    co_await std::move(loading);
    std::vector<KelvrinRules::Logits> rows;
    std::int64_t dropped = 0;
    auto inference = inference_;
    KelvrinAudioWindows::Consume consume = [inference, &rows,
                                            &dropped](std::vector<KelvrinAudioWindows::Window> batch) {
        return runBatch(*inference, rows, dropped, std::move(batch));
    };
    auto streaming =
        stream_(request.fileURL, request.startSample, request.endSample, windowsPerBatch, std::move(consume));
    const auto summary = co_await std::move(streaming);
    if (dropped > 0)
        Log::audio().error("Kelvrin dropped " + decimalText(dropped) +
                           " window(s) with non-finite logits on " + request.fileURL.filename().string());
    const bool groupsOnly = inference_->predictsGroupsOnly();
    const auto calibration = inference_->verdictCalibration();
    auto found = output(summary, rows, groupsOnly, *calibration);
    if (groupsOnly && found.stem && *found.stem != "silence")
        Log::audio().debug("Kelvrin heard " + *found.stem + " in " + request.fileURL.filename().string() +
                           ": the model predicts groups only, the subcategory is left to names and context");
    co_return found;
}

KelvrinLightOutput CoreMLAudioClassifier::output(const KelvrinAudioWindows::Summary& summary,
                                                 const std::vector<KelvrinRules::Logits>& windowLogits,
                                                 bool groupsOnly,
                                                 const KelvrinVerdictCalibration& calibration) {
    using Stem = KelvrinRules::Stem;
    if (summary.sampleCount == 0 || summary.rms < quietRMS ||
        (windowLogits.empty() && summary.quietWindowCount > 0))
        return KelvrinLightOutput{"silence", 1.0, "silence", std::nullopt, groupsOnly};
    const auto verdict =
        KelvrinRules::determineVerdict(windowLogits, double(summary.sampleCount) / windowRate, groupsOnly);
    if (!verdict)
        return KelvrinLightOutput{"others (not found)", std::nullopt, std::nullopt, std::nullopt, groupsOnly};
    const double confidence = calibration.mapped(verdict->stem, verdict->confidence);
    // A mapped verdict's own stem weighs as sure as its mapped confidence where that is more than its
    // mass; a lower one changes only the confidence stated, and every other stem stays as heard.
    const bool raises = calibration.maps(verdict->stem);
    const auto mass = [&verdict, confidence, raises](Stem stem) {
        const auto it = verdict->stemMasses.find(stem);
        const double heard = it == verdict->stemMasses.end() ? 0.0 : it->second;
        return KelvrinNumbers::rounded4(raises && stem == verdict->stem ? std::max(heard, confidence) : heard);
    };
    return KelvrinLightOutput{std::string(verdict->label), KelvrinNumbers::rounded4(confidence),
                              std::string(KelvrinRules::rawValue(verdict->stem)),
                              std::map<ClipCategory, double>{{ClipCategory::speech, mass(Stem::dialogue)},
                                                             {ClipCategory::music, mass(Stem::music)},
                                                             {ClipCategory::sfx, mass(Stem::effects)},
                                                             {ClipCategory::others, mass(Stem::silence)}},
                              groupsOnly};
}

asio::awaitable<AudioClassifying::Results>
CoreMLAudioClassifier::classify(std::vector<AudioClassificationRequest> requests, Progress progress) {
    auto body = verdicts_.batch(batchOnStrand(std::move(requests), std::move(progress)));
    co_return co_await std::move(body);
}

asio::awaitable<AudioClassifying::Results>
CoreMLAudioClassifier::batchOnStrand(std::vector<AudioClassificationRequest> requests, Progress progress) {
    Results results;
    if (requests.empty()) co_return results;
    const auto total = std::int64_t(requests.size());
    KelvrinClipRuns runs(verdicts_.strand());
    std::size_t nextIndex = 0;
    std::int64_t done = 0;
    for (;;) {
        const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
        if (cancelled || nextIndex == requests.size() || runs.outstanding() >= std::size_t(maxConcurrency_))
            break;
        runs.start(KelvrinClipRuns::child(*this, requests[nextIndex++]));
    }
    while (runs.outstanding() > 0) {
        auto waiting = runs.next();
        auto [clipID, classification] = co_await std::move(waiting);
        if (classification) results[clipID] = std::move(*classification);
        ++done;
        if (progress) progress(done, total);
        const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
        if (!cancelled && nextIndex < requests.size())
            runs.start(KelvrinClipRuns::child(*this, requests[nextIndex++]));
    }
    Log::audio().info("Kelvrin classified " + decimalText(results.size()) + "/" +
                      decimalText(requests.size()) + " clips (" + decimalText(maxConcurrency_) +
                      " at a time)");
    co_return results;
}

} // namespace kadro
