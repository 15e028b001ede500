// Request bodies as JSON, for the host versions where their keys or tokens change.
#include "NorviProToolsKit/Messaging/Clip/BodyRenameTargetClip.h"
#include "NorviProToolsKit/Messaging/Clip/BodySelectAllClipsOnTrack.h"
#include "NorviProToolsKit/Messaging/Color/BodyGetColorPalette.h"
#include "NorviProToolsKit/Messaging/Color/BodySetTrackColor.h"
#include "NorviProToolsKit/Messaging/Events/BodySubscribeToEvents.h"
#include "NorviProToolsKit/Messaging/Paging/BodyPagedList.h"
#include "NorviProToolsKit/Messaging/Session/BodyCloseSession.h"
#include "NorviProToolsKit/Messaging/Session/BodyCreateSession.h"
#include "NorviProToolsKit/Messaging/Session/BodyExportSessionInfoAsText.h"
#include "NorviProToolsKit/Messaging/Session/BodyGetFileLocation.h"
#include "NorviProToolsKit/Messaging/Session/BodyGetTimelineSelection.h"
#include "NorviProToolsKit/Messaging/Session/BodyOpenSession.h"
#include "NorviProToolsKit/Messaging/Session/BodySetTimelineSelection.h"
#include "NorviProToolsKit/Messaging/Track/BodyCreateNewTracks.h"
#include "NorviProToolsKit/Messaging/Track/BodyDeleteTracks.h"
#include "NorviProToolsKit/Messaging/Track/BodyRenameTargetTrack.h"
#include "NorviProToolsKit/Messaging/Track/BodySelectTracksByName.h"
#include "NorviProToolsKit/Messaging/Track/BodyTrackMessage.h"
#include "NorviProToolsKit/Messaging/Track/BodyTrackState.h"

#include <gtest/gtest.h>

using namespace norvi::protools;
using kadro::Json;

namespace {

using Version = std::optional<PTSLVersion>;

// Hosts on either side of the token change; the JSON compares as objects, whatever the key order.
const Version olderHosts[] = {std::nullopt, PTSLVersion{2024, 10, 0}, PTSLVersion{2025, 5, 99}};
// The change falls between 2025.5.99, the last older host above, and 2025.6.0, the first one here.
// A host without a known version counts as older, so a body made before the version is known uses
// the older keys.
const Version modernHosts[] = {PTSLVersion{2025, 6, 0}, PTSLVersion{2025, 10, 0}, PTSLVersion{2026, 0, 0}};

// Names the host in failure messages, where one expectation runs for several versions.
std::string describe(const Version& v) {
    return v ? v->description() : "no version";
}

// Compares whole objects, so an extra key fails as surely as a missing or changed one. The
// expected text is parsed first, which makes its spacing and line breaks irrelevant.
template <class B> void expectBody(const B& body, const char* json, const std::string& context = {}) {
    EXPECT_EQ(encodeObject(body), Json::parse(json)) << context;
}

} // namespace

TEST(RequestBodies, OpenSessionAddsBehaviourOptionsForModernHosts) {
    // The key must be absent here, not null or empty.
    for (const auto& v : olderHosts)
        expectBody(BodyOpenSession{"/S/a.ptx", v}, R"({"session_path": "/S/a.ptx"})", describe(v));
    // The options are written even though they are empty.
    for (const auto& v : modernHosts)
        expectBody(BodyOpenSession{"/S/a.ptx", v}, R"({"session_path": "/S/a.ptx", "behavior_options": {}})",
                   describe(v));
}

TEST(RequestBodies, SessionBodiesWriteEveryKey) {
    // The two template strings are empty and two of the flags are false, yet their keys must
    // appear: an unset value is sent, not left out.
    expectBody(BodyCreateSession{"Reel 1", "/Sessions", PTSLSessionFileType::wave, PTSLSampleRate::sr48000,
                                 PTSLBitDepth::bit24, PTSLIOSettings::last, true, false, false, "", ""},
               R"({"session_name": "Reel 1", "session_location": "/Sessions", "file_type": "FT_WAVE",
                   "sample_rate": "SR_48000", "bit_depth": "Bit24", "input_output_settings": "IO_Last",
                   "is_interleaved": true, "is_cloud_project": false, "create_from_template": false,
                   "template_group": "", "template_name": ""})");
    expectBody(BodyCloseSession{false}, R"({"save_on_close": false})");
    // A body without arguments still carries its paging object, with zero for both limit and
    // offset.
    expectBody(BodyGetFileLocation{}, R"({"pagination_request": {"limit": 0, "offset": 0}})");
}

