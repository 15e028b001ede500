// Both clients against hosts of three generations, each printing its replies two ways: every field
// written under its field name, or as protobuf's printers do (JSON names, defaults and empty lists left
// out). The replies are written out here by hand; the stand-in only carries them.
// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Client/GRPCPTSLExtensionClient.h"
#include "NorviProToolsKit/Client/GRPCPTSLWire.h"

#include "StandIns/ProTools/StandInTesting/SessionReportRequest.h"
#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

#include <gtest/gtest.h>

using namespace norvi::protools;
using namespace norvi::protools::testing;
using kadro::Json;

namespace {

struct Generation {
    const char* name;
    std::optional<standin::ServiceVersion> version; // none: a 2024 host, whose headers carry none
    bool older() const { return !version; }
};

const Generation generations[] = {
    {"2024.10", std::nullopt},
    {"2025.6", standin::ServiceVersion{2025, 6, 0}},
    {"2025.10", standin::ServiceVersion{2025, 10, 0}},
};

enum class Printing { everyField, printer };
constexpr Printing printings[] = {Printing::everyField, Printing::printer};

const char* nameOf(Printing p) {
    return p == Printing::everyField ? "every field" : "printer";
}

class WireForms : public TypedClientFixture {
protected:
    // The stand-in as a host of `generation`; a 2024.10 host answers GetPTSLVersion with its protocol
    // number only, once for each client that asks.
    void hostOf(const Generation& generation, int versionProbes = 1) {
        standin::HostProfile profile;
        profile.serviceVersion = generation.version;
        standIn.host().setProfile(profile);
        for (int i = 0; generation.older() && i < versionProbes; ++i)
            scriptBody(PTSLCommand::getPTSLVersion, R"({"version": 5})");
    }

    // Runs `check` against a host of each generation, printing its replies each way.
    template <class Check> void eachHostAndPrinting(Check check) {
        for (const auto& generation : generations)
            for (const auto printing : printings) {
                SCOPED_TRACE(std::string(generation.name) + ", " + nameOf(printing));
                hostOf(generation);
                check(generation, printing);
            }
    }

    std::unique_ptr<GRPCPTSLExtensionClient> extensionClient() {
        return std::make_unique<GRPCPTSLExtensionClient>(
            std::make_unique<GRPCPTSLWire>("127.0.0.1", standIn.port()));
    }

    std::shared_ptr<GRPCPTSLClient> typedClient() {
        auto client = makeClient();
        run(client->connect("Co", "App"));
        return client;
    }

    // A completed reply with this body to the next request of the command.
    void answer(ptsl::CommandId command, std::string body) {
        standin::ScriptedReply reply;
        reply.body = std::move(body);
        script(command, reply);
    }
    void answer(PTSLCommand command, std::string body) { answer(wireId(command), std::move(body)); }

    void scriptFailure(PTSLCommand command, std::string errorJSON) {
        standin::ScriptedReply reply;
        reply.status = 4;
        reply.errorJSON = std::move(errorJSON);
        script(wireId(command), reply);
    }
};

// One clip at the session start, written with every field, and as a printer leaves out its position of 0
// and the empty and zero fields.
const std::string clipsWritten =
    R"({"clips": [{"file_id": "F1", "clip_id": "c1", "clip_full_name": "Dia 1-01",
    "clip_root_name": "Dia 1", "start_point": {"position": "0", "time_type": "BTType_Samples"},
    "end_point": {"position": "48000", "time_type": "BTType_Samples"},
    "sync_point": {"position": "0", "time_type": "BTType_Samples"}, "group_name": "",
    "src_start_point": {"position": "96000", "time_type": "BTType_Samples"},
    "src_end_point": {"position": "144000", "time_type": "BTType_Samples"},
    "transpose_semitones": 0, "transpose_cents": 0}],
    "pagination_response": {"total": 1, "limit": 0, "offset": 0}})";
