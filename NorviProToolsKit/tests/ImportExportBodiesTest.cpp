// Import and ExportMix bodies with their nested records.
#include "NorviProToolsKit/Messaging/Export/BodyExportMix.h"
#include "NorviProToolsKit/Messaging/Import/BodyImport.h"

#include <gtest/gtest.h>

using namespace norvi::protools;
using kadro::Json;

namespace {

using Version = std::optional<PTSLVersion>;

// A missing version must encode like an old host, which is why std::nullopt belongs to this list.
// Its last entry, 2025.5.9, and the first of the next list, 2025.6.0, lie on either side of the
// change in tokens, so moving that limit in the encoder makes one of the loops below fail.
const Version importOlderHosts[] = {std::nullopt, PTSLVersion{2024, 10, 0}, PTSLVersion{2025, 5, 9}};
// No entry here may be std::nullopt: the loops over this list call v->description() without
// testing v first.
const Version importModernHosts[] = {PTSLVersion{2025, 6, 0}, PTSLVersion{2025, 10, 0},
                                     PTSLVersion{2027, 1, 0}};

// The version is handed over twice because AudioData and the LocationData inside it each carry
// their own. Both must be the same v, or one body would mix the token styles of two hosts. A null
// destinationPath leaves destination_path out of the JSON.
AudioData audioImport(Version v, std::optional<std::string> destinationPath = std::nullopt) {
    return AudioData{{"/m/a.wav", "/m/b.wav"},
                     PTSLAudioOperation::copy,
                     PTSLMediaDestination::newTrack,
                     PTSLMediaLocation::selection,
                     std::move(destinationPath),
                     LocationData{PTSLSpotLocationType::end, {"48000", PTSLTimelineLocationType::samples}, v},
                     v};
}

// TrackDataToImport takes no version, and its keys read the same for old and new hosts. Its null
// first value is the preset path, which is then left out; the three flags that follow come out as
// clip_gain false, clips_and_media true and volume_automation false.
SessionData sessionImport(Version v) {
    return SessionData{PTSLAudioMediaOptions::copyFromSource,
                       0,
                       PTSLVideoMediaOptions::linkToSource,
                       PTSLMatchTrackOptions::matchTracks,
                       PTSLMainPlaylistOptions::doNotImport,
                       TrackDataToImport{std::nullopt, false, true, false},
                       PTSLTimeCodeMappingOptions::maintainAbsolute,
                       "00:00:00:00",
                       false,
                       v};
}

} // namespace

// Whole bodies are compared, so an extra key fails as surely as a wrong token. For one and the
// same input, newTrack becomes MD_NewTrack on an older host and MDestination_NewTrack on a modern
// one, while CopyAudio stays as it is. The position changes shape too: the flat location_value and
// location_options give way to a nested location object with time_type and location.
TEST(ImportBodies, AudioImportTokensFollowTheHost) {
    for (const auto& v : importOlderHosts)
        EXPECT_EQ(encodeObject(BodyImport(PTSLImportType::audio, audioImport(v))), Json::parse(R"({
            "import_type": "Audio",
            "audio_data": {"file_list": ["/m/a.wav", "/m/b.wav"], "audio_operations": "CopyAudio",
                           "destination": "MD_NewTrack", "location": "ML_Selection",
                           "location_data": {"location_type": "End", "location_value": "48000",
                                             "location_options": "Samples"}}})"))
            << (v ? v->description() : "no version");
    // Only this loop passes a destination path. The older one leaves it null and thereby checks
    // that the key is absent, not written as null or as an empty string.
    for (const auto& v : importModernHosts)
        EXPECT_EQ(encodeObject(BodyImport(PTSLImportType::audio, audioImport(v, "/Audio Files"))),
                  Json::parse(R"({
            "import_type": "Audio",
            "audio_data": {"file_list": ["/m/a.wav", "/m/b.wav"], "audio_operations": "CopyAudio",
                           "destination": "MDestination_NewTrack", "location": "MLocation_Selection",
                           "destination_path": "/Audio Files",
                           "location_data": {"location_type": "SLType_End",
                                             "location": {"time_type": "TLType_Samples", "location": "48000"}}}})"))
            << v->description();
}

