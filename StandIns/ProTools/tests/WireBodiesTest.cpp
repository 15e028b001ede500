// Bodies read and printed as a proto3 host of each generation reads and prints them.
#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Wire/ProtoJsonReader.h"
#include "StandIns/ProTools/Wire/ProtoJsonWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace standin;
using namespace standin::wire;
using nlohmann::json;

namespace {

// Expected spellings and zero values in the cases below depend on the generation, so changing the
// one a case names changes what the case proves.
constexpr auto v2024 = Generation::v2024_10;
constexpr auto v2025_6 = Generation::v2025_6;
constexpr auto v2025_10 = Generation::v2025_10;

// Unknown keys are refused unless a case asks otherwise, so a mistyped key in a test body throws
// instead of quietly reading as a default.
json readBody(const char* message, Generation g, const std::string& text,
          UnknownKeys unknown = UnknownKeys::refuse) {
    return ProtoJsonReader::read(text, WireSchema::message(message), {g, unknown, PrintStyle::allFields});
}

// The refusal's text, empty when the body reads.
std::string refusalOf(const char* message, Generation g, const std::string& text) {
    // Catches the refusal type alone; another exception leaves this function and fails the test
    // that called it.
    try {
        readBody(message, g, text);
    } catch (const StandInRefusal& refused) {
        // EXPECT lets the function go on, so a wrong type is reported here and the text still
        // reaches the caller's own check.
        EXPECT_EQ(refused.type(), "PT_InvalidParameter");
        return refused.what();
    }
    // Empty text contains none of the expected phrases, so a body that reads where a refusal is
    // due fails the caller's find check.
    return {};
}

// Parses the written text again, so tests compare structure and JSON types, not spacing or key
// order: 48000 and "48000" still differ. The value goes in under field names, whichever style
// comes out.
json printed(const char* message, Generation g, PrintStyle style, const json& value) {
    return json::parse(ProtoJsonWriter::write(value, WireSchema::message(message), {g, UnknownKeys::refuse, style}));
}

// Keys sent as pageLimit or page_limit land under the one field name, and enum aliases and numbers
// come back as a single spelling. The row with an empty filter object reads 2024.10's zero, "All";
// the row with null reads 2025.6's zero, "TLFilter_Unknown".
TEST(WireBodies, ReadEitherKeySpellingAnyAliasOrNumberAndIntegersAsText) {
    struct Case {
        Generation g;
        std::string text;
        json filter;
    };
    // Filter 1 is "All" from 2025.6 and "Selected" before, where "All" was 0.
    for (const auto& c : std::vector<Case>{
             {v2025_10, R"({"trackFilterList":[{"filter":"TLFilter_All"}],"pageLimit":"5"})", "All"},
             {v2025_6, R"({"track_filter_list":[{"filter":"All"}],"page_limit":5})", "All"},
             {v2025_6, R"({"track_filter_list":[{"filter":1}],"page_limit":5})", "All"},
             {v2024, R"({"trackFilterList":[{"filter":1}],"pageLimit":5})", "Selected"},
             {v2024, R"({"trackFilterList":[{}],"pageLimit":5})", "All"},
             {v2025_6, R"({"trackFilterList":[{"filter":null}],"pageLimit":5})", "TLFilter_Unknown"},
         }) {
        const auto body = readBody("GetTrackListRequestBody", c.g, c.text);
        EXPECT_EQ(body["track_filter_list"][0]["filter"], c.filter) << c.text;
        // The row that sent "5" must hold the number 5 too, since a JSON string never equals a
        // number here.
        EXPECT_EQ(body["page_limit"], 5) << c.text;
        // No row sends this key or is_inverted, so the reader has to fill in defaults both at the
        // top level and inside list elements.
        EXPECT_EQ(body["is_filter_list_additive"], false) << c.text;
        EXPECT_EQ(body["track_filter_list"][0]["is_inverted"], false) << c.text;
    }
    // An unknown number is kept, as proto3's open enums keep it.
    EXPECT_EQ(readBody("SelectTracksByNameRequestBody", v2025_10, R"({"selection_mode":7})")["selection_mode"], 7);
}

TEST(WireBodies, AKeyLeftOutReadsAsItsDefaultSentExplicitly) {
    // An empty text is no valid JSON, yet it must read just as an empty object does.
    const auto absent = readBody("CreateNewTracksRequestBody", v2025_10, "");
    EXPECT_EQ(absent, readBody("CreateNewTracksRequestBody", v2025_10, "{}"));
    // Compares whole bodies, so a field that differs anywhere fails. The explicit defaults cover a
    // zero, an empty string, a zero enum by name, a null and an empty nested message, under both
    // key spellings.
    EXPECT_EQ(absent, readBody("CreateNewTracksRequestBody", v2025_10,
                           R"({"number_of_tracks":0,"track_name":"","insertion_point_position":"TIPoint_Unknown",
                               "track_type":null,"trackFormat":"TF_Unknown","paginationRequest":{}})"));
    // An enum left out comes back as the name of its zero, not as the number 0 or a missing key.
    EXPECT_EQ(absent["insertion_point_position"], "TIPoint_Unknown");
    // The zero of 2024.10's TripleBool is a real value; 2025.6 added an unknown one below it.
    EXPECT_EQ(readBody("SetTimelineSelectionRequestBody", v2024, "{}")["pre_roll_enabled"], "TB_None");
    EXPECT_EQ(readBody("SetTimelineSelectionRequestBody", v2025_6, "{}")["pre_roll_enabled"], "TBool_Unknown");
}

// Each row pairs a body with a fragment of the refusal it must raise; the type of the refusal is
// checked inside refusalOf.
TEST(WireBodies, RefusesWhatTheGenerationsParserRefuses) {
    struct Case {
        const char* message;
        Generation g;
        const char* text;
        const char* says;
    };
    // The first two rows send 2024.10 a value and a field it does not have. The others send wrong
    // JSON types or values: 4294967296 is 2 to the 32nd, too large for a 32-bit integer of either
    // sign. A fault inside a list element is named by its path without an index,
    // "track_filter_list.filter".
    for (const auto& c : std::vector<Case>{
             {"CreateMemoryLocationRequestBody", v2024, R"({"time_properties":"TProperties_Marker"})",
              "\"TProperties_Marker\" is not a value of \"time_properties\""},
             {"SetTimelineSelectionRequestBody", v2024, R"({"location_type":"TLType_Samples"})",
              "\"location_type\" is not a field"},
             {"SetTimelineSelectionRequestBody", v2025_10, R"({"pre_roll_enabled":true})",
              "\"pre_roll_enabled\" must be an enum value"},
             {"SetTrackMuteStateRequestBody", v2025_10, R"({"track_names":{}})", "\"track_names\" must be a list"},
             {"SetTrackMuteStateRequestBody", v2025_10, R"({"enabled":"yes"})", "\"enabled\" must be true or false"},
             {"SetTrackColorRequestBody", v2025_10, R"({"color_index":4294967296})", "a 32-bit integer"},
             {"GetTrackListRequestBody", v2025_10, R"({"page_limit":"five"})", "\"page_limit\" must be an integer"},
             {"GetTrackListRequestBody", v2025_10, R"({"track_filter_list":[{"filter":"Everything"}]})",
              "\"track_filter_list.filter\""},
             {"GetTrackListRequestBody", v2025_10, "[1]", "not a JSON object"},
         }) {
        EXPECT_NE(refusalOf(c.message, c.g, c.text).find(c.says), std::string::npos)
            << c.text << ": " << refusalOf(c.message, c.g, c.text);
    }
    // Set to ignore unknown fields, a host drops the key instead.
    EXPECT_EQ(readBody("SetTimelineSelectionRequestBody", v2024, R"({"location_type":"TLType_Samples","in_time":"1"})",
                   UnknownKeys::ignore)["in_time"],
              "1");
    // Defaults are filled in from the generation's own fields, so a field 2024.10 does not have
    // stays absent even when unknown keys are ignored.
    EXPECT_FALSE(readBody("SetTimelineSelectionRequestBody", v2024, "{}", UnknownKeys::ignore).contains("location_type"));
}

TEST(WireBodies, PrintsEveryFieldOrAsProtobufsPrinters) {
    // One reply is printed three ways below. The extra braces make track_list a list of one track;
    // without them nlohmann's json would build an object from the key and value pairs.
    const json reply{{"track_list",
                      {{{"name", "Dia"},
                        {"id", "t1"},
                        {"type", "AudioTrack"},
                        {"format", "TF_Mono"},
                        {"track_attributes", {{"is_selected", "None"}, {"is_muted", false}}}}}},
                     {"pagination_response", {{"total", 1}, {"limit", 0}, {"offset", 0}}}};
    // A printer writes JSON names, leaves defaults out, and names 2024.10's TrackType 2 "TT_Audio".
    const auto old = printed("GetTrackListResponseBody", v2024, PrintStyle::printer, reply);
    // Both track attributes are at their defaults and vanish, but the nested message stays as an
    // empty object because the reply set it. In the pagination, limit and offset are zero and go,
    // while total stays.
    EXPECT_EQ(old, json::parse(R"({"trackList":[{"name":"Dia","id":"t1","type":"TT_Audio","format":"TF_Mono",
                                    "trackAttributes":{}}],"paginationResponse":{"total":1}})"));
    // From 2025.6 on, TrackAttributeState's zero is "unknown": "None" is printed.
    const auto newer = printed("GetTrackListResponseBody", v2025_6, PrintStyle::printer, reply);
    EXPECT_EQ(newer["trackList"][0]["type"], "AudioTrack");
    // is_muted is false and still left out; only the state whose zero has moved appears.
    EXPECT_EQ(newer["trackList"][0]["trackAttributes"], json::parse(R"({"isSelected":"None"})"));
    // With every field, under field names; a generation's own fields only.
    const auto all = printed("GetTrackListResponseBody", v2024, PrintStyle::allFields, reply);
    // The reply holds no index, so the writer supplies the zero itself.
    EXPECT_EQ(all["track_list"][0]["index"], 0);
    EXPECT_EQ(all["track_list"][0]["track_attributes"]["is_selected"], "None");
    EXPECT_FALSE(all["track_list"][0].contains("parent_folder_id")); // 2025.6 on
    EXPECT_TRUE(printed("GetTrackListResponseBody", v2025_6, PrintStyle::allFields, reply)["track_list"][0].contains(
        "parent_folder_id"));
    // Empty lists and a reply of defaults only.
    EXPECT_EQ(printed("GetTrackListResponseBody", v2025_10, PrintStyle::printer, {{"track_list", json::array()}}),
              json::object());
    // The equality is exact: a nested message the reply does not hold, such as
    // pagination_response, is not made up even when every field is printed.
    EXPECT_EQ(printed("GetTrackListResponseBody", v2025_10, PrintStyle::allFields, {{"track_list", json::array()}}),
              json::parse(R"({"track_list":[]})"));
}