const std::string clipsPrinted = R"({"clips": [{"fileId": "F1", "clipId": "c1", "clipFullName": "Dia 1-01",
    "clipRootName": "Dia 1", "startPoint": {"timeType": "BTType_Samples"},
    "endPoint": {"position": "48000", "timeType": "BTType_Samples"},
    "syncPoint": {"timeType": "BTType_Samples"},
    "srcStartPoint": {"position": "96000", "timeType": "BTType_Samples"},
    "srcEndPoint": {"position": "144000", "timeType": "BTType_Samples"}}],
    "paginationResponse": {"total": 1}})";

std::string pick(Printing p, std::string everyField, std::string printer) {
    return p == Printing::everyField ? everyField : printer;
}

// An error text of one error, printed `p`'s way.
std::string printedError(Printing p, const std::string& type, const std::string& message) {
    return pick(p,
                R"({"errors": [{"command_error_type": ")" + type + R"(", "command_error_message": ")" +
                    message + R"(", "is_warning": false}]})",
                R"({"errors": [{"commandErrorType": ")" + type + R"(", "commandErrorMessage": ")" + message +
                    R"("}]})");
}

} // namespace

TEST_F(WireForms, ExtensionClientSendsEachGenerationItsNames) {
    const Json generalProperties = {{"zoom_settings", true},           {"pre_post_roll_times", true},
                                    {"track_visibility", false},       {"track_heights", true},
                                    {"group_enables", false},          {"window_configuration", true},
                                    {"window_configuration_index", 1}, {"venue_snapshot_index", 0}};
    for (const auto& generation : generations) {
        SCOPED_TRACE(generation.name);
        hostOf(generation);
        openSession();
        const auto probesBefore = requestsOf(ptsl::CId_GetPTSLVersion).size();
        auto client = extensionClient();
        run(client->connect());
        EXPECT_EQ(requestsOf(ptsl::CId_GetPTSLVersion).size() - probesBefore, generation.older() ? 1u : 0u);

        answer(PTSLCommand::exportSessionInfoAsText, R"({"session_info": "report"})");
        run(client->sessionReport());
        EXPECT_EQ(sent(PTSLCommand::exportSessionInfoAsText).back(),
                  standin::testing::SessionReportRequest::body(!generation.older()));

        answer(PTSLCommand::setTimelineSelection, "");
        run(client->setTimelineSelection(48000, 96000));
        Json selection = {{"play_start_marker_time", "48000"},
                          {"in_time", "48000"},
                          {"out_time", "96000"},
                          {"pre_roll_start_time", "48000"},
                          {"post_roll_stop_time", "96000"},
                          {"pre_roll_enabled", "TB_False"},
                          {"post_roll_enabled", "TB_False"}};
        if (!generation.older()) selection["location_type"] = "TLType_Samples";
        EXPECT_EQ(sent(PTSLCommand::setTimelineSelection).back(), selection);

        answer(ptsl::CId_CreateMemoryLocation, "{}");
        run(client->createMarker("Scene 1", "01:00:00:00", "note", 3));
        const Json marker = {{"name", "Scene 1"},
                             {"start_time", "01:00:00:00"},
                             {"time_properties", generation.older() ? "TP_Marker" : "TProperties_Marker"},
                             {"general_properties", generalProperties},
                             {"comments", "note"},
                             {"color_index", 3},
                             {"location", generation.older() ? "MLC_MainRuler" : "MarkerLocation_MainRuler"},
                             {"track_name", ""}};
        EXPECT_EQ(Json::parse(requestsOf(ptsl::CId_CreateMemoryLocation).back().body), marker);

        if (generation.older()) {
            // Commands a 2024 host does not know are not sent to it.
            EXPECT_EQ(extensionFailure(client->clipList()),
                      PTSLExtensionError::commandFailed(
                          "cidGetClipList", "the host's scripting service predates PTSL 2025.6.0, which this "
                                            "command needs"));
            EXPECT_EQ(extensionFailure(client->spotClip("c1", "Dia", 48000, std::nullopt)).command(),
                      "cidSpotClipsByID");
            EXPECT_TRUE(requestsOf(ptsl::CId_GetClipList).empty());
            EXPECT_TRUE(requestsOf(ptsl::CId_SpotClipsByID).empty());
        } else {
            answer(PTSLCommand::getClipList, "{}");
            EXPECT_TRUE(run(client->clipList()).empty());
            answer(ptsl::CId_SpotClipsByID, "");
            run(client->spotClip("c1", "Dia", 48000, std::nullopt));
            EXPECT_EQ(Json::parse(requestsOf(ptsl::CId_SpotClipsByID).back().body),
                      Json::parse(R"({"src_clips": ["c1"], "dst_track_name": "Dia", "dst_location_data":
                          {"location_type": "SLType_Start",
                           "location": {"time_type": "TLType_Samples", "location": "48000"}}})"));
        }
    }
}

