/*
 * Classifies audio spans by running windows of sound through the models and reducing their logits
 * to a verdict. A single request streams its own windows through output(). A batch first tries
 * shareWindows(), which packs short spans from several files into common windows, then runs the
 * remaining requests one by one up to a concurrency limit. Both routes end in the same decision
 * function, and verdicts_ keeps shared results by span key. Failures while sharing are swallowed,
 * because a clip left unanswered gets its own run, which reports the reason.
 */
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"

#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinClipRuns.h"
#include "KadroApp/Classification/Kelvrin/KelvrinNumbers.h"
#include "KadroApp/Classification/Kelvrin/KelvrinSharedWindows.h"
#include "KadroApp/Classification/Kelvrin/KelvrinSpanReader.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <asio/error.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/this_coro.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <system_error>
#include <unordered_map>

namespace kadro {

using namespace asio::experimental::awaitable_operators;

namespace {

// Window samples are counted at this rate, so a summary of 48000 samples stands for 1.5 seconds
// whatever the rate of the file.
constexpr double windowRate = 32000.0;
constexpr double quietRMS = 0.001;
// Converted samples of short spans held at once: the audio of a batch of windows.
constexpr std::size_t sharedReadBudget = CoreMLAudioClassifier::windowsPerBatch * KelvrinSpanReader::windowLength;

bool isFiniteRow(const KelvrinRules::Logits& row) {
    return std::all_of(row.begin(), row.end(), [](double v) { return std::isfinite(v); });
}

// One batch of windows through the models; non-finite rows are counted, not kept.
asio::awaitable<void> runBatch(KelvrinInference& inference, std::vector<KelvrinRules::Logits>& rows,
                               std::int64_t& dropped, std::vector<KelvrinAudioWindows::Window> windows) {
    // The rows and the counter belong to the caller's coroutine and are taken by reference, so the
    // caller has to stay suspended until the batch is done.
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

// An installed model wins over the one in the source tree. The front end and the body are looked
// up separately. When neither place has the model the installed path is still returned, so absence
// shows up on loading rather than here. The error_code overloads turn a failed file check into
// "not there" instead of an exception.
std::filesystem::path CoreMLAudioClassifier::modelFolder(const BundledTools& bundledTools, const char* name) {
    const auto installed = bundledTools.resourcesDirectory / name;
    std::error_code ec;
    if (std::filesystem::exists(installed, ec) || bundledTools.sourceDirectory.empty()) return installed;
    const auto shipped = bundledTools.sourceDirectory / shippedModelsFolder / name;
    return std::filesystem::is_directory(shipped, ec) ? shipped : installed;
}

// Sharing is decided from the stream as passed in, before the body installs the default; stream_
// must therefore be declared ahead of sharesWindows_. A custom stream turns sharing off, since
// shared spans are read straight from the file and would bypass it. The limit is at least 1
// because with 0 the batch loop would start no run and leave its clips unanswered.
CoreMLAudioClassifier::CoreMLAudioClassifier(Executor executor, std::shared_ptr<KelvrinInference> inference,
                                             int maxConcurrency, WindowStream stream)
    : verdicts_(std::move(executor)), maxConcurrency_(std::max(maxConcurrency, 1)),
      inference_(std::move(inference)), stream_(std::move(stream)), sharesWindows_(!stream_) {
    if (!stream_)
        stream_ = [](std::filesystem::path file, std::optional<std::int64_t> start,
                     std::optional<std::int64_t> end, std::size_t batchSize,
                     KelvrinAudioWindows::Consume consume) {
            return KelvrinAudioWindows::stream(std::move(file), start, end, batchSize, std::move(consume));
        };
}

// Loads the models ahead of the first request. A failure is logged and not passed on; a later
// request prewarms again and meets the problem itself.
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
        // The exchange lets the notice through once per classifier, however many clips fail for
        // this reason, while the answer stays true for each of them.
        if (!modelAbsenceNoticed_.exchange(true))
            Log::audio().notice(std::string("No audio model installed (") + e.what() +
                                "): clips are classified without audio evidence");
        return true;
    } catch (...) {
        return false;
    }
}

asio::awaitable<KelvrinLightOutput> CoreMLAudioClassifier::verdict(const AudioClassificationRequest& request) {
    // The failure is carried out of the handler because co_await is not allowed inside a catch
    // block, and the cancellation state has to be awaited before deciding what to report.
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
        // Whatever error surfaces during a cancellation leaves as operation_aborted and is not
        // logged as a model failure, so callers can tell a stopped run from a broken one.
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
    // The callback captures this, so the classifier must outlive the awaited call.
    auto body = verdicts_.classify(std::move(request),
                                   [this](const AudioClassificationRequest& span) { return verdict(span); });
    co_return co_await std::move(body);
}

asio::awaitable<KelvrinLightOutput> CoreMLAudioClassifier::output(const AudioClassificationRequest& request) {
    // Loading comes before streaming, so a missing model fails the request before any audio is
    // read.
    auto loading = inference_->prewarm();
    co_await std::move(loading);
    std::vector<KelvrinRules::Logits> rows;
    std::int64_t dropped = 0;
    auto inference = inference_;
    // rows and dropped live in this coroutine's frame, which stays alive while the stream is
    // awaited below; the callback must not be used after that. The models are held by a shared
    // pointer of its own.
    KelvrinAudioWindows::Consume consume = [inference, &rows,
                                            &dropped](std::vector<KelvrinAudioWindows::Window> batch) {
        return runBatch(*inference, rows, dropped, std::move(batch));
    };
    auto streaming =
        stream_(request.fileURL, request.startSample, request.endSample, windowsPerBatch, std::move(consume));
    const auto summary = co_await std::move(streaming);
    co_return output(request.fileURL, summary, rows, dropped);
}

KelvrinLightOutput CoreMLAudioClassifier::output(const std::filesystem::path& file,
                                                 const KelvrinAudioWindows::Summary& summary,
                                                 const std::vector<KelvrinRules::Logits>& rows,
                                                 std::int64_t dropped) const {
    if (dropped > 0)
        Log::audio().error("Kelvrin dropped " + decimalText(dropped) +
                           " window(s) with non-finite logits on " + file.filename().string());
    const bool groupsOnly = inference_->predictsGroupsOnly();
    const auto calibration = inference_->verdictCalibration();
    auto found = output(summary, rows, groupsOnly, *calibration);
    if (groupsOnly && found.stem && *found.stem != "silence")
        Log::audio().debug("Kelvrin heard " + *found.stem + " in " + file.filename().string() +
                           ": the model predicts groups only, the subcategory is left to names and context");
    return found;
}

KelvrinLightOutput CoreMLAudioClassifier::output(const KelvrinAudioWindows::Summary& summary,
                                                 const std::vector<KelvrinRules::Logits>& windowLogits,
                                                 bool groupsOnly,
                                                 const KelvrinVerdictCalibration& calibration) {
    using Stem = KelvrinRules::Stem;
    // Silence is settled without asking the rules: no samples, a level under quietRMS, or no rows
    // while quiet windows were counted. It carries a confidence of 1.0 and no masses.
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
    // If music was heard at 0.55 and maps to 0.80, its mass becomes 0.80. If it maps to 0.40, the
    // mass stays 0.55 and just the stated confidence drops to 0.40. A stem without an entry counts
    // as 0.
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

void CoreMLAudioClassifier::Tally::answered(const EntityID<Clip>& clip,
                                            std::optional<MLClassification> classification) {
    if (classification) results[clip] = std::move(*classification);
    // Counts clips without a classification too, so progress can reach the total even when some
    // fail; just the successful ones enter the results.
    ++done;
    if (progress) progress(done, total);
}

// The spans of one file without a kept verdict: each distinct span once, with the requests that ask for
// it, and whether its verdict was found in a shared window.
class CoreMLAudioClassifier::FileSpans {
public:
    std::filesystem::path file;
    // The four vectors run in parallel: one index means the same span in each, so they must grow
    // together, as ask() does.
    std::vector<KelvrinShortSpans::Span> spans;
    std::vector<std::string> keys;
    std::vector<std::vector<std::pair<std::size_t, EntityID<Clip>>>> askedBy; // request index and clip
    std::vector<bool> found;

    void ask(const AudioClassificationRequest& request, std::string key, std::size_t index) {
        // The index is reserved before the vectors grow, so a new key points at the entry about to
        // be appended. Three requests with one key give one span with three askers, and the audio
        // is heard once.
        const auto [at, isNew] = spanOfKey_.try_emplace(key, keys.size());
        if (!isNew) {
            askedBy[at->second].emplace_back(index, request.clipID);
            return;
        }
        spans.push_back({request.startSample, request.endSample});
        keys.push_back(std::move(key));
        askedBy.push_back({{index, request.clipID}});
        found.push_back(false);
    }

private:
    std::unordered_map<std::string, std::size_t> spanOfKey_;
};

// Answers what it can from shared windows and returns the requests that still need a run of their
// own, in their original order.
asio::awaitable<std::vector<AudioClassificationRequest>>
CoreMLAudioClassifier::shareWindows(const std::vector<AudioClassificationRequest>& requests, Tally& tally) {
    if (!sharesWindows_) co_return requests;
    try {
        auto loading = inference_->prewarm();
        co_await std::move(loading);
    } catch (...) {
        // Each clip's own run says why.
        co_return requests;
    }
    std::vector<FileSpans> files;
    std::map<std::filesystem::path, std::size_t> fileIndex;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        auto key = requests[i].cacheKey();
        // Requests with a kept verdict are not marked as answered here, so they stay in the
        // returned list and are served through the ordinary route.
        if (verdicts_.kept(key)) continue;
        const auto [at, isNew] = fileIndex.try_emplace(requests[i].fileURL, files.size());
        if (isNew) {
            files.emplace_back();
            files.back().file = requests[i].fileURL;
        }
        files[at->second].ask(requests[i], std::move(key), i);
    }
    const KelvrinShortSpans::Rule rule{sharedSpanLimit, inference_->frameHop(), sharedAnyLengthFrom};
    // The next spans are read while the models hear the last.
    bool modelsFailed = false;
    ReadCursor cursor;
    // The worker gets a copy of the cursor and hands the advanced one back, so the position is not
    // shared between threads. files is shared, but the reader uses paths and spans while
    // classification uses keys, askers and found flags. The vector must not grow from here on,
    // because ReadSpan holds pointers into it.
    const auto reading = [&files, &cursor, rule] {
        auto at = cursor;
        return runOn(WorkerPool::shared(), [&files, at, rule]() mutable {
            auto reads = readSpans(files, at, rule);
            return std::pair{std::move(reads), at};
        });
    };
    try {
        auto [reads, after] = co_await reading();
        while (!reads.empty() && !modelsFailed) {
            // Must be set before the next reading() call, which copies the cursor as it starts.
            cursor = after;
            if (isCancelled(co_await asio::this_coro::cancellation_state)) break;
            if (cursor.file == files.size()) {
                co_await classifyShared(std::move(reads), tally, modelsFailed);
                break;
            }
            // Runs both sides at once and waits for both. A throwing side would cancel the other,
            // which is why classifyShared() reports a model failure through the flag. It yields no
            // value, so the pair holds the next reads and their cursor.
            auto next = co_await (reading() && classifyShared(std::move(reads), tally, modelsFailed));
            reads = std::move(next.first);
            after = next.second;
        }
    } catch (...) {
        // A cancelled read: the batch ends as its own runs end.
    }
    // Goes by the found flags rather than by how the loop ended, so spans finished before a
    // failure or cancellation keep their answers and the others go back for their own runs.
    std::vector<bool> answered(requests.size(), false);
    for (const auto& file : files)
        for (std::size_t s = 0; s < file.spans.size(); ++s)
            if (file.found[s])
                for (const auto& asked : file.askedBy[s])
                    answered[asked.first] = true;
    std::vector<AudioClassificationRequest> rest;
    for (std::size_t i = 0; i < requests.size(); ++i)
        if (!answered[i]) rest.push_back(requests[i]);
    co_return rest;
}

std::vector<CoreMLAudioClassifier::ReadSpan>
CoreMLAudioClassifier::readSpans(std::vector<FileSpans>& files, ReadCursor& at, const KelvrinShortSpans::Rule& rule) {
    std::vector<ReadSpan> out;
    std::size_t held = 0;
    // The budget counts samples across files, so short spans of many files can fill one round. The
    // cursor remembers where to resume when a file does not fit.
    while (at.file < files.size() && held < sharedReadBudget) {
        auto& file = files[at.file];
        std::vector<KelvrinShortSpans::Read> reads;
        try {
            reads = KelvrinShortSpans::read(file.file, file.spans, at.span, rule, sharedReadBudget - held);
        } catch (const KelvrinError&) {
            // Its clips' own window readers say why.
            at = {at.file + 1, 0};
            continue;
        }
        for (auto& r : reads) {
            held += r.samples.size();
            // Spans that cannot be shared are passed along as well, which keeps the cursor in step
            // with the file's span list.
            out.push_back({&file, at.span++, std::move(r)});
        }
        if (at.span >= file.spans.size()) at = {at.file + 1, 0};
    }
    return out;
}

asio::awaitable<void> CoreMLAudioClassifier::classifyShared(std::vector<ReadSpan> reads, Tally& tally,
                                                            bool& modelsFailed) {
    try {
        auto classifying = classifyRead(std::move(reads), tally);
        co_await std::move(classifying);
    } catch (...) {
        // Cancellation is caught here too; the flag then stops the reading loop.
        modelsFailed = true; // said by each clip's own run
    }
}

asio::awaitable<void> CoreMLAudioClassifier::classifyRead(std::vector<ReadSpan> reads, Tally& tally) {
    KelvrinSharedWindows packer(KelvrinSpanReader::windowLength);
    // A span is tagged with its index in reads, which is how its row finds its way back after
    // packing.
    for (std::size_t i = 0; i < reads.size(); ++i)
        if (reads[i].read.shared && !reads[i].read.samples.empty()) packer.add(i, reads[i].read.samples);
    std::map<std::size_t, KelvrinRules::Logits> rows;
    auto windows = packer.take(true);
    for (std::size_t from = 0; from < windows.size(); from += windowsPerBatch) {
        const auto to = std::min(windows.size(), from + windowsPerBatch);
        std::vector<KelvrinSharedWindows::Window> batch(std::make_move_iterator(windows.begin() + std::ptrdiff_t(from)),
                                                        std::make_move_iterator(windows.begin() + std::ptrdiff_t(to)));
        // Tags must be collected before the batch is moved into the models. They are laid out
        // window by window, and the returned rows are matched to them by position.
        std::vector<std::size_t> tags;
        for (const auto& w : batch)
            tags.insert(tags.end(), w.tags.begin(), w.tags.end());
        auto running = inference_->segmentLogits(std::move(batch));
        const auto batchRows = co_await std::move(running);
        for (std::size_t r = 0; r < batchRows.size() && r < tags.size(); ++r)
            rows[tags[r]] = batchRows[r];
    }
    // Answers start after the last model call of this round, so a model failure leaves the whole
    // round unanswered and no clip is counted both here and in its own run.
    for (std::size_t i = 0; i < reads.size(); ++i) {
        if (!reads[i].read.shared) continue;
        std::vector<KelvrinRules::Logits> spanRows;
        std::int64_t dropped = 0;
        // A span has at most one row. One without samples has none and is judged by its summary
        // alone; a non-finite row is reported as one dropped window.
        if (const auto row = rows.find(i); row != rows.end()) {
            if (isFiniteRow(row->second))
                spanRows.push_back(row->second);
            else
                dropped = 1;
        }
        auto& file = *reads[i].file;
        const auto span = reads[i].span;
        const auto found = output(file.file, reads[i].read.summary, spanRows, dropped);
        const auto classification = verdicts_.keep(file.keys[span], found);
        file.found[span] = true;
        // One verdict serves each request for the span, so progress moves by three when three
        // clips share it.
        for (const auto& asked : file.askedBy[span])
            tally.answered(asked.second, classification);
    }
}

asio::awaitable<AudioClassifying::Results>
CoreMLAudioClassifier::batchOnStrand(std::vector<AudioClassificationRequest> requests, Progress progress) {
    Results results;
    if (requests.empty()) co_return results;
    Tally tally{results, 0, std::int64_t(requests.size()), progress};
    auto sharing = shareWindows(requests, tally);
    const auto rest = co_await std::move(sharing);
    KelvrinClipRuns runs(verdicts_.strand());
    std::size_t nextIndex = 0;
    // Fills the first slots; the loop below starts one more run as each finishes. With ten
    // requests and a limit of four, four start here and six follow one at a time.
    for (;;) {
        const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
        if (cancelled || nextIndex == rest.size() || runs.outstanding() >= std::size_t(maxConcurrency_))
            break;
        runs.start(KelvrinClipRuns::child(*this, rest[nextIndex++]));
    }
    while (runs.outstanding() > 0) {
        auto waiting = runs.next();
        auto [clipID, classification] = co_await std::move(waiting);
        tally.answered(clipID, std::move(classification));
        // Cancellation stops new runs, but those already started are still awaited, so none is
        // left running when the batch returns.
        const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
        if (!cancelled && nextIndex < rest.size())
            runs.start(KelvrinClipRuns::child(*this, rest[nextIndex++]));
    }
    Log::audio().info("Kelvrin classified " + decimalText(results.size()) + "/" +
                      decimalText(requests.size()) + " clips (" + decimalText(maxConcurrency_) +
                      " at a time)");
    co_return results;
}

} // namespace kadro
