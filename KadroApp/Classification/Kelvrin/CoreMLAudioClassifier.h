#pragma once
// The daemon's audio classifier: reads each clip's span in 10 s windows, runs the two models on them,
// pools the logits into one verdict and turns it into an MLClassification by the light classifier's
// rule. Results are cached per audio span for the object's lifetime; a batch runs a bounded number of
// clips at once and reports progress clip by clip. Bookkeeping runs on the object's strand, reading on
// the worker pool, the models one batch at a time on the inference's strand of the pool.
#include "KadroApp/Classification/AudioClassifying.h"
#include "KadroApp/Classification/Kelvrin/KelvrinAudioWindows.h"
#include "KadroApp/Classification/Kelvrin/KelvrinInference.h"
#include "KadroApp/Classification/Kelvrin/KelvrinLightOutput.h"
#include "KadroApp/Classification/Kelvrin/KelvrinShortSpans.h"
#include "KadroApp/Classification/Kelvrin/KelvrinVerdicts.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Config/BundledTools.h"

#include <functional>
#include <atomic>
#include <memory>
#include <string>

namespace kadro {

class CoreMLAudioClassifier final : public AudioClassifying {
public:
    static constexpr const char* frontEndFolder = "kelvrin_frontend.mlmodelc";
    static constexpr const char* bodyFolder = "kelvrin_body.mlmodelc";
    static constexpr std::size_t windowsPerBatch = 8;
    // Spans of at most a window of 32 kHz samples (10 s) share windows (KelvrinSharedWindows) when the
    // classifier reads through KelvrinAudioWindows: those of a whole number of the front end's hops,
    // whose verdicts are the same as in windows of their own, and others from 0.25 s on, where the two
    // agree as well; the rest are read in windows of their own.
    static constexpr std::size_t sharedSpanLimit = 320000;
    static constexpr std::size_t sharedAnyLengthFrom = 8000;
    // The default models that the source tree ships, for a program run from its build folder.
    static constexpr const char* shippedModelsFolder = "KadroApp/Resources/AudioModel";

    // How a clip's span becomes windows: KelvrinAudioWindows::stream unless a test says otherwise.
    using WindowStream = std::function<asio::awaitable<KelvrinAudioWindows::Summary>(
        std::filesystem::path, std::optional<std::int64_t>, std::optional<std::int64_t>, std::size_t,
        KelvrinAudioWindows::Consume)>;

    // The models are the two folders of `modelFolder`; nothing is loaded yet. A limit below 1 becomes 1.
    CoreMLAudioClassifier(Executor executor, const BundledTools& bundledTools, int maxConcurrency);
    CoreMLAudioClassifier(Executor executor, std::shared_ptr<KelvrinInference> inference, int maxConcurrency,
                          WindowStream stream = {});

    // A model folder: the resources directory's, else (run from a build folder) the source tree's shipped
    // one; the resources directory's path when neither holds it.
    static std::filesystem::path modelFolder(const BundledTools& bundledTools, const char* name);

    // Loads and checks the models; logs why they are not ready. Never fails.
    asio::awaitable<void> prewarm();

    // Waits for the models' running work and runs no more; for teardown (see KelvrinInference::finish).
    void finish() { inference_->finish(); }

    asio::awaitable<MLClassification> classify(AudioClassificationRequest request) override;
    asio::awaitable<Results> classify(std::vector<AudioClassificationRequest> requests,
                                      Progress progress) override;

    int maxConcurrency() const { return maxConcurrency_; }

    // The verdict of a read span: silence, "others (not found)" without usable rows, else the rules'
    // verdict with its confidence through `calibration` and all four stem masses, rounded to 4
    // decimals; a mapped verdict's stem mass takes its mapped confidence where that is the greater.
    // Rows of a group model (`groupsOnly`) give the stem's word as the label and no subcategory.
    static KelvrinLightOutput output(const KelvrinAudioWindows::Summary& summary,
                                     const std::vector<KelvrinRules::Logits>& windowLogits,
                                     bool groupsOnly = false,
                                     const KelvrinVerdictCalibration& calibration = {});

private:
    // The span's verdict from the models; its failure said in the log but for the absent models' and
    // a cancellation.
    asio::awaitable<KelvrinLightOutput> verdict(const AudioClassificationRequest& request);
    asio::awaitable<Results> batchOnStrand(std::vector<AudioClassificationRequest> requests,
                                           Progress progress);
    asio::awaitable<KelvrinLightOutput> output(const AudioClassificationRequest& request);
    // The verdict of a read span with its rows, said in the log as a clip's own run says it.
    KelvrinLightOutput output(const std::filesystem::path& file, const KelvrinAudioWindows::Summary& summary,
                              const std::vector<KelvrinRules::Logits>& rows, std::int64_t dropped) const;

    struct Tally {
        Results& results;
        std::int64_t done = 0;
        std::int64_t total = 0;
        const Progress& progress;
        // The clip counted done, its verdict (when it has one) kept.
        void answered(const EntityID<Clip>& clip, std::optional<MLClassification> classification);
    };
    class FileSpans;
    struct ReadSpan {
        FileSpans* file;
        std::size_t span;
        KelvrinShortSpans::Read read;
    };
    // Classifies the short spans of the batch in shared windows, read file by file and packed across
    // files; gives the requests left to their own windows: long spans, spans already kept, and every
    // span of a file or a run that failed (their own runs say why).
    asio::awaitable<std::vector<AudioClassificationRequest>>
    shareWindows(const std::vector<AudioClassificationRequest>& requests, Tally& tally);
    // Where reading goes on: a file and a span of it.
    struct ReadCursor {
        std::size_t file = 0;
        std::size_t span = 0;
    };
    // Reads spans from `at` on, file after file, until a batch of windows' samples is held; a file that
    // does not open is passed over. Blocking.
    static std::vector<ReadSpan> readSpans(std::vector<FileSpans>& files, ReadCursor& at,
                                           const KelvrinShortSpans::Rule& rule);
    // Never fails: after a failure of the models `modelsFailed` is set.
    asio::awaitable<void> classifyShared(std::vector<ReadSpan> reads, Tally& tally, bool& modelsFailed);
    asio::awaitable<void> classifyRead(std::vector<ReadSpan> reads, Tally& tally);
    // Whether `failure` is the absent model folder, the expected state without a model: said once, as a
    // notice, for the classifier's whole life.
    bool isModelAbsence(const std::exception_ptr& failure);

    KelvrinVerdicts verdicts_;
    int maxConcurrency_;
    std::shared_ptr<KelvrinInference> inference_;
    WindowStream stream_;
    bool sharesWindows_;
    std::atomic<bool> modelAbsenceNoticed_{false};
};

} // namespace kadro