TEST_F(WireForms, ExtensionClientReadsEitherPrinting) {
    eachHostAndPrinting([&](const Generation& generation, Printing printing) {
        auto client = extensionClient();
        answer(PTSLCommand::registerConnection,
               pick(printing, R"({"session_id": "s-1"})", R"({"sessionId": "s-1"})"));
        run(client->connect());
        EXPECT_EQ(client->sessionID(), "s-1");

        // A false flag is left out by printers.
        answer(ptsl::CId_HostReadyCheck, pick(printing, R"({"is_host_ready": false})", "{}"));
        EXPECT_FALSE(run(client->isHostReady()));
        answer(ptsl::CId_HostReadyCheck,
               pick(printing, R"({"is_host_ready": true})", R"({"isHostReady": true})"));
        EXPECT_TRUE(run(client->isHostReady()));

        // 23.976 is a 2024 host's zero, which its printer leaves out.
        const std::string rates = R"(["STCR_Fps23976", "STCR_Fps25"])";
        const std::string printed =
            generation.older()
                ? R"({"possibleSettings": )" + rates + "}"
                : R"({"currentSetting": "STCR_Fps23976", "possibleSettings": )" + rates + "}";
        answer(ptsl::CId_GetSessionTimeCodeRate,
               pick(printing,
                    R"({"current_setting": "STCR_Fps23976", "possible_settings": )" + rates + "}",
                    printed));
        EXPECT_EQ(run(client->sessionTimecodeRate()), "STCR_Fps23976");

        if (generation.older()) return;
        answer(PTSLCommand::getClipList, pick(printing, clipsWritten, clipsPrinted));
        EXPECT_EQ(run(client->clipList()),
                  (std::vector<PTSLClipListEntry>{{"c1", "Dia 1-01", 0, 48000, 96000, 144000}}));
    });
}