TEST(RequestBodies, ExportSessionInfoAsTextFollowsTheHost) {
    // Three entries differ between the two texts: the output type token, the file format token,
    // and the time unit, which changes its key as well. "track_offset_options": "MinSecs" becomes
    // "location_type": "TLType_MinSecs". The five include flags stay the same.
    const char* older =
        R"({"output_type": "ESI_String", "include_track_edls": true, "include_clip_list": true,
        "include_file_list": true, "include_markers": false, "include_plugin_list": false,
        "track_offset_options": "MinSecs", "text_as_file_format": "UTF8"})";
    const char* modern = R"({"output_type": "ESIOType_String", "include_track_edls": true,
        "include_clip_list": true, "include_file_list": true, "include_markers": false,
        "include_plugin_list": false, "location_type": "TLType_MinSecs", "text_as_file_format": "TFFormat_UTF8"})";
    for (const auto& v : olderHosts)
        expectBody(BodyExportSessionInfoAsText(v), older, describe(v));
    for (const auto& v : modernHosts)
        expectBody(BodyExportSessionInfoAsText(v), modern, describe(v));
}

TEST(RequestBodies, GetTimelineSelectionNamesTheUnitAsTheHostKnowsIt) {
    using T = PTSLTimelineLocationType;
    // Holds the older form alone, since the modern one follows from the type: its raw value under
    // "location_type".
    struct Case {
        T type;
        const char* older;
    };
    // Ticks, frames and seconds use "location_type" with the TLType_ token on older hosts too. The
    // other five go under "time_scale" without the prefix, so samples is "Samples" there and
    // "TLType_Samples" on a modern host. A new unit needs a row here, as nothing derives the older
    // form.
    const Case cases[] = {
        {T::samples, R"({"time_scale": "Samples"})"},
        {T::ticks, R"({"location_type": "TLType_Ticks"})"},
        {T::frames, R"({"location_type": "TLType_Frames"})"},
        {T::minSecs, R"({"time_scale": "MinSecs"})"},
        {T::timeCode, R"({"time_scale": "TimeCode"})"},
        {T::barsBeats, R"({"time_scale": "BarsBeats"})"},
        {T::feetFrames, R"({"time_scale": "FeetFrames"})"},
        {T::seconds, R"({"location_type": "TLType_Seconds"})"},
    };
    for (const auto& c : cases) {
        const auto name = std::string(rawValue(c.type));
        for (const auto& v : olderHosts)
            expectBody(BodyGetTimelineSelection{c.type, v}, c.older, name + " " + describe(v));
        // The inner parentheses keep the macro from splitting the braced JSON at its comma.
        for (const auto& v : modernHosts)
            EXPECT_EQ(encodeObject(BodyGetTimelineSelection{c.type, v}), (Json{{"location_type", name}}))
                << describe(v);
    }
}

TEST(RequestBodies, SetTimelineSelectionUsesPreRollKeysOnOlderHosts) {
    for (const auto& v : olderHosts) {
        // With two times given, the in time also serves as the play start. Older hosts get the
        // pre-roll and post-roll keys as well: they repeat the in and out times, 00:01 and 00:09,
        // and both rolls are switched off by the text TB_False, not by a JSON false.
        expectBody(BodySetTimelineSelection("00:01", "00:09", v),
                   R"({"play_start_marker_time": "00:01", "in_time": "00:01", "out_time": "00:09",
                       "pre_roll_start_time": "00:01", "post_roll_stop_time": "00:09",
                       "pre_roll_enabled": "TB_False", "post_roll_enabled": "TB_False"})",
                   describe(v));
        // A unit is never sent to an older host.
        EXPECT_FALSE(
            encodeObject(BodySetTimelineSelection("1", "2", "0", PTSLTimelineLocationType::samples, v))
                .contains("location_type"));
    }
    for (const auto& v : modernHosts) {
        // No unit was given, so there is no "location_type" key, and the roll keys are gone too.
        expectBody(BodySetTimelineSelection("00:01", "00:09", v),
                   R"({"play_start_marker_time": "00:01", "in_time": "00:01", "out_time": "00:09"})",
                   describe(v));
        // The arguments are in, out and play start, in that order: "1", "2", "0" gives a play
        // start of "0", which here differs from the in time.
        expectBody(BodySetTimelineSelection("1", "2", "0", PTSLTimelineLocationType::samples, v),
                   R"({"play_start_marker_time": "0", "in_time": "1", "out_time": "2",
                       "location_type": "TLType_Samples"})",
                   describe(v));
    }
}

TEST(RequestBodies, CreateNewTracksTrackTypeFollowsTheHost) {
    // Fixes all arguments but the neighbouring track and the host version. Both are taken by
    // value, so the move empties the lambda's own copy and the loops can call it again.
    auto body = [](std::optional<std::string> beside, Version v) {
        return BodyCreateNewTracks(1, "FX", PTSLTrackFormat::stereo, PTSLNewTrackType::basicFolder,
                                   PTSLTrackTimebase::samples, PTSLTrackInsertionPoint::last,
                                   std::move(beside), v);
    };
    // Without a neighbouring track the "insertion_point_track_name" key is absent. The modern loop
    // passes "Dialog" and expects it. Of the tokens, only the track type changes, from
    // TT_BasicFolder to TType_BasicFolder; the format, timebase and insertion point tokens are the
    // same for both.
    for (const auto& v : olderHosts)
        expectBody(body(std::nullopt, v),
                   R"({"number_of_tracks": 1, "track_name": "FX", "track_format": "TF_Stereo",
                       "track_type": "TT_BasicFolder", "track_timebase": "TTB_Samples",
                       "pagination_request": {"limit": 0, "offset": 0}, "insertion_point_position": "TIPoint_Last"})",
                   describe(v));
    for (const auto& v : modernHosts)
        expectBody(body("Dialog", v),
                   R"({"number_of_tracks": 1, "track_name": "FX", "track_format": "TF_Stereo",
                       "track_type": "TType_BasicFolder", "track_timebase": "TTB_Samples",
                       "pagination_request": {"limit": 0, "offset": 0}, "insertion_point_position": "TIPoint_Last",
                       "insertion_point_track_name": "Dialog"})",
                   describe(v));
}