TEST(WireBodies, PrintsLongIntegersAsTextAndZeroEnumsByGeneration) {
    // The position is given as a number here; turning it into text is the writer's work, so code
    // that builds replies can keep plain integers.
    const json clip{{"clips", {{{"clip_id", "1"}, {"start_point", {{"position", 48000}, {"time_type", "BTType_Samples"}}}}}}};
    EXPECT_EQ(printed("GetClipListResponseBody", v2025_10, PrintStyle::printer, clip)["clips"][0]["startPoint"],
              json::parse(R"({"position":"48000","timeType":"BTType_Samples"})"));
    // 2024.10's transport states start at "playing": a printer leaves it out there.
    const json playing{{"current_setting", "TS_TransportPlaying"}};
    // The one field is at its default, so the whole reply shrinks to an empty object.
    EXPECT_EQ(printed("GetTransportStateResponseBody", v2024, PrintStyle::printer, playing), json::object());
    EXPECT_EQ(printed("GetTransportStateResponseBody", v2025_6, PrintStyle::printer, playing)["currentSetting"],
              "TS_TransportPlaying");
    // An error type keeps its unprefixed spelling, the first declared.
    const json errors{{"errors", {{{"command_error_type", "PT_NoTrackFound"}, {"command_error_message", "x"}}}}};
    EXPECT_EQ(printed("ResponseError", v2025_10, PrintStyle::printer, errors)["errors"][0]["commandErrorType"],
              "PT_NoTrackFound");
}

TEST(WireBodies, AReplyKeyOrValueNoGenerationHasIsTheStandInsOwnFault) {
    EXPECT_THROW(printed("GetClipListResponseBody", v2025_10, PrintStyle::allFields, {{"clip_list", json::array()}}),
                 std::logic_error);
    // The spelling exists for other fields, such as location_type, but start_point's time_type
    // takes BTType_Samples; values are checked against the field's own enum.
    EXPECT_THROW(printed("GetClipListResponseBody", v2025_10, PrintStyle::allFields,
                         {{"clips", {{{"start_point", {{"time_type", "TLType_Samples"}}}}}}}),
                 std::logic_error);
    // This type belongs to later generations, so whoever builds a 2024.10 error must pick a type
    // that generation has before printing.
    EXPECT_THROW(printed("ResponseError", v2024, PrintStyle::allFields,
                         {{"errors", {{{"command_error_type", "SDK_SessionIdParseError"}}}}}),
                 std::logic_error);
}

} // namespace