TEST_F(WireForms, TypedClientReadsEitherPrinting) {
    eachHostAndPrinting([&](const Generation& generation, Printing printing) {
        auto client = typedClient();
        const bool older = generation.older();

        // Two tracks; the attribute states are enums, whose 2024 zero "None" printers leave out.
        const std::string states =
            older ? R"("is_inactive": "None", "is_hidden": "None", "is_selected": "None",
                           "is_input_monitoring_on": "None")"
                  : R"("is_inactive": "None", "is_hidden": "None", "is_selected": "None",
                           "is_input_monitoring_on": "None", "has_edit_selection": "None")";
        const std::string printedStates =
            older ? "" : R"("isInactive": "None", "isHidden": "None", "isSelected": "None",
                                "isInputMonitoringOn": "None", "hasEditSelection": "None", )";
        const std::string audio = older ? "TT_Audio" : "AudioTrack";
        const std::string folders = older ? "" : R"(, "parent_folder_name": "", "parent_folder_id": "")";
        auto written = [&](const std::string& name, const std::string& format, bool soloed) {
            return R"({"name": ")" + name + R"(", "type": ")" + audio + R"(", "id": "id-)" + name +
                   R"(", "index": 1, "color": "#ff0000", "track_attributes": {)" + states +
                   R"(, "contains_clips": true, "contains_automation": false, "is_soloed": )" +
                   (soloed ? "true" : "false") +
                   R"(, "is_record_enabled": false, "is_smart_dsp_on": false, "is_locked": false,
                          "is_muted": false, "is_frozen": false, "is_open": false, "is_online": true,
                          "is_record_enabled_safe": false, "is_smart_dsp_on_safe": false,
                          "is_soloed_safe": false}, "id_compressed": "", "format": ")" +
                   format + R"(", "timebase": "TTB_Samples")" + folders + "}";
        };
        auto printed = [&](const std::string& name, const std::string& format, bool soloed) {
            return R"({"name": ")" + name + R"(", "type": ")" + audio + R"(", "id": "id-)" + name +
                   R"(", "index": 1, "color": "#ff0000", "trackAttributes": {)" + printedStates +
                   R"("containsClips": true, )" + (soloed ? R"("isSoloed": true, )" : "") +
                   R"("isOnline": true}, "format": ")" + format + R"(", "timebase": "TTB_Samples"})";
        };
        answer(PTSLCommand::getTrackList,
               pick(printing,
                    R"({"stats": {"total": 2, "limit": 0, "offset": 0}, "track_list": [)" +
                        written("Dia 1", "TF_Mono", true) + ", " + written("Mx", "TF_Stereo", false) +
                        R"(], "pagination_response": {"total": 2, "limit": 0, "offset": 0}})",
                    R"({"stats": {"total": 2}, "trackList": [)" + printed("Dia 1", "TF_Mono", true) +
                        ", " + printed("Mx", "TF_Stereo", false) +
                        R"(], "paginationResponse": {"total": 2}})"));
        const auto tracks = run(client->getTrackList());
        ASSERT_EQ(tracks.size(), 2u);
        EXPECT_EQ(tracks[0].name, "Dia 1");
        EXPECT_EQ(tracks[0].type, TrackType::audio);
        EXPECT_EQ(tracks[0].format, TrackFormat::mono);
        EXPECT_EQ(tracks[1].channels, 2);
        EXPECT_TRUE(tracks[1].isOnline);
        EXPECT_EQ(tracks[1].color, 0xFFFF0000u);

        // A session without tracks: the list empty, or left out.
        answer(PTSLCommand::getTrackList,
               pick(printing,
                    R"({"stats": {"total": 0, "limit": 0, "offset": 0}, "track_list": [],
                            "pagination_response": {"total": 0, "limit": 0, "offset": 0}})",
                    R"({"stats": {}, "paginationResponse": {}})"));
        EXPECT_TRUE(run(client->trackIsolationStates()).empty());

        // A marker, whose time property is a 2024 host's zero, and a selection.
        const std::string props = R"("general_properties": {"zoom_settings": false,
                "pre_post_roll_times": false, "track_visibility": false, "track_heights": false,
                "group_enables": false, "window_configuration": false, "window_configuration_index": 0,
                "window_configuration_name": "", "venue_snapshot_index": 0, "venue_snapshot_name": ""})";
        auto location = [&](int number, const char* property) {
            return R"({"number": )" + std::to_string(number) +
                   R"(, "name": "Scene", "start_time": "01:00:00:00",
                    "end_time": "", "time_properties": ")" +
                   property + R"(", )" + props +
                   R"(, "comments": "", "location": "MLC_MainRuler", "track_name": "", "color_index": 0})";
        };
        const std::string printedMarker =
            older
                ? R"({"number": 1, "name": "Scene", "startTime": "01:00:00:00", "generalProperties": {},
                            "location": "MLC_MainRuler"})"
                : R"({"number": 1, "name": "Scene", "startTime": "01:00:00:00", "timeProperties": "TP_Marker",
                            "generalProperties": {}, "location": "MLC_MainRuler"})";
        answer(PTSLCommand::getMemoryLocations,
               pick(printing,
                    R"({"memory_locations": [)" + location(1, "TP_Marker") + ", " +
                        location(2, "TP_Selection") +
                        R"(], "stats": {"total": 2, "limit": 0, "offset": 0},
                            "pagination_response": {"total": 2, "limit": 0, "offset": 0}})",
                    R"({"memoryLocations": [)" + printedMarker +
                        R"(, {"number": 2, "name": "Scene", "startTime": "01:00:00:00",
                            "timeProperties": "TP_Selection", "location": "MLC_MainRuler"}],
                            "stats": {"total": 2}, "paginationResponse": {"total": 2}})"));
        const auto locations = run(client->getMemoryLocations());
        ASSERT_EQ(locations.size(), 2u);
        EXPECT_TRUE(locations[0].isMarker);
        EXPECT_EQ(locations[0].startTime, "01:00:00:00");
        EXPECT_FALSE(locations[1].isMarker);

        // Playing is a 2024 host's zero too.
        const std::string playing = R"(["TS_TransportPlaying", "TS_TransportStopped"])";
        answer(PTSLCommand::getTransportState,
               pick(printing,
                    R"({"current_setting": "TS_TransportPlaying", "possible_settings": )" + playing + "}",
                    older ? R"({"possibleSettings": )" + playing + "}"
                          : R"({"currentSetting": "TS_TransportPlaying", "possibleSettings": )" +
                                playing + "}"));
        EXPECT_EQ(run(client->transportState()).kind(), PTSLTransportState::Kind::playing);

        answer(PTSLCommand::getSessionName,
               pick(printing, R"({"session_name": "Reel 1"})", R"({"sessionName": "Reel 1"})"));
        answer(PTSLCommand::getSessionPath,
               pick(printing,
                    R"({"session_path": {"path": "/S/Reel 1.ptx", "info": {"is_online": true}}})",
                    R"({"sessionPath": {"path": "/S/Reel 1.ptx", "info": {"isOnline": true}}})"));
        answer(PTSLCommand::getSessionSampleRate,
               pick(printing, R"({"sample_rate": "SR_48000"})", R"({"sampleRate": "SR_48000"})"));
        answer(PTSLCommand::getSessionBitDepth,
               pick(printing, R"({"current_setting": "Bit24", "possible_settings": ["Bit16", "Bit24"]})",
                    R"({"currentSetting": "Bit24", "possibleSettings": ["Bit16", "Bit24"]})"));
        const auto info = run(client->sessionInfo());
        EXPECT_EQ(
            std::tuple(info.name, info.path, info.sampleRate, info.bitDepth),
            std::tuple(std::string("Reel 1"), std::optional<std::string>("/S/Reel 1.ptx"), 48000, 24));

        // No open session, told by the error's type.
        scriptFailure(PTSLCommand::getSessionName,
                      printedError(printing, "PT_NoOpenedSession", "No open session"));
        EXPECT_EQ(failure(client->sessionName()).kind(), PTSLError::Kind::noOpenSession);

        if (older) return;
        // A connection id the host cannot read: registered again and sent once more.
        scriptFailure(PTSLCommand::getSessionName,
                      printedError(printing, "SDK_SessionIdParseError", "Bad id"));
        answer(PTSLCommand::getSessionName,
               pick(printing, R"({"session_name": "Reel 1"})", R"({"sessionName": "Reel 1"})"));
        const auto registrations = requestsOf(ptsl::CId_RegisterConnection).size();
        EXPECT_EQ(run(client->sessionName()), "Reel 1");
        EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), registrations + 1);

        answer(PTSLCommand::getClipList, pick(printing, clipsWritten, clipsPrinted));
        EXPECT_EQ(run(client->clipList(48000)),
                  (std::vector<PTSLClip>{{"F1", "Dia 1-01", 0.0, 2.0, 3.0}}));
    });
}

