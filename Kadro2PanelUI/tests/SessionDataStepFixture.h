#pragma once
// A session-data step over the real project manager: options kept in memory, template-track reads that
// the test ends, speech routed to "DX" (mono pairs merged) and music to "MX".
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Render/States/StepProject.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataViewModel.h"

#include "KadroShared/Core/Async/OneShot.h"

#include <QTest>
#include <gtest/gtest.h>

namespace kadro::testing {

class StepOptionsStore final : public SessionDataManaging {
public:
    const SessionData& sessionData() const override { return data; }
    void update(const SessionData& value) override {
        ++writes;
        data = value;
    }
    SessionData data;
    int writes = 0;
};

class StepTrackReads final : public TemplateTrackListing {
public:
    asio::awaitable<std::vector<TemplateTrack>> readTracks() override {
        auto [promise, future] = OneShot<std::vector<TemplateTrack>>::make();
        promises.push_back(promise);
        co_return co_await future.wait();
    }
    std::vector<OneShot<std::vector<TemplateTrack>>::Promise> promises;
};

struct SessionDataStep {
    using Mode = SessionDataViewModel::Mode;

    SessionDataStep(Mode mode = Mode::importAAF, bool isMultiAAF = false) {
        settings.categorySettings.categoryRows[ClipCategory::speech] = {std::nullopt, std::nullopt, std::nullopt, "DX", true};
        settings.categorySettings.categoryRows[ClipCategory::music] = {std::nullopt, std::nullopt, std::nullopt, "MX", false};
        model = std::make_shared<SessionDataViewModel>(manager, store, reads, [this] { return settings; }, mode, isMultiAAF);
    }

    // Tracks of these names, categories and source AAFs (empty: none).
    void load(const std::vector<StepTrack>& tracks) {
        const auto p = stepProject(tracks);
        manager.load(p, p, std::nullopt);
    }
    // Enters the step and answers its read with `tracks`.
    void enterWith(std::vector<TemplateTrack> tracks) {
        model->enterFromVisualizer(std::nullopt, std::nullopt);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !reads.promises.empty(); }, 5000));
        reads.promises.back().resume(std::move(tracks));
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->canRefresh(); }, 5000));
    }

    ImportSettings settings;
    ProjectManager manager{[this] { return settings.categorySettings; }};
    StepOptionsStore store;
    StepTrackReads reads;
    std::shared_ptr<SessionDataViewModel> model;
};

} // namespace kadro::testing
