#pragma once
// Test-only: the panel's road as far as the job, over a daemon program's connection: trust, read the AAF,
// classify its project (requests 1 to 3).
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "Morvane/Models/AAFSessionPayload.h"
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kadro::testing {

inline ClassificationResult trustReadAndClassify(quillon::testing::PanelTestClient& client,
                                                 const std::filesystem::path& aaf, const ImportSettings& settings) {
    client.handshake();
    client.command(KadroCommand::trust, 1, false);
    EXPECT_TRUE(client.answer(1).value<PanelTrust>().trusted);
    client.command(KadroCommand::readSession, 2, PanelPath{aaf.string(), true});
    const auto payload = client.answer(2).value<morvane::AAFSessionPayload>();
    client.command(KadroCommand::classify, 3, PanelClassification{roadProject(payload), settings, Uuid::random()});
    return client.answer(3).value<ClassificationResult>();
}

} // namespace kadro::testing