// A parser takes every alias and the number, read in the host's numbering: most values moved up by
// one in 2025.6.
TEST_F(WireForms, EnumsByAliasOrNumberInTheHostsNumbering) {
    const struct {
        bool older;
        std::string rate;
        std::string expected;
    } rates[] = {
        {true, "2", "STCR_Fps25"},
        {false, "3", "STCR_Fps25"},
        {false, R"("STCRate_Fps25")", "STCR_Fps25"},
        {false, R"("SSTCRate_Fps2997Drop")", "STCR_Fps2997Drop"},
        {true, "0", "STCR_Fps23976"},
        {false, "0", ""},
        {false, "99", "99"},
    };
    for (const auto& c : rates) {
        SCOPED_TRACE(c.rate);
        hostOf(generations[c.older ? 0 : 2]);
        auto client = extensionClient();
        run(client->connect());
        answer(ptsl::CId_GetSessionTimeCodeRate, R"({"currentSetting": )" + c.rate + "}");
        EXPECT_EQ(run(client->sessionTimecodeRate()), c.expected);
    }

    const struct {
        bool older;
        std::string transport;
        PTSLTransportState::Kind expected;
        std::string property;
        bool marker;
    } values[] = {
        {true, "1", PTSLTransportState::Kind::stopped, "0", true},
        {true, "0", PTSLTransportState::Kind::playing, "1", false},
        {false, "2", PTSLTransportState::Kind::stopped, "1", true},
        {false, R"("TState_TransportStopped")", PTSLTransportState::Kind::stopped, R"("TProperties_Marker")",
         true},
        {false, "1", PTSLTransportState::Kind::playing, "0", false},
    };
    for (const auto& c : values) {
        SCOPED_TRACE(c.transport + " " + c.property);
        hostOf(generations[c.older ? 0 : 2]);
        auto client = typedClient();
        answer(PTSLCommand::getTransportState, R"({"current_setting": )" + c.transport + "}");
        EXPECT_EQ(run(client->transportState()).kind(), c.expected);
        answer(PTSLCommand::getMemoryLocations,
               R"({"memory_locations": [{"number": 1, "time_properties": )" + c.property + "}]}");
        EXPECT_EQ(run(client->getMemoryLocations()).at(0).isMarker, c.marker);
    }

    // Bit depths by number; a rate's number is its rate.
    const struct {
        bool older;
        const char* depth;
        std::int64_t bits;
    } depths[] = {
        {true, "2", 24}, {false, "3", 24}, {false, "2", 16}, {true, "3", 32}, {false, R"("BDepth_16")", 16}};
    for (const auto& c : depths) {
        SCOPED_TRACE(c.depth);
        hostOf(generations[c.older ? 0 : 2]);
        auto client = typedClient();
        answer(PTSLCommand::getSessionName, R"({"sessionName": "Reel 1"})");
        answer(PTSLCommand::getSessionPath, R"({"sessionPath": {"path": "/S/Reel 1.ptx"}})");
        answer(PTSLCommand::getSessionSampleRate, R"({"sampleRate": 96000})");
        answer(PTSLCommand::getSessionBitDepth, std::string(R"({"currentSetting": )") + c.depth + "}");
        const auto info = run(client->sessionInfo());
        EXPECT_EQ(info.sampleRate, 96000);
        EXPECT_EQ(info.bitDepth, c.bits);
    }

    // Track types and formats by number, which no generation moved; error types by alias or number.
    hostOf(generations[2]);
    auto client = typedClient();
    answer(PTSLCommand::getTrackList, R"({"trackList": [{"name": "A", "type": 2, "format": 7}]})");
    const auto tracks = run(client->getTrackList());
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].type, TrackType::audio);
    EXPECT_EQ(tracks[0].channels, 6);
    for (const char* type : {R"("CEType_PT_NoOpenedSession")", "106"}) {
        scriptFailure(PTSLCommand::getSessionName,
                      std::string(R"({"errors": [{"commandErrorType": )") + type + "}]}");
        EXPECT_EQ(failure(client->sessionName()).kind(), PTSLError::Kind::noOpenSession) << type;
    }
    // The user's sentence comes from the type, however the host wrote it.
    for (const char* type : {R"("CEType_PT_HostIsBusy")", "138"}) {
        scriptFailure(PTSLCommand::renameTargetClip, std::string(R"({"errors": [{"commandErrorType": )") +
                                                         type + R"(, "commandErrorMessage": "x"}]})");
        EXPECT_EQ(failure(client->renameTargetClip("a", "b", false)).message().rfind("Pro Tools is busy.", 0),
                  0u)
            << type;
    }
    scriptFailure(PTSLCommand::getSessionName, R"({"errors": [{"commandErrorType": 403}]})");
    answer(PTSLCommand::getSessionName, R"({"sessionName": "Reel 1"})");
    EXPECT_EQ(run(client->sessionName()), "Reel 1");
}
