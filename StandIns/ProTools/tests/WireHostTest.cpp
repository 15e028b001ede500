// What a host of each generation answers before and around the commands: readiness before
// registration, an unknown connection, headers and the version it reports; and the facts check
// finding the forms the wire does not have.
#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/StandInTesting/WireFacts.h"
#include "StandIns/ProTools/tests/RawConnection.h"

#include <gtest/gtest.h>

using namespace standin;
using nlohmann::json;

namespace {

class WireHost : public ::testing::Test {
protected:
    // Can be called again on a running host: the profile is replaced while the port and open
    // connections stay. The profile is built anew each time, so a style from an earlier call does
    // not linger.
    void play(ServiceVersion version, wire::PrintStyle style = wire::PrintStyle::allFields) {
        HostProfile profile;
        profile.serviceVersion = version;
        profile.printStyle = style;
        standIn.host().setProfile(profile);
        if (!standIn.isRunning()) standIn.start();
    }

    // A raw connection that has not registered.
    tests::RawConnection unregistered() {
        tests::RawConnection c;
        c.stub = ptsl::PTSL::NewStub(grpc::CreateChannel("127.0.0.1:" + std::to_string(standIn.port()),
                                                         grpc::InsecureChannelCredentials()));
        return c;
    }

    ProToolsStandIn standIn;
};

TEST_F(WireHost, AnswersReadinessBeforeRegistrationAndNamesAnUnknownConnectionByGeneration) {
    // type is the error a connection the host does not know gets for an ordinary command.
    struct Case {
        ServiceVersion version;
        const char* type;
    };
    for (const auto& c : {Case{{2024, 10, 0}, "PT_UnknownError"}, Case{{2025, 6, 0}, "SDK_SessionIdParseError"},
                          Case{{2025, 10, 0}, "SDK_SessionIdParseError"}}) {
        play(c.version);
        auto connection = unregistered();
        // Both commands go over the same unregistered connection, which shows that the exemption
        // belongs to the readiness check and not to the connection.
        const auto ready = connection.send(ptsl::CId_HostReadyCheck);
        EXPECT_EQ(ready.header().status(), ptsl::TStatus_Completed) << ready.response_error_json();
        EXPECT_EQ(json::parse(ready.response_body_json())["is_host_ready"], true);
        const auto refused = connection.send(ptsl::CId_GetSessionName);
        EXPECT_EQ(refused.header().status(), ptsl::TStatus_Failed);
        EXPECT_EQ(json::parse(refused.response_error_json())["errors"][0]["command_error_type"], c.type);
    }
}

TEST_F(WireHost, A2024HostHasNoVersionFieldsInItsHeaderOrVersionReply) {
    struct Case {
        ServiceVersion version;
        wire::PrintStyle style;
        json body;
        // Zero stands for a header without version fields, since protobuf reads an unset number as
        // 0.
        int headerVersion;
    };
    using enum wire::PrintStyle;
    // The 2024 rows answer with one number that is not the year. For 2025.10.0 the printer drops
    // the zero revision, while 2025.6.0 with every field shows it as 0.
    for (const auto& c : std::vector<Case>{
             {{2024, 10, 0}, allFields, {{"version", 5}}, 0},
             {{2024, 6, 1}, printer, {{"version", 4}}, 0},
             {{2025, 6, 0}, allFields, {{"version", 2025}, {"version_minor", 6}, {"version_revision", 0}}, 2025},
             {{2025, 10, 0}, printer, {{"version", 2025}, {"versionMinor", 10}}, 2025},
         }) {
        play(c.version, c.style);
        tests::RawConnection connection(standIn.port());
        const auto reply = connection.send(ptsl::CId_GetPTSLVersion);
        EXPECT_EQ(json::parse(reply.response_body_json()), c.body) << reply.response_body_json();
        EXPECT_EQ(reply.header().version(), c.headerVersion);
        // For 2024.10 the minor must read 0 although the played version has minor 10; from 2025 on
        // it must match the version.
        EXPECT_EQ(reply.header().version_minor(), c.headerVersion ? c.version.minor : 0);
    }
}

TEST_F(WireHost, ACommandOfAnotherGenerationOrWithABodyItTakesNoneIsRefused) {
    play({2025, 10, 0});
    tests::RawConnection connection(standIn.port());
    // Cut takes no body, so any key in it is unknown; the refusal then names no message and says
    // "a command without a body".
    const auto cut = connection.send(ptsl::CId_Cut, {{"track_name", "Dia"}});
    const auto refused = json::parse(cut.response_error_json())["errors"][0];
    EXPECT_EQ(refused["command_error_type"], "PT_InvalidParameter");
    EXPECT_EQ(refused["command_error_message"], "\"track_name\" is not a field of a command without a body for this version");
    // The connection opened under 2025.10 stays in use, so the next answer depends on the profile
    // now being played.
    play({2025, 6, 0});
    const auto palette = connection.send(ptsl::CId_GetColorPalette, {{"color_palette_target", "CPTarget_Tracks"}});
    EXPECT_EQ(json::parse(palette.response_error_json())["errors"][0]["command_error_type"], "PT_UnsupportedCommand");
}

TEST_F(WireHost, ARefusalOfATypeTheGenerationLacksGoesAsAnUnknownError) {
    play({2024, 10, 0});
    tests::RawConnection connection(standIn.port());
    // The first two types do not exist in 2024.10 and have to be replaced. The third does exist
    // and shows that a known type passes through unchanged.
    for (const char* type : {"PT_InvalidTrack", "PT_HostIsBusy", "PT_NoTrackFound"}) {
        StagedFault fault;
        fault.type = type;
        // Staged for the command sent on the next line, once per type.
        standIn.host().stage(ptsl::CId_GetSessionName, fault);
        const auto entry = json::parse(connection.send(ptsl::CId_GetSessionName).response_error_json())["errors"][0];
        EXPECT_EQ(entry["command_error_type"], std::string(type) == "PT_NoTrackFound" ? type : "PT_UnknownError");
        // The fault sets no text of its own, and the message stays the same whether or not the
        // type was replaced.
        EXPECT_EQ(entry["command_error_message"], "The command failed");
    }
}

// The forms the stand-in once sent and the extension client still sends to older hosts: none of them
// parses into the facts' tables.
TEST(WireFactsCheck, FindsTheFormsNoGenerationHas) {
    STANDIN_REQUIRE_WIRE_FACTS(facts);
    struct Case {
        const char* message;
        // The generation as an index from oldest to newest: 0 is 24.10, 1 is 2025.6 and 2 is
        // 2025.10.
        int g;
        const char* text;
        const char* finds;
    };
    // Rows cover wrong field names, values from another enum, wrong JSON types and spellings from
    // a later generation. Some forms are valid elsewhere: TProperties_Marker fails here because
    // the row asks for 24.10.
    for (const auto& c : std::vector<Case>{
             {"GetClipList.response", 2, R"({"clip_list":[]})", "clip_list: no such field"},
             {"GetClipList.response", 2, R"({"clips":[{"track_name":"A"}]})", "clips[].track_name: no such field"},
             {"GetClipList.response", 1, R"({"clips":[{"start_point":{"position":"1","time_type":"TLType_Samples"}}]})",
              "a value of BasicTimeType"},
             {"GetTrackList.response", 2, R"({"track_list":[{"track_attributes":{"is_selected":true}}]})",
              "an enum name or number"},
             {"GetTrackList.response", 2, R"({"track_list":{}})", "a list"},
             {"CreateMemoryLocation.request", 0, R"({"time_properties":"TProperties_Marker"})",
              "a value of TimeProperties in 24.10"},
             {"SetTimelineSelection.request", 0, R"({"location_type":"TLType_Samples"})", "no such field in 24.10"},
             {"ResponseError", 2, R"({"errors":[{"command_error_type":"PT_ClipNotFound"}]})",
              "a value of CommandErrorType"},
             {"ResponseError", 0, R"({"errors":[{"command_error_type":"CEType_PT_NoTrackFound"}]})",
              "a value of CommandErrorType in 24.10"},
         }) {
        const auto found = facts.problems(c.text, c.message, c.g);
        // Has to stop the test when nothing was found, because the first problem is read next.
        ASSERT_FALSE(found.empty()) << c.text;
        EXPECT_NE(found[0].find(c.finds), std::string::npos) << c.text << ": " << found[0];
    }
    // The check must not be too strict either: JSON names, a long integer as text and an enum
    // given by number are all valid on the wire.
    EXPECT_TRUE(facts.problems(R"({"clips":[{"clipId":"1","startPoint":{"position":"48000","timeType":1}}]})",
                               "GetClipList.response", 1)
                    .empty());
    // This text would parse, but a printer leaves out a false is_muted. styleProblems reports such
    // a default, naming the field by its field name though the text uses the JSON name.
    const auto style = facts.styleProblems(R"({"trackList":[{"name":"A","trackAttributes":{"isMuted":false}}]})", "GetTrackList.response",
                                           2, true);
    // Exactly one problem, so the name and the JSON key spellings draw no complaint.
    ASSERT_EQ(style.size(), 1u);
    EXPECT_NE(style[0].find("is_muted: printed at its default"), std::string::npos) << style[0];
}

} // namespace
