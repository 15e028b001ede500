// Session operations against the stand-in's sessions.
// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

using namespace norvi::protools;
using namespace norvi::protools::testing;

namespace {
using SessionCommands = TypedClientFixture;
} // namespace

TEST(SessionTokens, NumbersAreReadFromSampleRateAndBitDepthTokens) {
    const std::pair<const char*, std::int64_t> rates[] = {
        {"SR_48000", 48000}, {"SR_176400", 176400},
        {"SR_None", 44100},  {"48000", 48000},
        {"", 44100},         {"SR_", 44100},
        {"__", 44100},       {"SR_4_8", 8},
        {"SR_٤٨٠٠٠", 44100}, {"SR_99999999999999999999", 44100},
    };
    for (const auto& [token, hz] : rates)
        EXPECT_EQ(GRPCPTSLClient::parseSampleRate(token), hz) << token;
    const std::pair<const char*, std::int64_t> depths[] = {
        {"Bit16", 16}, {"Bit24", 24}, {"Bit32Float", 32}, {"Bit_None", 24}, {"", 24},
    };
    for (const auto& [token, bits] : depths)
        EXPECT_EQ(GRPCPTSLClient::parseBitDepth(token), bits) << token;
}

TEST_F(SessionCommands, SessionsAreCreatedClosedOpenedAndDescribed) {
    auto client = clientOf();
    standIn.host().withSessions([](standin::SessionStore& store) {
        standin::StandInSession dialogue;
        dialogue.addTrack({.name = "DX 1"});
        store.templates[{"Post", "Dialogue"}] = dialogue;
    });
    run(client->createSession("Reel 2", "/Sessions/", PTSLSampleRate::sr96000, PTSLBitDepth::bit32Float,
                              PTSLSessionTemplate{"Post", "Dialogue"}));
    const auto created = sent(PTSLCommand::createSession).back();
    EXPECT_EQ(created["create_from_template"], true);
    EXPECT_EQ(created["file_type"], "FT_WAVE");
    EXPECT_EQ(created["input_output_settings"], "IO_Last");
    EXPECT_EQ(session().tracks.size(), 1u);

    const auto info = run(client->sessionInfo());
    EXPECT_EQ(info, (SessionInfo{"Reel 2", "/Sessions/Reel 2/Reel 2.ptx", 96000, 32}));
    EXPECT_EQ(run(client->sessionName()), "Reel 2");

    run(client->closeSession(true));
    EXPECT_EQ(failure(client->sessionName()).kind(), PTSLError::Kind::noOpenSession);
    run(client->openSession("/Sessions/Reel 2/Reel 2.ptx"));
    EXPECT_EQ(sent(PTSLCommand::openSession).back(),
              kadro::Json({{"session_path", "/Sessions/Reel 2/Reel 2.ptx"},
                           {"behavior_options", kadro::Json::object()}}));
    EXPECT_EQ(run(client->sessionName()), "Reel 2");

    // No template: both template names are still sent, empty.
    run(client->createSession("Reel 3", "/Sessions", PTSLSampleRate::sr48000, PTSLBitDepth::bit24,
                              std::nullopt));
    const auto plain = sent(PTSLCommand::createSession).back();
    EXPECT_EQ(plain["create_from_template"], false);
    EXPECT_EQ(plain["template_group"], "");
    EXPECT_EQ(plain["template_name"], "");

    const auto refusals = {
        failure(client->openSession("/Sessions/Nowhere.ptx")),
        failure(client->createSession("Reel 3", "/Sessions", PTSLSampleRate::sr48000, PTSLBitDepth::bit24,
                                      std::nullopt)),
        failure(client->createSession("Reel 4", "/Sessions", PTSLSampleRate::none, PTSLBitDepth::bit24,
                                      std::nullopt)),
    };
    for (const auto& error : refusals)
        EXPECT_EQ(error.kind(), PTSLError::Kind::commandFailed) << error.message();
    EXPECT_EQ(run(client->sessionName()), "Reel 3");
}

TEST_F(SessionCommands, CloseKeepsTheRegistration) {
    auto client = clientOf();
    openSession();
    const auto registrations = requestsOf(ptsl::CId_RegisterConnection).size();
    run(client->close());
    EXPECT_EQ(run(client->sessionName()), "Reel 1");
    EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), registrations);
}

TEST_F(SessionCommands, SessionInfoWithoutAPath) {
    auto client = clientOf();
    openSession([](standin::StandInSession& s) { s.sampleRateToken = "SR_44100"; });
    const standin::ScriptedReply refused = standin::ScriptedReply::error("PT_UnknownError", "no path");
    const std::string withoutPath[] = {R"({"session_path": {"path": ""}})", R"({"session_path": "x"})", "{}"};
    script(ptsl::CId_GetSessionPath, refused);
    EXPECT_EQ(run(client->sessionInfo()), (SessionInfo{"Reel 1", std::nullopt, 44100, 24}));
    for (const auto& body : withoutPath) {
        scriptBody(PTSLCommand::getSessionPath, body);
        EXPECT_EQ(run(client->sessionInfo()).path, std::nullopt) << body;
    }

    // A rate by its number, which is the rate.
    scriptBody(PTSLCommand::getSessionSampleRate, R"({"sample_rate": 48000})");
    EXPECT_EQ(run(client->sessionInfo()).sampleRate, 48000);
    scriptBody(PTSLCommand::getSessionName, R"({"session_name": ""})");
    EXPECT_EQ(run(client->sessionName()), "");
    scriptBody(PTSLCommand::getSessionName, "[]");
    EXPECT_EQ(failure(client->sessionName()),
              PTSLError::commandFailed("PTSL GetSessionName response missing 'session_name'"));
    scriptBody(PTSLCommand::getSessionName, "7");
    EXPECT_THROW(run(client->sessionName()), kadro::DecodingError);
}

TEST_F(SessionCommands, FileLocationsAndSessionInfoText) {
    auto client = clientOf();
    openSession([](standin::StandInSession& s) { s.fileLocations = {"/Media/a.wav", "/Media/b b.wav"}; });
    EXPECT_EQ(run(client->sessionFileLocations()),
              (std::vector<std::filesystem::path>{"/Media/a.wav", "/Media/b b.wav"}));
    EXPECT_EQ(sent(PTSLCommand::getFileLocation).back(),
              kadro::Json::parse(R"({"pagination_request": {"limit": 0, "offset": 0}})"));

    const std::pair<std::string, std::vector<std::filesystem::path>> replies[] = {
        {R"({"file_locations": [{"path": ""}, {"path": "/x.wav"}, {"info": {}}]})", {"/x.wav"}},
        {"{}", {}},
        {R"({"file_locations": ["/x.wav"]})", {}},
    };
    for (const auto& [body, paths] : replies) {
        scriptBody(PTSLCommand::getFileLocation, body);
        EXPECT_EQ(run(client->sessionFileLocations()), paths) << body;
    }

    scriptBody(PTSLCommand::exportSessionInfoAsText, R"({"session_info": "SESSION NAME:\tReel 1\n"})");
    EXPECT_EQ(run(client->exportSessionInfoAsText()), "SESSION NAME:\tReel 1\n");
    EXPECT_EQ(sent(PTSLCommand::exportSessionInfoAsText).back()["output_type"], "ESIOType_String");
    scriptBody(PTSLCommand::exportSessionInfoAsText, R"({"text": "x"})");
    EXPECT_EQ(failure(client->exportSessionInfoAsText()),
              PTSLError::commandFailed("PTSL ExportSessionInfoAsText response missing 'session_info'"));
}
