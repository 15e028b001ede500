#pragma once
// Test-only: how a job through the daemon program opens, as the panel opens it: start the daemon, shake
// hands, trust the panel (request 1) and read the AAF into the project the panel builds (request 2).
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"

#include <filesystem>
#include <memory>

namespace kadro::testing {

struct RoadOpening {
    // None when the daemon did not start or did not trust the panel.
    std::unique_ptr<quillon::testing::PanelTestClient> client;
    Project project;

    static RoadOpening open(DaemonProgram& daemon, const std::filesystem::path& aaf) {
        RoadOpening out;
        auto client = daemon.start(120s);
        if (!client) return out;
        client->handshake();
        client->command(KadroCommand::trust, 1, false);
        if (!client->answer(1).value<PanelTrust>().trusted) return out;
        client->command(KadroCommand::readSession, 2, PanelPath{aaf.string(), true});
        out.project = roadProject(client->answer(2).value<morvane::AAFSessionPayload>());
        out.client = std::move(client);
        return out;
    }
};

} // namespace kadro::testing