TEST(RequestBodies, TrackListFilterFollowsTheHost) {
    // The filter token is the one part that varies with host and selection; the list around it,
    // its flags and the paging stay fixed. The flag passed to the body picks the token: false
    // gives All and true gives Selected, with the TLFilter_ prefix on modern hosts.
    auto expected = [](const char* filter) {
        return Json{{"track_filter_list", Json::array({Json{{"filter", filter}, {"is_inverted", false}}})},
                    {"is_filter_list_additive", true},
                    {"pagination_request", Json{{"limit", 0}, {"offset", 0}}}};
    };
    for (const auto& v : olderHosts) {
        EXPECT_EQ(encodeObject(BodyTrackMessage(v, false)), expected("All")) << describe(v);
        EXPECT_EQ(encodeObject(BodyTrackMessage(v, true)), expected("Selected")) << describe(v);
    }
    for (const auto& v : modernHosts) {
        EXPECT_EQ(encodeObject(BodyTrackMessage(v, false)), expected("TLFilter_All")) << describe(v);
        EXPECT_EQ(encodeObject(BodyTrackMessage(v, true)), expected("TLFilter_Selected")) << describe(v);
    }
}

TEST(RequestBodies, HostIndependentBodiesWriteEmptyAndFalseValues) {
    // An empty list is written as [], so the key is present even when there are no tracks to name.
    expectBody(BodyDeleteTracks{{}}, R"({"track_names": []})");
    expectBody(BodyRenameTargetTrack{"Dia 1", ""}, R"({"current_name": "Dia 1", "new_name": ""})");
    expectBody(
        BodySelectTracksByName({}, PTSLSelectionMode::replace),
        R"({"track_names": [], "selection_mode": "SM_Replace", "pagination_request": {"limit": 0, "offset": 0}})");
    expectBody(BodyTrackState{{"A", "B"}, false}, R"({"track_names": ["A", "B"], "enabled": false})");
    // The arguments are limit and then offset.
    expectBody(BodyPagedList(10000, 0), R"({"pagination_request": {"limit": 10000, "offset": 0}})");
    expectBody(BodyRenameTargetClip{"A01", "A01-new", false},
               R"({"clip_name": "A01", "new_name": "A01-new", "rename_file": false})");
    expectBody(BodySelectAllClipsOnTrack{""}, R"({"track_name": ""})");
    expectBody(BodyGetColorPalette{PTSLColorPaletteTarget::tracks},
               R"({"color_palette_target": "CPTarget_Tracks"})");
    // A negative index is passed on as it is, neither clamped nor left out.
    expectBody(BodySetTrackColor{{}, -1}, R"({"track_names": [], "color_index": -1})");
    // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a double
    // would turn it into 9007199254740992, so the test shows that the index stays an integer.
    expectBody(BodySetTrackColor{{"A"}, 9007199254740993},
               R"({"track_names": ["A"], "color_index": 9007199254740993})");
    // The body does not check its range either: a limit of -5 goes out as -5.
    expectBody(BodyPagedList(-5, 0), R"({"pagination_request": {"limit": -5, "offset": 0}})");
}

TEST(RequestBodies, SessionLifecycleSubscriptionCarriesDataAsText) {
    // The event data is a string that contains JSON, so an empty object is written as the text
    // "{}" and not as a nested object.
    expectBody(BodySubscribeToEvents{BodySubscribeToEvents::sessionLifecycle()},
               R"({"events": [{"event_id": "EId_SessionOpened", "event_data_json": "{}"},
                              {"event_id": "EId_SessionCreated", "event_data_json": "{}"},
                              {"event_id": "EId_SessionClosed", "event_data_json": "{}"}]})");
    const auto events =
        encodeObject(BodySubscribeToEvents{BodySubscribeToEvents::sessionLifecycle()})["events"];
    EXPECT_EQ(events[0]["event_id"], "EId_SessionOpened"); // order kept
    // Data given by the caller is kept as it is: an empty string stays empty and is not replaced
    // by "{}".
    expectBody(BodySubscribeToEvents{{{"EId_X", ""}}},
               R"({"events": [{"event_id": "EId_X", "event_data_json": ""}]})");
}
