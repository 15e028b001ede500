#pragma once
// Test-only: the panel's road over the stand-in as far as the job: the stand-in's session opened as
// `reel`, the daemon program started over it, and the AAF trusted, read and classified (requests 1 to 3).
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadClassification.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"

#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace kadro::testing {

struct ClassifiedRoad {
    ClassifiedRoad(DaemonProgram& daemon, const ProToolsSessionIdentity& reel,
                   const std::filesystem::path& aaf, const ImportSettings& settings,
                   std::chrono::milliseconds readTimeout)
        : road(daemon, reel), client(daemon.start(readTimeout)) {
        if (client) result = trustReadAndClassify(*client, aaf, settings);
    }

    RoadStandIn road;
    std::unique_ptr<quillon::testing::PanelTestClient> client; // none when the daemon did not start
    ClassificationResult result;
};

} // namespace kadro::testing
