#include "KadroApp/Classification/Kelvrin/KelvrinInference.h"

#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinManifest.h"
#include "KadroApp/Classification/Kelvrin/KelvrinNumbers.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Utils/Log.h"

#include <asio/error.hpp>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <system_error>

namespace kadro {

namespace {

constexpr double frozenDelta = 0.0001;

// The body's first 19 logits of each mel, or a group body's label logits.
std::vector<KelvrinRules::Logits> bodyRows(const std::vector<KelvrinFeatures>& mels, const KelvrinModel& body,
                                           const std::string& logitsName) {
    std::vector<KelvrinRules::Logits> rows;
    for (const auto& result : body.predictions(mels)) {
        const auto out = result.find(logitsName);
        const auto& groups = body.groups();
        if (!groups.empty()) {
            if (out == result.end() || out->second.values.size() < groups.size())
                throw KelvrinError::malformedOutput("the body returned fewer logits than its groups");
            rows.push_back(KelvrinRules::labelLogits(groups, std::span(out->second.values).first(groups.size())));
            continue;
        }
        if (out == result.end() || out->second.values.size() < KelvrinRules::labelCount)
            throw KelvrinError::malformedOutput("the body returned fewer than 19 logits");
        KelvrinRules::Logits row{};
        std::copy_n(out->second.values.begin(), KelvrinRules::labelCount, row.begin());
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// Counts the work running on the strand; once closed, lets no more start. Shared with the work, which
// may be dequeued after the inference has gone.
class KelvrinInference::Running {
public:
    // False once closed.
    bool enter() {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        ++count_;
        return true;
    }
    void leave() {
        std::lock_guard lock(mutex_);
        if (--count_ == 0) ended_.notify_all();
    }
    // Lets no more work start and waits for the work that runs.
    void close() {
        std::unique_lock lock(mutex_);
        closed_ = true;
        ended_.wait(lock, [this] { return count_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    int count_ = 0;
    bool closed_ = false;
};

KelvrinInference::KelvrinInference(std::filesystem::path frontEndURL, std::filesystem::path bodyURL)
    : frontEndURL_(std::move(frontEndURL)), bodyURL_(std::move(bodyURL)),
      strand_(asio::make_strand(WorkerPool::shared())), running_(std::make_shared<Running>()) {}

KelvrinInference::~KelvrinInference() {
    finish();
}

void KelvrinInference::finish() {
    running_->close();
}

template <class F> auto KelvrinInference::onModels(F work) {
    auto guarded = [running = running_, work = std::move(work)]() mutable {
        if (!running->enter())
            throw std::system_error(asio::error::operation_aborted, "the audio models have shut down");
        struct Leave {
            Running& running;
            ~Leave() { running.leave(); }
        } leave{*running};
        return work();
    };
    // runOn, not isolated: a caller may end its context once resumed, and isolated's spawn still
    // touches that context afterwards.
    return runOn(strand_, std::move(guarded));
}

asio::awaitable<void> KelvrinInference::prewarm() {
    auto load = [this] { loadedModels(); };
    auto loading = onModels(std::move(load));
    co_await std::move(loading);
}

asio::awaitable<std::vector<KelvrinRules::Logits>> KelvrinInference::logits(std::vector<Window> windows) {
    auto predict = [this, windows = std::move(windows)] {
        const auto& models = loadedModels();
        return run(windows, models.frontEnd, models.body, models.logitsName);
    };
    auto predicting = onModels(std::move(predict));
    co_return co_await std::move(predicting);
}

std::vector<KelvrinRules::Logits> KelvrinInference::run(const std::vector<Window>& windows,
                                                        const KelvrinModel& frontEnd,
                                                        const KelvrinModel& body,
                                                        const std::string& logitsName) {
    if (windows.empty()) return {};
    std::vector<KelvrinFeatures> waveforms;
    waveforms.reserve(windows.size());
    for (const auto& w : windows)
        waveforms.push_back({{"waveform", KelvrinTensor{{1, w.size()}, w}}});
    auto frontEndResults = frontEnd.predictions(waveforms);
    waveforms.clear();
    std::vector<KelvrinFeatures> mels;
    for (auto& result : frontEndResults) {
        auto mel = result.find("mel");
        if (mel == result.end())
            throw KelvrinError::malformedOutput("the front-end returned no mel");
        mels.push_back({{"mel", std::move(mel->second)}});
    }
    return bodyRows(mels, body, logitsName);
}

asio::awaitable<std::vector<KelvrinRules::Logits>>
KelvrinInference::segmentLogits(std::vector<KelvrinSharedWindows::Window> windows) {
    auto predict = [this, windows = std::move(windows)] {
        const auto& models = loadedModels();
        return runSegments(windows, models.frontEnd, models.body, models.logitsName);
    };
    auto predicting = onModels(std::move(predict));
    co_return co_await std::move(predicting);
}

std::vector<KelvrinRules::Logits>
KelvrinInference::runSegments(const std::vector<KelvrinSharedWindows::Window>& windows,
                              const KelvrinModel& frontEnd, const KelvrinModel& body,
                              const std::string& logitsName) {
    std::vector<KelvrinFeatures> mels;
    for (const auto& w : windows) {
        const KelvrinTensor waveform{{1, w.samples.size()}, w.samples};
        for (auto& mel : frontEnd.segmentPredictions(waveform, w.segments))
            mels.push_back({{"mel", std::move(mel)}});
    }
    return bodyRows(mels, body, logitsName);
}

KelvrinInference::Window KelvrinInference::sineProbe() {
    const float step = 0.08639379f;
    Window w(KelvrinManifest::waveformLength);
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = 0.5f * std::sin(float(i) * step);
    return w;
}

KelvrinInference::Window KelvrinInference::noiseProbe() {
    std::uint32_t state = 0x12345678u;
    Window w(KelvrinManifest::waveformLength);
    for (auto& sample : w) {
        state = state * 1664525u + 1013904223u;
        sample = float(double(state >> 8) * 0x1p-24 - 0.5);
    }
    return w;
}

void KelvrinInference::selfCheck(const Models& models) {
    std::vector<KelvrinRules::Logits> rows;
    try {
        rows = run({sineProbe(), noiseProbe()}, models.frontEnd, models.body, models.logitsName);
    } catch (const std::exception& e) {
        throw KelvrinError::selfCheckFailed(std::string("the probe windows did not run: ") +
                                                      e.what());
    }
    const auto finite = [](const KelvrinRules::Logits& row) {
        return std::all_of(row.begin(), row.end(), [](double v) { return std::isfinite(v); });
    };
    if (rows.size() != 2 || !finite(rows[0]) || !finite(rows[1]))
        throw KelvrinError::selfCheckFailed("the models returned non-finite logits (NaN/Inf)");
    double delta = 0;
    for (std::size_t i = 0; i < KelvrinRules::labelCount; ++i)
        delta = std::max(delta, std::fabs(rows[0][i] - rows[1][i]));
    if (!(delta > frozenDelta))
        throw KelvrinError::selfCheckFailed(
            "a sine and white noise gave the same logits (max delta " + KelvrinNumbers::shortest(delta) +
            "): the models are frozen");
}

const KelvrinInference::Models& KelvrinInference::loadedModels() {
    if (models_) return *models_;
    if (selfCheckFailure_) throw KelvrinError::selfCheckFailed(*selfCheckFailure_);
    auto frontEnd = KelvrinModel::open(frontEndURL_);
    auto body = KelvrinModel::open(bodyURL_);
    if (body.outputNames().empty())
        throw KelvrinError::malformedOutput("the body model has no output");
    auto logitsName = body.outputNames().front();
    Models models{std::move(frontEnd), std::move(body), std::move(logitsName)};
    try {
        selfCheck(models);
    } catch (const KelvrinError& e) {
        if (e.kind() == KelvrinError::Case::selfCheckFailed) selfCheckFailure_ = e.text();
        throw;
    }
    groupsOnly_ = !models.body.groups().empty();
    frameHop_ = models.frontEnd.frameHop();
    calibration_ = std::make_shared<const KelvrinVerdictCalibration>(KelvrinVerdictCalibration::read(bodyURL_));
    Log::audio().info(groupsOnly_ ? "Kelvrin models loaded (body on CPU, predicting groups only)"
                                  : "Kelvrin models loaded (body on CPU)");
    return models_.emplace(std::move(models));
}

} // namespace kadro