// The three-argument BodyImport writes session_path even when it is empty, whereas the
// two-argument form in the audio test yields no such key. Audio, video, match, playlist and time
// code options all gain a new prefix on modern hosts; the numbers, flags and start time do not
// change.
TEST(ImportBodies, SessionImportTokensFollowTheHost) {
    for (const auto& v : importOlderHosts)
        EXPECT_EQ(encodeObject(BodyImport(PTSLImportType::session, "", sessionImport(v))), Json::parse(R"({
            "import_type": "Session", "session_path": "",
            "session_data": {"audio_options": "CopyFromSourceAudio", "audio_handle_size": 0,
                             "video_options": "LinkToSourceVideo", "match_options": "MT_MatchTracks",
                             "playlist_options": "DoNotImport",
                             "track_data_to_import": {"clip_gain": false, "clips_and_media": true,
                                                      "volume_automation": false},
                             "timecode_mapping_units": "MaintainAbsoluteTimeCodeValues",
                             "timecode_mapping_start_time": "00:00:00:00",
                             "adjust_session_start_time_to_match_source": false}})"))
            << (v ? v->description() : "no version");
    // SessionData is encoded on its own here, without BodyImport around it, so the expected object
    // starts directly at audio_options.
    for (const auto& v : importModernHosts)
        EXPECT_EQ(encodeObject(sessionImport(v)), Json::parse(R"({
            "audio_options": "AMOptions_CopyFromSourceAudio", "audio_handle_size": 0,
            "video_options": "VMOptions_LinkToSourceVideo", "match_options": "MTOptions_MatchTracks",
            "playlist_options": "MPOptions_DoNotImport",
            "track_data_to_import": {"clip_gain": false, "clips_and_media": true, "volume_automation": false},
            "timecode_mapping_units": "TCMOptions_MaintainAbsoluteTimeCodeValues",
            "timecode_mapping_start_time": "00:00:00:00", "adjust_session_start_time_to_match_source": false})"))
            << v->description();

    // An empty preset path is still a value and is written as "". Only std::nullopt, as in
    // sessionImport, removes the key.
    EXPECT_EQ(encodeObject(TrackDataToImport{"", true, true, true}),
              Json::parse(R"({"track_data_preset_path": "", "clip_gain": true, "clips_and_media": true,
                              "volume_automation": true})"));
}

namespace {

// Values are given by position, so their order must follow the structs. The body mixes two kinds
// of absence that encode differently: PTSLTripleBool::unset is written as "TB_None", while
// std::nullopt drops the key. In the audio info, the null compression type disappears but the
// custom sample rate of 0 is kept as a number. The last two nulls are the start and end of the
// range.
BodyExportMix plainMix() {
    return BodyExportMix{
        "Mix",
        PTSLExportFileType::m4a,
        ExportAudioInfo{PTSLExportFormat::interleaved, PTSLBitDepth::bit24, PTSLSampleRate::sr48000,
                        PTSLTripleBool::off, PTSLDeliveryFormat::singleFile, std::nullopt, 0},
        ExportVideoInfo{PTSLTripleBool::off, std::nullopt, PTSLTripleBool::unset, std::nullopt},
        ExportLocationInfo{PTSLFileDestination::directory, "", PTSLTripleBool::on,
                           ExportImportOptions{PTSLMediaDestination::newTrack,
                                               PTSLMediaLocation::sessionStart, 0, PTSLTripleBool::on,
                                               PTSLTripleBool::off, PTSLTripleBool::off,
                                               PTSLTripleBool::unset}},
        PTSLTripleBool::on,
        {},
        std::nullopt,
        std::nullopt,
        std::nullopt,
        std::nullopt,
        std::nullopt,
    };
}

// The empty source list appears as [] and is not dropped, which makes it the seventh top-level
// key. Nested objects show only the optional fields that plainMix filled, so a change to plainMix
// needs the same change here.
const char* plainMixJSON = R"({
    "file_name": "Mix", "file_type": "EMFType_M4A",
    "audio_info": {"export_format": "EF_Interleaved", "bit_depth": "Bit24", "sample_rate": "SR_48000",
                   "pad_to_frame_boundary": "TB_False", "delivery_format": "EM_DF_SingleFile",
                   "sample_rate_custom": 0},
    "video_info": {"include_video": "TB_False", "replace_timecode_track": "TB_None"},
    "location_info": {"file_destination": "EM_FD_Directory", "directory": "", "import_after_bounce": "TB_True",
                      "import_options": {"import_destination": "MD_NewTrack", "import_location": "ML_SessionStart",
                                         "gaps_between_clips": 0, "import_audio_from_file": "TB_True",
                                         "remove_existing_video_tracks": "TB_False",
                                         "remove_existing_video_clips": "TB_False",
                                         "clear_destination_video_track_playlist": "TB_None"}},
    "offline_bounce": "TB_True", "mix_source_list": []})";

} // namespace

