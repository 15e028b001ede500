#include "StandIns/ProTools/StandInTesting/StandInFixture.h"

using norvi::protools::PTSLCommand;
using norvi::protools::PTSLError;

namespace {
using StandInHostTest = norvi::protools::testing::StandInFixture;
} // namespace

TEST_F(StandInHostTest, CommandsAnswerOnlyOnceTheHostHandlesThem) {
    auto client = makeClient();
    run(client->connect("Co", "App"));
    standIn.host().handle(ptsl::CId_GetSessionAudioFormat, nullptr);
    const auto refused = failure(client->perform(PTSLCommand::getSessionAudioFormat, {}, nullptr, true));
    EXPECT_NE(refused.message().find("does not support"), std::string::npos) << refused.message();

    standIn.host().handle(ptsl::CId_GetSessionAudioFormat,
                          [](standin::StandInHost& host, const ptsl::Request& request) {
                              return host.reply(request, 3, R"({"current_setting":"SAFormat_WAVE"})", "");
                          });
    EXPECT_EQ(run(client->perform(PTSLCommand::getSessionAudioFormat, {}, nullptr, true)).bodyJSON,
              R"({"current_setting":"SAFormat_WAVE"})");

    // Handled commands still need a registered connection.
    standIn.restart();
    auto unregistered = makeClient();
    EXPECT_EQ(failure(unregistered->perform(PTSLCommand::getSessionAudioFormat, {}, nullptr, true)).kind(),
              PTSLError::Kind::commandFailed);
    EXPECT_EQ(requests().back().sessionId, "");
}
