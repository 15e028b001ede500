#pragma once
// Test-only: the stand-in as the daemon program meets it on the organise road: the scripting service
// with a saved session open, Pro Tools running in its user-interface model, served over the socket the
// daemon is pointed at, and a fake analytics host.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/UI/StandInProgramWindows.h"
#include "StandIns/ProTools/UI/UIModel.h"
#include "StandIns/ProTools/UI/UISocketServer.h"
#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"

#include <memory>
#include <optional>

namespace kadro::testing {

struct RoadStandIn {
    // Starts everything and opens an empty session named as `reel` says, at 29.97 drop frame.
    RoadStandIn(DaemonProgram& daemon, const ProToolsSessionIdentity& reel) {
        standIn.start();
        openEmpty(reel);
        model = std::make_shared<standin::UIModel>(workspace, standIn.host(), [] { return Duration{}; });
        const auto proTools = model->launchProTools();
        windows.emplace(model, standIn.host(), proTools.processIdentifier);
        ui = std::make_unique<standin::UISocketServer>(model, true);
        ui->start(daemon.useStandIn(standIn.port(), analytics.host()));
    }

    // Replaces the open session with an empty one at `rate` whose start is `start` samples from time
    // code zero.
    void openEmpty(const ProToolsSessionIdentity& reel,
                   const standin::StandInTimecodeRate& rate = standin::StandInTimecodeRate(30, true, true),
                   std::int64_t start = 0) {
        standIn.host().withSessions([&](standin::SessionStore& store) {
            standin::StandInSession session;
            session.name = reel.name;
            session.path = reel.path;
            session.timecodeRate = rate;
            session.start = start;
            store.open(std::move(session));
        });
    }

    standin::StandInSession session() {
        return standIn.host().withSessions([](standin::SessionStore& store) { return store.require(); });
    }

    standin::ProToolsStandIn standIn;
    std::shared_ptr<standin::StandInWorkspace> workspace = std::make_shared<standin::StandInWorkspace>();
    std::shared_ptr<standin::UIModel> model;
    std::optional<standin::StandInProgramWindows> windows;
    norvi::analytics::testing::FakeAnalyticsService analytics;
    std::unique_ptr<standin::UISocketServer> ui;
};

} // namespace kadro::testing
