#pragma once
// Test-only: the composition root over real parts: the Pro Tools stand-in on a loopback port (found
// through KADRO_PTSL_PORT) with its user-interface socket (KADRO_UI_SOCKET_DIR), HOME and the XDG
// folders in the test's folder, and a daemon client that talks to a scripted daemon or to the real one.
#include "Kadro2PanelUI/Shell/AppContainer.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"

#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/UI/UIModel.h"
#include "StandIns/ProTools/UI/UISocketServer.h"
#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kadro::testing {

// A template track named "Dialog".
inline TemplateTrack dialogTrack() {
    TemplateTrack track;
    track.name = "Dialog";
    return track;
}

class AppContainerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        standIn.setCallObserver([this](const standin::ServedCall& call) {
            std::lock_guard lock(callsLock);
            calls.push_back(call);
        });
        standIn.start();
        port.emplace("KADRO_PTSL_PORT", std::to_string(standIn.port()).c_str());
        std::filesystem::create_directories(uiFolder());
        std::filesystem::permissions(uiFolder(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        model = std::make_shared<standin::UIModel>(workspace, standIn.host(), [] { return Duration{}; });
        ui = std::make_unique<standin::UISocketServer>(model, true);
        ui->start(uiFolder());
    }
    void TearDown() override {
        if (container) container->sessionMonitor->stopWatching();
        container.reset();
        if (client) runOnMain(client->close());
        client.reset();
        daemon.reset();
        ui->stop();
        standIn.stop();
    }

    std::filesystem::path uiFolder() const { return folder / "ui"; }
    // A scripted daemon at the client's standard socket.
    void serve(ScriptedPanelRouter::Script script) {
        daemon.emplace(KadroPanelClient::Configuration().paths, std::move(script));
    }
    AppContainer& build() {
        if (!client) client = KadroPanelClient::make();
        container = AppContainer::make(client);
        return *container;
    }
    // The container released (its monitor stopped first), the client kept.
    void release() {
        container->sessionMonitor->stopWatching();
        container.reset();
    }
    std::filesystem::path panelFolder() const { return AppContainer::supportDirectory() / AppContainer::panelFolder; }
    std::vector<standin::ServedCall> servedCalls() {
        std::lock_guard lock(callsLock);
        return calls;
    }
    // Turns the panel's event loop until `done` holds; false after `seconds`.
    template <class Done> static bool runUntil(Done done, int seconds = 10) {
        return kadro::testing::pumpUntil<QCoreApplication>(done, std::chrono::seconds(seconds));
    }

    // Until the settings files queued so far are written.
    static bool settingsWritten() {
        return runUntil([] { return SettingsWriter::shared().pending() == 0; });
    }

    ScratchFolder folder;
    ScopedEnvironment home{"HOME", folder.path().c_str()};
    ScopedEnvironment data{"XDG_DATA_HOME", (folder / "support").c_str()};
    ScopedEnvironment temporary{"TMPDIR", folder.path().c_str()};
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", nullptr};
    ScopedEnvironment socketFolder{"KADRO_UI_SOCKET_DIR", (folder / "ui").c_str()};
    std::optional<ScopedEnvironment> port;
    std::mutex callsLock;
    std::vector<standin::ServedCall> calls;
    standin::ProToolsStandIn standIn;
    std::shared_ptr<standin::StandInWorkspace> workspace = std::make_shared<standin::StandInWorkspace>();
    std::shared_ptr<standin::UIModel> model;
    std::unique_ptr<standin::UISocketServer> ui;
    std::optional<ScriptedPanelDaemon> daemon;
    std::shared_ptr<KadroPanelClient> client;
    std::shared_ptr<AppContainer> container;
};

} // namespace kadro::testing
