#pragma once
// The live session with the real automator in place of the stand-in's direct gestures: its keys,
// clicks and reads go to the stand-in's window model, whose menus and windows act on the session the
// scripting service serves. Every wait on the one manual clock.
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "KadroApp/Automation/AXPermissions.h"
#include "KadroApp/Automation/AXProToolsUIAutomator.h"
#include "KadroApp/Automation/ProToolsAXEnvironment.h"

#include "StandIns/ProTools/UI/InProcessUIBackends.h"
#include "StandIns/ProTools/UI/StandInEditWindow.h"
#include "StandIns/ProTools/UI/UIModel.h"

namespace kadro::testing {

class LiveSessionAutomatorFixture : public LiveSessionFixture {
protected:
    // A facade over a host of `version` whose gestures go through the automator; Pro Tools in front.
    // The automator waits on `automation` when given, else on the one clock.
    std::shared_ptr<LiveProToolsSession>
    facadeWithAutomator(std::optional<standin::ServiceVersion> version = newest,
                        standin::StandInEditWindow::Scenario scenario = {},
                        std::shared_ptr<Clock> automation = nullptr) {
        standin::HostProfile profile;
        profile.serviceVersion = version;
        standIn.host().setProfile(profile);
        const auto app = model->launchProTools();
        edit = std::make_shared<standin::StandInEditWindow>(
            model, standIn.host(), *model->applicationElementOf(app.processIdentifier));
        edit->setScenario(scenario);
        edit->install();
        const auto waits = automation ? automation : std::shared_ptr<Clock>(clock);
        auto environment = ProToolsAXEnvironment::live(std::make_shared<AXPermissions>(backends),
                                                       {backends, backends, backends, waits});
        auto raw = std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn.port(),
                                                                              clock);
        return LiveProToolsSession::make(
            makeClient(), raw, std::make_shared<AXProToolsUIAutomator>(std::move(environment)), policy);
    }

    std::shared_ptr<standin::StandInWorkspace> workspace = std::make_shared<standin::StandInWorkspace>();
    std::shared_ptr<standin::UIModel> model =
        std::make_shared<standin::UIModel>(workspace, standIn.host(), [this] { return clock->now(); });
    std::shared_ptr<standin::InProcessUIBackends> backends =
        std::make_shared<standin::InProcessUIBackends>(model);
    std::shared_ptr<standin::StandInEditWindow> edit;
};

} // namespace kadro::testing
