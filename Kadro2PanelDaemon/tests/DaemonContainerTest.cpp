// The composition root: nothing reaches Pro Tools before the first command, and a missing knowledge
// base costs one log line after the log file's header while the daemon goes on serving.
#include "Kadro2PanelDaemon/tests/support/RouterFixture.h"

#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelTrust.h"

namespace kadro::testing {
namespace {

class DaemonContainerTest : public RouterFixture {
protected:
    std::string logFile() { return ScratchFolder::contents(folder / "Logs" / "kadro.log"); }
};

TEST_F(DaemonContainerTest, NoScriptingConnectionBeforeTheFirstCommandThatNeedsOne) {
    auto client = connect();
    client->command(KadroCommand::trust, 1, false);
    EXPECT_TRUE(client->answer(1).value<PanelTrust>().trusted);
    EXPECT_TRUE(standIn.host().requests().empty());
    EXPECT_EQ(standIn.host().connectionCount(), 0u);

    client->command(KadroCommand::currentSession, 2, PanelEmpty{});
    EXPECT_EQ(client->answer(2).value<std::optional<ProToolsSessionIdentity>>(),
              (ProToolsSessionIdentity{"Reel 1", sessionPath}));
    EXPECT_FALSE(standIn.host().requests().empty());
}

TEST_F(DaemonContainerTest, AMissingKnowledgeBaseIsOneLineAfterTheHeader) {
    const std::string line = "Name recognition unavailable, cannot load audio_post_kb.json";
    ASSERT_TRUE(eventually([&] { return logFile().find(line) != std::string::npos; })) << logFile();
    const std::string text = logFile();
    EXPECT_EQ(text.find(line), text.rfind(line)) << "one line";
    const auto header = text.find("==== Kadro session start ====");
    ASSERT_NE(header, std::string::npos);
    EXPECT_LT(header, text.find(line)) << text;

    // The daemon serves and classifies without recognised names.
    auto client = connect();
    const PanelClassification request{Project{}, ImportSettings{}, Uuid::random()};
    client->command(KadroCommand::classify, 1, request);
    EXPECT_TRUE(client->answer(1).result.has_value());
}

} // namespace
} // namespace kadro::testing
