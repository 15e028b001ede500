#pragma once
// Owns the two models of the audio classifier: loads them once, proves with a self-check that they
// respond, and runs batches of 10 s windows to 19 logits each. Loading and every prediction run one at a
// time on a strand of the worker pool, so clips queue for the models batch by batch.
#include "KadroApp/Classification/Kelvrin/KelvrinModel.h"
#include "KadroApp/Classification/Kelvrin/KelvrinRules.h"
#include "KadroApp/Classification/Kelvrin/KelvrinSharedWindows.h"
#include "KadroApp/Classification/Kelvrin/KelvrinVerdictCalibration.h"
#include "KadroShared/Core/Async/Executor.h"

#include <asio/awaitable.hpp>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class KelvrinInference {
public:
    using Window = std::vector<float>; // exactly 320000 samples of 32 kHz mono

    // Loads nothing.
    KelvrinInference(std::filesystem::path frontEndURL, std::filesystem::path bodyURL);
    // Finishes (see finish).
    ~KelvrinInference();
    KelvrinInference(const KelvrinInference&) = delete;
    KelvrinInference& operator=(const KelvrinInference&) = delete;

    // Loads and checks the models now. Throws KelvrinError: modelMissing and modelUnloadable
    // (tried again on the next use), selfCheckFailed (for good), malformedOutput.
    asio::awaitable<void> prewarm();

    // Waits for the models' work that is running, a load included; for teardown, as work still queued or
    // handed over later does not run: its callers fail with asio::error::operation_aborted.
    void finish();

    // Whether the loaded body predicts only the stems (dialogue, music, effects, silence) and no finer
    // label; false before the models load.
    bool predictsGroupsOnly() const { return groupsOnly_; }
    // The front end's samples from one frame to the next; 0 before the models load.
    std::size_t frameHop() const { return frameHop_; }

    // The verdict calibration the body's folder ships (KelvrinVerdictCalibration); the identity before
    // the models load and without one.
    std::shared_ptr<const KelvrinVerdictCalibration> verdictCalibration() const { return calibration_; }

    // One row per window, in order; loads the models first when needed. A group model's rows hold
    // KelvrinRules::labelLogits of its group logits.
    asio::awaitable<std::vector<KelvrinRules::Logits>> logits(std::vector<Window> windows);

    // One row per segment of the shared windows, window after window; loads the models first when needed.
    asio::awaitable<std::vector<KelvrinRules::Logits>> segmentLogits(std::vector<KelvrinSharedWindows::Window> windows);

    // The two models on the segments of shared windows, without loading or checking.
    static std::vector<KelvrinRules::Logits> runSegments(const std::vector<KelvrinSharedWindows::Window>& windows,
                                                         const KelvrinModel& frontEnd, const KelvrinModel& body,
                                                         const std::string& logitsName);

    // The two models on a batch, without loading or checking: the first 19 values of the body's
    // `logitsName` output per window. Throws malformedOutput, or the models' own errors.
    static std::vector<KelvrinRules::Logits> run(const std::vector<Window>& windows,
                                                 const KelvrinModel& frontEnd, const KelvrinModel& body,
                                                 const std::string& logitsName);

    // The self-check's probes: a 440 Hz sine at half scale and uniform white noise.
    static Window sineProbe();
    static Window noiseProbe();

private:
    struct Models {
        KelvrinModel frontEnd;
        KelvrinModel body;
        std::string logitsName;
    };

    // Runs `work` on the strand unless the models have finished.
    template <class F> auto onModels(F work);

    // On the strand.
    const Models& loadedModels();
    static void selfCheck(const Models& models);

    std::filesystem::path frontEndURL_;
    std::filesystem::path bodyURL_;
    std::optional<Models> models_;
    std::optional<std::string> selfCheckFailure_;
    std::atomic<bool> groupsOnly_{false};
    std::atomic<std::size_t> frameHop_{0};
    std::atomic<std::shared_ptr<const KelvrinVerdictCalibration>> calibration_{
        std::make_shared<const KelvrinVerdictCalibration>()};
    Strand strand_;
    // The work under way on the strand, so that finish can wait for it.
    class Running;
    std::shared_ptr<Running> running_;
};

} // namespace kadro
