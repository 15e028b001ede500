#pragma once
// An audio classifier that runs the light classifier helper once per audio span and reads its verdict
// from standard output (KelvrinLightOutput). The helper is the program "kelvrin-light" in the bundle's
// helpers folder, started as
//     kelvrin-light <file> [--start <frame>] [--end <frame>] [--samples]
// with exactly this environment: PATH=/usr/bin:/bin and LC_ALL=C.UTF-8, plus KELVRIN_LIGHT_NO_DAEMON=1
// when it must not use a resident classifier process. Verdicts are cached per audio span; a batch runs
// at most `maxConcurrency` helpers at a time, chunk by chunk. Bookkeeping runs on the object's strand,
// which each wait on a helper releases.
#include "KadroApp/Classification/AudioClassifying.h"
#include "KadroApp/Classification/Kelvrin/KelvrinLightOutput.h"
#include "KadroApp/Classification/Kelvrin/KelvrinVerdicts.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Config/BundledTools.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kadro {

class KelvrinLightClassifier final : public AudioClassifying {
public:
    static constexpr const char* helperName = "kelvrin-light";

    // A limit below 1 becomes 1. `clock` times the helper runs.
    KelvrinLightClassifier(Executor executor, const BundledTools& bundledTools, Duration timeout,
                           int maxConcurrency, bool disablesDaemon,
                           std::shared_ptr<Clock> clock = ContinuousClock::shared());

    // Throws KelvrinError, or the error of starting the helper.
    asio::awaitable<MLClassification> classify(AudioClassificationRequest request) override;
    // Never fails; holds only the clips that got a verdict. Progress once per chunk.
    asio::awaitable<Results> classify(std::vector<AudioClassificationRequest> requests,
                                      Progress progress) override;

    // The file's path, then "--start" and "--end" with the span's frames where present, then "--samples"
    // when either was.
    static std::vector<std::string> arguments(const AudioClassificationRequest& request);

    const std::filesystem::path& executable() const { return executable_; }
    Duration timeout() const { return timeout_; }
    int maxConcurrency() const { return maxConcurrency_; }
    const std::map<std::string, std::string>& environment() const { return environment_; }

private:
    // The helper's verdict on the span; its failure said in the log.
    asio::awaitable<KelvrinLightOutput> verdict(const AudioClassificationRequest& request);
    asio::awaitable<Results> batchOnStrand(std::vector<AudioClassificationRequest> requests,
                                           Progress progress);

    KelvrinVerdicts verdicts_;
    std::filesystem::path executable_;
    Duration timeout_;
    int maxConcurrency_;
    std::map<std::string, std::string> environment_;
    std::shared_ptr<Clock> clock_;
};

} // namespace kadro
