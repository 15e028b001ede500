// Every command the product sends, through a host of each generation printing each way: each answers
// as that host does, and every request and reply on the wire parses strictly into the field tables of
// the wire's facts file for its generation.
#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/StandInTesting/WireFacts.h"
#include "StandIns/ProTools/tests/RawConnection.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace standin;
using nlohmann::json;

namespace {

// Kept unscoped and numbered from zero because the values serve as plain indexes, into versions,
// the case names and a command's per-generation flags. They must stay in order of age, since steps
// compare them with their since value.
enum Gen { g2024 = 0, g2025_6 = 1, g2025_10 = 2 };

// Indexed by Gen, so the entries must keep the enum's order.
const ServiceVersion versions[] = {{2024, 10, 0}, {2025, 6, 0}, {2025, 10, 0}};

// A spelling by generation: the older one for 2024.10, the newer for later hosts.
const char* pick(int g, const char* older, const char* newer) {
    // Splits 2024.10 from the later two. A spelling that differed between 2025.6 and 2025.10 would
    // need a choice of its own.
    return g == g2024 ? older : newer;
}

// Turns a field name into its JSON name by dropping each underscore and raising the character
// after it: "track_filter_list" becomes "trackFilterList".
std::string camel(const std::string& key) {
    std::string out;
    bool up = false;
    for (const char c : key) {
        if (c == '_') {
            up = true;
            continue;
        }
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may hold.
        out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        up = false;
    }
    return out;
}

// A body as a client using protobuf's printer sends it: JSON names, defaults left out.
json printerStyle(const json& body) {
    // Ends the recursion: strings, numbers and booleans come back unchanged, so a list of track
    // names keeps its elements.
    if (!body.is_object()) return body;
    auto out = json::object();
    for (const auto& [key, value] : body.items()) {
        // Works on JSON values without the schema, so a zero enum sent by name, such as
        // "SM_Unknown", is still sent. An empty object is kept too, as a nested message that is
        // present but has nothing set. The filter applies to object members, not to list elements.
        if (value == json("") || value == json(false) || value == json(0) || (value.is_array() && value.empty()))
            continue;
        if (value.is_array()) {
            auto list = json::array();
            for (const auto& item : value)
                list.push_back(printerStyle(item));
            out[camel(key)] = list;
        } else {
            // A nested message may lose its whole content and still be sent:
            // {"limit":0,"offset":0} under pagination_request becomes an empty object under
            // paginationRequest.
            out[camel(key)] = printerStyle(value);
        }
    }
    return out;
}

// One command of the table: the body it sends at a generation, and the generations that know it.
struct Step {
    ptsl::CommandId command;
    // Called with the Gen index when the step is sent, so one entry can spell its enums, and add
    // or omit fields, for the host under test.
    std::function<json(int g)> body;
    // Hosts older than this are sent the command as well, and must answer that they do not support
    // it.
    int since = g2024;
};

// For commands that take no body; the generation is ignored and an empty object is sent.
json none(int) {
    return json::object();
}

// The session every run starts from: mono, stereo and folder tracks, clips with ids, a source session
// to import and a session-data import's source file.
void arrange(SessionStore& store) {
    // The names, ids and paths set here are those the steps refer to, so a change here must be
    // matched in the step bodies.
    StandInSession s;
    s.name = "Reel 1";
    s.path = "/Sessions/Reel 1/Reel 1.ptx";
    s.addTrack({.name = "Dia 1"});
    s.addTrack({.name = "Amb", .format = StandInTrack::Format::stereo});
    s.addTrack({.name = "FX", .kind = StandInTrack::Kind::basicFolder});
    // The two "amb" entries share the id "2" and differ in their last value alone, so a command
    // naming that id or that clip name meets both.
    s.clips = {{"dlg", "/m/dlg.wav", "Dia 1", 1000, 0, 1000, "1"},
               {"amb", "/m/amb.wav", "Amb", 0, 0, 4000, "2", 1},
               {"amb", "/m/amb.wav", "Amb", 0, 0, 4000, "2", 2}};
    StandInSession source;
    source.name = "Source";
    source.addTrack({.name = "Incoming"});
    source.clips = {{"in", "/m/in.wav", "Incoming", 0, 0, 500, "9"}};
    // Registered as a file but not opened; the session import step finds it by this exact path.
    store.files["/Sources/Source.ptx"] = source;
    // The session is moved into the store, so further setup of it has to come before this line.
    store.open(std::move(s));
}

// Builds the command sequence for one host. The steps share one session and run in order, so later
// ones rely on what earlier ones left behind: the track "New" is created, renamed to "New 2" and,
// on 2025.10, deleted under that name. Insert or move a step with that state in mind.
std::vector<Step> steps(const std::string& audioFile) {
    // Captures nothing and is itself copied into the bodies that use it. Those bodies run after
    // this function has returned, so a capture by reference would dangle.
    const auto samples = [](int g) { return pick(g, "Samples", "TOOptions_Samples"); };
    return {
        {ptsl::CId_HostReadyCheck, none},
        {ptsl::CId_GetPTSLVersion, none},
        {ptsl::CId_GetSessionName, none},
        {ptsl::CId_GetSessionPath, none},
        {ptsl::CId_GetSessionSampleRate, none},
        {ptsl::CId_GetSessionAudioFormat, none},
        {ptsl::CId_GetSessionBitDepth, none},
        {ptsl::CId_GetSessionTimeCodeRate, none},
        {ptsl::CId_GetTransportState, none},
        {ptsl::CId_GetFileLocation, [](int) { return json{{"page_limit", 10}}; }},
        {ptsl::CId_GetTrackList,
         [](int g) {
             // With defaults left out, the 2024.10 body goes out as
             // {"pageLimit":100,"trackFilterList":[{"filter":"All"}],"isFilterListAdditive":true};
             // is_inverted is false and is dropped.
             return json{{"page_limit", 100},
                         {"track_filter_list", {{{"filter", pick(g, "All", "TLFilter_All")}, {"is_inverted", false}}}},
                         {"is_filter_list_additive", true}};
         }},
        {ptsl::CId_CreateNewTracks,
         [](int g) {
             // The track name given here is the current_name that the rename step looks for.
             return json{{"number_of_tracks", 1},
                         {"track_name", "New"},
                         {"track_format", pick(g, "TF_Mono", "TFormat_Mono")},
                         {"track_type", pick(g, "TT_Audio", "TType_Audio")},
                         {"track_timebase", "TTB_Samples"},
                         {"insertion_point_position", "TIPoint_Last"},
                         {"insertion_point_track_name", ""}};
         }},
        {ptsl::CId_SelectTracksByName,
         [](int g) { return json{{"track_names", {"Dia 1"}}, {"selection_mode", pick(g, "SM_Replace", "SMode_Replace")}}; }},
        {ptsl::CId_SetTimelineSelection,
         [](int g) {
             json body{{"in_time", "1000"},
                       {"out_time", "2000"},
                       {"play_start_marker_time", "1000"},
                       {"pre_roll_enabled", pick(g, "TB_False", "TBool_False")},
                       {"post_roll_enabled", pick(g, "TB_None", "TBool_None")}};
             // 2024.10 has no such field and refuses the whole body over an unknown key, so the
             // field is added for later hosts alone.
             if (g != g2024) body["location_type"] = "TLType_Samples";
             return body;
         }},
        {ptsl::CId_GetTimelineSelection,
         [=](int g) {
             json body{{"time_scale", samples(g)}};
             if (g != g2024) body["location_type"] = "TLType_Samples";
             return body;
         }},
        // Defaults sent explicitly, or left out, say nothing: the host's own choice holds. (2024.10's zero
        // time scale is a real one, bars and beats, which the stand-in does not count.)
        {ptsl::CId_GetTimelineSelection, [](int g) { return g == g2024 ? json{{"time_scale", "TimeCode"}} : json::object(); }},
        {ptsl::CId_SelectTracksByName,
         [](int) { return json{{"track_names", {"Dia 1"}}, {"selection_mode", "SM_Unknown"}}; }},
        {ptsl::CId_SelectAllClipsOnTrack, [](int) { return json{{"track_name", "Dia 1"}}; }},
        {ptsl::CId_GetClipList, [](int) { return json{{"pagination_request", {{"limit", 0}, {"offset", 0}}}}; },
         g2025_6},
        {ptsl::CId_CreateMemoryLocation,
         [](int g) {
             // general_properties is an empty object, not a scalar default, so it is sent in both
             // styles; number, comments, color_index and track_name drop out of the printer's
             // form.
             return json{{"number", 0},
                         {"name", "M1"},
                         {"start_time", "1500"},
                         {"end_time", "1500"},
                         {"time_properties", pick(g, "TP_Marker", "TProperties_Marker")},
                         {"general_properties", json::object()},
                         {"comments", ""},
                         {"color_index", 0},
                         {"location", pick(g, "MLC_MainRuler", "MarkerLocation_MainRuler")},
                         {"track_name", ""}};
         }},
        {ptsl::CId_GetMemoryLocations, [](int) { return json{{"pagination_request", {{"limit", 10}}}}; }},
        {ptsl::CId_RenameTargetTrack,
         [](int) { return json{{"track_id", ""}, {"current_name", "New"}, {"new_name", "New 2"}}; }},
        {ptsl::CId_SetTrackSoloState, [](int) { return json{{"track_names", {"Dia 1"}}, {"enabled", true}}; }},
        {ptsl::CId_SetTrackMuteState, [](int) { return json{{"track_names", {"Dia 1"}}, {"enabled", false}}; }},
        {ptsl::CId_SetTrackOpenState, [](int) { return json{{"track_names", {"FX"}}, {"enabled", false}}; }},
        {ptsl::CId_GetColorPalette, [](int) { return json{{"color_palette_target", "CPTarget_Tracks"}}; }, g2025_10},
        {ptsl::CId_SetTrackColor, [](int) { return json{{"track_names", {"Dia 1"}}, {"color_index", 3}}; },
         g2025_10},
        {ptsl::CId_RenameTargetClip,
         [](int) { return json{{"clip_name", "amb"}, {"new_name", "ambience"}, {"rename_file", false}}; }},
        {ptsl::CId_Cut, none},
        {ptsl::CId_Paste, none},
        {ptsl::CId_SpotClipsByID,
         [](int) {
             // Sent with the later spellings alone, without a pick, because the step is known only
             // from 2025.6 on; 2024.10 has to refuse the command before the spelling can matter.
             // The id "2" is the one arrange gives to both "amb" clips.
             return json{{"src_clips", {"2"}},
                         {"dst_track_name", "Amb"},
                         {"dst_track_id", ""},
                         {"dst_location_data",
                          {{"location_type", "SLType_Start"},
                           {"location_options", "TOOptions_Samples"},
                           {"location", {{"location", "8000"}, {"time_type", "TLType_Samples"}}}}}};
         },
         g2025_6},
        {ptsl::CId_TogglePlayState, none},
        {ptsl::CId_TogglePlayState, none},
        {ptsl::CId_ExportSessionInfoAsText,
         [=](int g) {
             // The false flags and the empty output_path are sent explicitly in one style and left
             // out in the other, and the command must complete either way.
             json body{{"include_file_list", true},
                       {"include_clip_list", true},
                       {"include_markers", true},
                       {"include_plugin_list", false},
                       {"include_track_edls", true},
                       {"show_sub_frames", false},
                       {"include_user_timestamps", false},
                       {"track_list_type", pick(g, "AllTracks", "TListType_AllTracks")},
                       {"fade_handling_type", pick(g, "ShowCrossfades", "FHType_ShowCrossfades")},
                       {"track_offset_options", samples(g)},
                       {"text_as_file_format", pick(g, "UTF8", "TFFormat_UTF8")},
                       {"output_type", pick(g, "ESI_String", "ESIOType_String")},
                       {"output_path", ""}};
             if (g != g2024) body["location_type"] = "TLType_Samples";
             return body;
         }},
        {ptsl::CId_ExportMix,
         [](int g) {
             // Old and new spellings do not differ by a fixed prefix: "Bit24" becomes "BDepth_24"
             // and "EM_WAV" becomes "EMFType_WAV". Both are therefore written out in full.
             return json{{"file_name", "Mix"},
                         {"file_type", pick(g, "EM_WAV", "EMFType_WAV")},
                         {"files_list", {{{"source_type", pick(g, "Output", "EMSType_Output")}, {"name", "Main"}}}},
                         {"audio_info",
                          {{"compression_type", pick(g, "CT_PCM", "CType_PCM")},
                           {"export_format", pick(g, "EF_Interleaved", "EFormat_Interleaved")},
                           {"bit_depth", pick(g, "Bit24", "BDepth_24")},
                           {"sample_rate", pick(g, "SR_48000", "SRate_48000")},
                           {"delivery_format", pick(g, "EM_DF_FilePerMixSource", "EMDFormat_FilePerMixSource")}}},
                         {"location_info",
                          {{"file_destination", pick(g, "EM_FD_Directory", "EMFDestination_Directory")},
                           {"directory", "/Bounces"}}},
                         {"offline_bounce", pick(g, "TB_True", "TBool_True")}};
         }},
        {ptsl::CId_Import,
         [audioFile](int g) {
             // The path is captured by value for the same reason as above: the body is built after
             // steps has returned. It names a file the test has written to disk.
             return json{{"import_type", pick(g, "Audio", "IType_Audio")},
                         {"audio_data",
                          {{"file_list", {audioFile}},
                           {"audio_operations", pick(g, "AddAudio", "AOperations_AddAudio")},
                           {"destination", pick(g, "MD_ClipList", "MDestination_ClipList")},
                           {"location", pick(g, "ML_SessionStart", "MLocation_SessionStart")},
                           {"location_data", {{"location_type", pick(g, "Start", "SLType_Start")}}}}}};
         }},
        {ptsl::CId_Import,
         [](int g) {
             // session_path has to equal the key under which arrange stored the source session.
             return json{
                 {"session_path", "/Sources/Source.ptx"},
                 {"import_type", pick(g, "Session", "IType_Session")},
                 {"session_data",
                  {{"audio_options", pick(g, "LinkToSourceAudio", "AMOptions_LinkToSourceAudio")},
                   {"video_options", pick(g, "LinkToSourceVideo", "VMOptions_LinkToSourceVideo")},
                   {"match_options", pick(g, "MT_ImportAsNewTrack", "MTOptions_ImportAsNewTrack")},
                   {"playlist_options", pick(g, "ImportReplaceExistingPlaylists",
                                             "MPOptions_ImportReplaceExistingPlaylists")},
                   {"track_data_to_import", {{"clips_and_media", true}}},
                   {"timecode_mapping_units",
                    pick(g, "MaintainRelativeTimeCodeValues", "TCMOptions_MaintainRelativeTimeCodeValues")}}}};
         }},
        {ptsl::CId_SubscribeToEvents,
         [](int) { return json{{"events", {{{"event_id", "EId_SessionClosed"}, {"event_data_json", ""}}}}}; },
         g2025_6},
        {ptsl::CId_DeleteTracks, [](int) { return json{{"track_names", {"New 2"}}}; }, g2025_10},
        {ptsl::CId_CloseSession, [](int) { return json{{"save_on_close", false}}; }},
        {ptsl::CId_CreateSession,
         [](int g) {
             // Runs after the arranged session has been closed. Location and name together give
             // "/Sessions/Reel 9/Reel 9.ptx", the path the last step opens once this session has
             // been closed with saving on.
             return json{{"session_name", "Reel 9"},
                         {"create_from_template", false},
                         {"file_type", pick(g, "FT_WAVE", "FType_WAVE")},
                         {"sample_rate", pick(g, "SR_48000", "SRate_48000")},
                         {"input_output_settings", pick(g, "IO_Last", "IOSettings_Last")},
                         {"is_interleaved", true},
                         {"session_location", "/Sessions"},
                         {"bit_depth", pick(g, "Bit24", "BDepth_24")}};
         }},
        {ptsl::CId_CloseSession, [](int) { return json{{"save_on_close", true}}; }},
        {ptsl::CId_OpenSession, [](int) { return json{{"session_path", "/Sessions/Reel 9/Reel 9.ptx"}}; }},
    };
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// hence "2024_10" and not a dotted version. The pair of 1 and true gives "2025_6Printer".
std::string caseName(const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
    const char* const names[] = {"2024_10", "2025_6", "2025_10"};
    return std::string(names[std::get<0>(info.param)]) + (std::get<1>(info.param) ? "Printer" : "AllFields");
}

// The parameter pairs a Gen index with whether client and host both use the printer's style.
class WireCommandTable : public ::testing::TestWithParam<std::tuple<int, bool>> {};

// Puts each problem on an indented line of its own for a failure message; no problems give an
// empty string.
std::string joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems)
        out += "\n  " + p;
    return out;
}