TEST(ExportBodies, MinimalMixWritesItsSevenKeys) {
    EXPECT_EQ(encodeObject(plainMix()), Json::parse(plainMixJSON));
    // With no modern field set, the reduction has nothing to remove, so the same text must match
    // again.
    EXPECT_EQ(encodeObject(plainMix().omittingModernFields()), Json::parse(plainMixJSON));
}

// Starting from the plain body, this fills the optional parts and checks them one by one, then
// derives the expected reduced form from the full encoding. That way the last comparisons depend
// only on which keys are dropped, not on a second handwritten body.
TEST(ExportBodies, FullMixAndItsReducedForm) {
    auto mix = plainMix();
    mix.audio_info.compression_type = PTSLCompressionType::pcm;
    // plainMix sets this to 0, which would be written; after the reset the key has to vanish.
    mix.audio_info.sample_rate_custom.reset();
    // The third value is null here but unset in plainMix, so replace_timecode_track must now be
    // missing from video_info instead of reading "TB_None".
    mix.video_info =
        ExportVideoInfo{PTSLTripleBool::on, PTSLVideoExportOption::transcode, std::nullopt,
                        ExportCodecInfo{"ProRes", {{"bits", PTSLPropertyValueType::bool_, "true"}}}};
    // Two entries fix the order of the list, and the empty name shows that a source without one
    // still writes its name key.
    mix.mix_source_list = {{PTSLExportSourceType::bus, ""}, {PTSLExportSourceType::renderer, "Main"}};
    mix.preset_path = "/p.xml";
    // This part is not among the fields the reduction removes: dolby_atmos_info and preset_path
    // both remain in the reduced body. Its empty property list is written as [].
    mix.dolby_atmos_info = ExportDolbyAtmosInfo{PTSLTripleBool::unset, "01:00:00:00", 24, {}};
    mix.audio_encoding_options = ExportAudioEncodingOptions{
        ExportMP3EncodingOptions{PTSLMP3BitRate::kbps320, PTSLMP3Quality::highest}};
    mix.start_time = TimelineLocation{"01:00:00:00", PTSLTimelineLocationType::timeCode};
    mix.end_time = TimelineLocation{"01:00:10:00", PTSLTimelineLocationType::timeCode};

    const auto full = encodeObject(mix);
    EXPECT_EQ(full["audio_info"]["compression_type"], "CT_PCM");
    EXPECT_FALSE(full["audio_info"].contains("sample_rate_custom"));
    EXPECT_EQ(full["video_info"], Json::parse(R"({"include_video": "TB_True", "export_option": "VE_Transcode",
        "codec_info": {"codec_name": "ProRes",
                       "property_list": [{"container_name": "bits", "type": "DP_VT_bool", "value": "true"}]}})"));
    EXPECT_EQ(full["mix_source_list"], Json::parse(R"([{"source_type": "Bus", "name": ""},
                                                       {"source_type": "Renderer", "name": "Main"}])"));
    EXPECT_EQ(full["dolby_atmos_info"], Json::parse(R"({"add_first_frame_of_action": "TB_None",
        "timecode_value": "01:00:00:00", "frame_rate": 24, "property_list": []})"));
    EXPECT_EQ(full["audio_encoding_options"],
              Json::parse(R"({"encoding_options_mp3": {"bit_rate": "MP3EOCBRate_320kbps",
                                                       "quality": "MP3EOQuality_Highest"}})"));
    EXPECT_EQ(full["start_time"],
              Json::parse(R"({"location": "01:00:00:00", "time_type": "TLType_TimeCode"})"));
    EXPECT_EQ(full["end_time"]["location"], "01:00:10:00");

    // The reduced body drops exactly the three modern keys; applying it twice changes nothing.
    auto expected = full;
    // Erasing works on a copy of the full encoding, so anything else the reduction changed, such
    // as a nested object, would show up as a difference.
    for (const char* key : {"audio_encoding_options", "start_time", "end_time"})
        expected.erase(key);
    EXPECT_EQ(encodeObject(mix.omittingModernFields()), expected);
    EXPECT_EQ(encodeObject(mix.omittingModernFields().omittingModernFields()), expected);
    EXPECT_TRUE(mix.start_time.has_value()); // the receiver keeps its fields

    // With its one option null, the struct encodes to an empty object {}, not to null.
    EXPECT_EQ(encodeObject(ExportAudioEncodingOptions{std::nullopt}), Json::object());
}
