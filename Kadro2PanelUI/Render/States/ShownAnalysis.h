#pragma once
// Analyses for the render states: a reader answering from tables, a classifier that reports a progress
// and waits, and an analysis over them driven until a state is reached. Held requests never end until
// the state is drawn.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/Ready.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kadro {

// Requests that never end until the state is drawn: one continuation per waiter.
struct Held {
    std::vector<OneShot<bool>> never;
    asio::awaitable<void> wait();
};

// Answers from tables keyed "session:", "extract:" or "check:" and the file name; a missing key fails,
// a held key waits.
class ShownReader final : public AAFSessionReading {
public:
    std::map<std::string, morvane::AAFSessionPayload> payloads;
    std::map<std::string, morvane::AAFCheckResult> checks;
    std::set<std::string> held;

    asio::awaitable<morvane::AAFSessionPayload> session(std::filesystem::path of) override {
        co_return co_await answer(payloads, "session:" + of.filename().string());
    }
    asio::awaitable<morvane::AAFSessionPayload> extractSession(std::filesystem::path of) override {
        co_return co_await answer(payloads, "extract:" + of.filename().string());
    }
    asio::awaitable<morvane::AAFCheckResult> check(std::filesystem::path file) override {
        co_return co_await answer(checks, "check:" + file.filename().string());
    }

private:
    template <class T> asio::awaitable<T> answer(const std::map<std::string, T>& table, std::string key) {
        if (held.count(key)) co_await held_.wait();
        auto at = table.find(key);
        if (at == table.end()) throw std::runtime_error("unreadable");
        co_return at->second;
    }
    Held held_;
};

// A Pro Tools whose every answer waits until the state is drawn.
class ShownSessionLoader final : public ProToolsSessionLoading {
public:
    asio::awaitable<void> ensureReady(Progress) override { co_await held_.wait(); }
    asio::awaitable<void> open(std::filesystem::path, Progress) override { co_await held_.wait(); }
    asio::awaitable<LoadedProToolsSession> read() override {
        co_await held_.wait();
        co_return LoadedProToolsSession{};
    }

private:
    Held held_;
};

// Reports `progress` and then waits, or answers at once with every audio track marked speech.
class ShownClassifier final : public ProjectClassifying {
public:
    std::optional<ClassificationProgress> holdAt;

    asio::awaitable<ClassificationResult> classify(Project project, ImportSettings, Progress progress) override {
        if (holdAt) {
            progress(*holdAt);
            co_await held_.wait();
        }
        ClassificationResult r;
        r.project = std::move(project);
        for (auto& t : r.project.tracks) t.category = ClipCategory::speech;
        co_return r;
    }

private:
    Held held_;
};

// A payload of `tracks` tracks of one clip each, 48 kHz, starting at 01:00:00:00.
morvane::AAFSessionPayload shownPayload(const std::string& name, int tracks);

// An analysis driven by the shown services until `reached` holds.
struct ShownAnalysis {
    std::shared_ptr<ShownReader> reader = std::make_shared<ShownReader>();
    std::shared_ptr<ShownClassifier> classifier = std::make_shared<ShownClassifier>();
    std::shared_ptr<ProjectManager> manager = std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<SessionAnalysis> analysis;
    std::optional<OpenSessionClock> sessionClock; // the open session's, when one is shown
    // For a Pro Tools session's run: the job another panel runs, none when no job runs.
    std::optional<PanelJobStatus> otherJob;

    void start(AnalysisSource source, const std::function<bool(const SessionAnalysis&)>& reached) {
        SessionAnalysis::Services s;
        s.reader = reader;
        s.classifier = classifier;
        s.projectManager = manager;
        s.settings = [] { return ImportSettings{}; };
        s.clock = clock;
        if (sessionClock) s.openSessionClock = [clock = sessionClock] { return ready(clock); };
        s.sessionLoader = std::make_shared<ShownSessionLoader>();
        s.jobStatus = [job = otherJob] { return ready(job.value_or(PanelJobStatus{})); };
        analysis = std::make_shared<SessionAnalysis>(std::move(source), std::move(s));
        analysis->start();
        for (int i = 0; i < 200 && !reached(*analysis); ++i) pumpEvents(5);
    }
    ~ShownAnalysis() {
        if (analysis) analysis->cancel();
        pumpEvents(5);
    }
};

} // namespace kadro