// Works in two passes. The first sends each step and checks status and printing style; the second
// goes over what the host recorded and checks each request and reply against the facts. The second
// pass thus also covers the refused commands and the deliberate failure sent between the two.
TEST_P(WireCommandTable, EveryCommandAnswersAsTheGenerationsHostAndParsesIntoItsTables) {
    STANDIN_REQUIRE_WIRE_FACTS(facts);
    const auto [g, printer] = GetParam();
    kadro::testing::ScratchFolder folder;
    const auto audio = folder / "line.wav";
    // The audio import step names this path, so the file has to exist before the steps are sent.
    kadro::testing::ScratchFolder::write(audio, "RIFF");

    ProToolsStandIn standIn;
    HostProfile profile;
    profile.serviceVersion = versions[g];
    profile.printStyle = printer ? wire::PrintStyle::printer : wire::PrintStyle::allFields;
    standIn.host().setProfile(profile);
    standIn.host().withSessions([](SessionStore& store) { arrange(store); });
    standIn.start();
    tests::RawConnection connection(standIn.port());

    for (const auto& step : steps(audio.string())) {
        const auto body = step.body(g);
        // The request follows the same style as the host's replies, so each parameter pair tests
        // one style in both directions.
        const auto sent = printer ? printerStyle(body) : body;
        const auto reply = connection.send(step.command, sent);
        const auto* command = facts.command(step.command);
        // Must stop the test, as the pointer is dereferenced just below; the same holds in the
        // second pass.
        ASSERT_NE(command, nullptr) << step.command;
        // On 2025.6, for example, GetColorPalette has a since of 2 and g is 1, so a refusal is the
        // right answer and the checks for a completed command are skipped.
        if (g < step.since) {
            EXPECT_EQ(reply.header().status(), ptsl::TStatus_Failed) << command->name;
            EXPECT_NE(reply.response_error_json().find("PT_UnsupportedCommand"), std::string::npos)
                << command->name << ": " << reply.response_error_json();
            continue;
        }
        EXPECT_EQ(reply.header().status(), ptsl::TStatus_Completed)
            << command->name << " " << sent.dump() << ": " << reply.response_error_json();
        // Checks how the reply is printed, not just whether it parses: a default field shown by a
        // printer is valid JSON for the message and still wrong for that host.
        EXPECT_TRUE(facts.styleProblems(reply.response_body_json(), command->response, g, printer).empty())
            << command->name << ": " << reply.response_body_json()
            << joined(facts.styleProblems(reply.response_body_json(), command->response, g, printer));
    }
    // A failure's error list, too.
    connection.send(ptsl::CId_SelectAllClipsOnTrack, {{"track_name", "Nowhere"}});

    // Everything that crossed the wire, requests and replies, against the facts file.
    for (const auto& r : standIn.host().requests()) {
        const auto* command = facts.command(r.command);
        ASSERT_NE(command, nullptr) << r.command;
        // A command the generation lacks has no request message there.
        if (command->in[g]) {
            EXPECT_TRUE(facts.problems(r.body, command->request, g).empty())
                << command->name << " request " << r.body << joined(facts.problems(r.body, command->request, g));
        }
        // One reply per request, no more and no fewer; this must hold before the first element is
        // read.
        ASSERT_EQ(r.replies.size(), 1u) << command->name;
        const auto& sentBack = r.replies[0];
        EXPECT_TRUE(facts.problems(sentBack.body, command->response, g).empty())
            << command->name << " reply " << sentBack.body << joined(facts.problems(sentBack.body, command->response, g));
        // Runs for completed commands as well, so what a success carries as its error text must
        // pass too.
        EXPECT_TRUE(facts.errorProblems(sentBack.errorJSON, g).empty())
            << command->name << " error " << sentBack.errorJSON << joined(facts.errorProblems(sentBack.errorJSON, g));
        // A command with no response message has to send truly empty text; "{}" would fail.
        if (command->response.empty()) {
            EXPECT_EQ(sentBack.body, "") << command->name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GenerationsAndPrintStyles, WireCommandTable,
                         ::testing::Combine(::testing::Values(g2024, g2025_6, g2025_10), ::testing::Bool()),
                         caseName);

} // namespace
