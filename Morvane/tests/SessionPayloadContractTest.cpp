// The session document this library writes is what the shared payload record reads: every corpus
// AAF's document decodes into the payload, the payload's facts are the document's, and every key the
// payload knows turns up across the corpus under the same name on both sides. The record made without
// the text is the decoded one.
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/Models/AAFSessionFields.h"
#include "Morvane/Session/DocumentReadBack.h"
#include "Morvane/tests/DocumentText.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <fstream>
#include <limits>
#include <set>

using morvane::NativeAAFValidator;
using Json = nlohmann::json;

namespace {

// Every path to a value in `value`, array positions written "[]".
void keyPaths(const Json& value, const std::string& path, std::set<std::string>& into) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) keyPaths(child, path.empty() ? key : path + "." + key, into);
    } else if (value.is_array()) {
        for (const auto& child : value) keyPaths(child, path + "[]", into);
        if (value.empty()) into.insert(path + "[]");
    } else {
        into.insert(path);
    }
}

// Every value of `part` is in `whole` at the same place.
void expectContained(const Json& part, const Json& whole, const std::string& path, const std::string& file) {
    if (part.is_object()) {
        ASSERT_TRUE(whole.is_object()) << file << ": " << path;
        for (const auto& [key, child] : part.items()) {
            ASSERT_TRUE(whole.contains(key)) << file << ": the document has no " << path << "." << key;
            expectContained(child, whole.at(key), path + "." + key, file);
        }
    } else if (part.is_array()) {
        ASSERT_TRUE(whole.is_array() && whole.size() == part.size()) << file << ": " << path;
        for (std::size_t i = 0; i < part.size(); ++i)
            expectContained(part[i], whole[i], path + "[" + std::to_string(i) + "]", file);
    } else {
        EXPECT_EQ(part, whole) << file << ": " << path;
    }
}

} // namespace

TEST(SessionPayloadContract, EveryCorpusDocumentDecodesIntoThePayload) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto files = kadro::testing::corpusFiles(corpus / "aaf", ".aaf");
    ASSERT_FALSE(files.empty());
    std::set<std::string> payloadKeys;
    std::size_t read = 0;
    for (const auto& file : files) {
        Json document;
        try {
            document = Json::parse(NativeAAFValidator().sessionJSON(file));
        } catch (const std::exception&) {
            continue; // files the library refuses are the check's subject, not this one's
        }
        ++read;
        const auto name = file.filename().string();
        morvane::AAFSessionPayload payload;
        ASSERT_NO_THROW(payload = kadro::decode<morvane::AAFSessionPayload>(document)) << name;

        const auto& info = document.at("session_info");
        EXPECT_EQ(payload.info.sampleRate, info.at("sample_rate").get<std::int64_t>()) << name;
        EXPECT_GT(payload.info.sampleRate, 0) << name;
        ASSERT_EQ(payload.tracks.size(), document.at("tracks").size()) << name;
        ASSERT_EQ(payload.videoTracks.size(), document.at("video_tracks").size()) << name;
        for (std::size_t t = 0; t < payload.tracks.size(); ++t) {
            const auto& track = document["tracks"][t];
            EXPECT_EQ(payload.tracks[t].name, track.at("track_name").get<std::string>()) << name;
            ASSERT_EQ(payload.tracks[t].clips.size(), track.at("clips").size()) << name;
            for (std::size_t c = 0; c < payload.tracks[t].clips.size(); ++c) {
                const auto& clip = payload.tracks[t].clips[c];
                EXPECT_EQ(clip.name, track["clips"][c].at("clip_name").get<std::string>()) << name;
                EXPECT_EQ(clip.timelineStartSamples, track["clips"][c].at("timeline_start_samples").get<std::int64_t>()) << name;
                EXPECT_EQ(clip.durationSamples, track["clips"][c].at("duration_samples").get<std::int64_t>()) << name;
            }
        }
        // What the payload holds, written back in its own keys, is the document's, key for key.
        const Json written = kadro::encode(payload);
        expectContained(written, document, "", name);
        keyPaths(written, "", payloadKeys);
    }
    EXPECT_GT(read, files.size() / 2) << "most corpus files have a session document";

    // Every key the payload reads, found in some corpus document ("extracted_essence_path" is
    // written by extraction only).
    const char* shared[] = {
        "session_info.name", "session_info.sample_rate", "session_info.bit_depth", "session_info.duration_seconds",
        "session_info.timeline_fps", "session_info.timecode_start", "session_info.duration_timecode",
        "aaf_metadata.tier_1.aaf_start", "aaf_metadata.tier_1.aaf_end", "aaf_metadata.tier_1.aaf_first_clip",
        "aaf_metadata.tier_1.media_status", "aaf_metadata.tier_1.type", "aaf_metadata.tier_1.video_rate.fps",
        "aaf_metadata.tier_1.video_rate.drop_frame", "aaf_metadata.tier_1.video_rate.label",
        "aaf_metadata.tier_1.timecode_rate.fps", "aaf_metadata.tier_1.timecode_rate.drop_frame",
        "aaf_metadata.tier_1.timecode_rate.label", "aaf_metadata.tier_2.markers[].type",
        "aaf_metadata.tier_2.markers[].position", "aaf_metadata.tier_2.markers[].timecode",
        "aaf_metadata.tier_2.markers[].comment", "aaf_metadata.tier_2.project_type",
        "aaf_metadata.tier_2.source_software", "aaf_metadata.tier_2.source_software_version",
        "aaf_metadata.tier_3.composition_length", "aaf_metadata.tier_3.creation_date",
        "aaf_metadata.tier_3.session_name", "aaf_metadata.tier_3.version_format", "tracks[].track_index",
        "tracks[].track_name", "tracks[].original_aaf_index", "tracks[].track_channels", "tracks[].channel",
        "tracks[].clips[].clip_index", "tracks[].clips[].clip_name", "tracks[].clips[].original_clip_name",
        "tracks[].clips[].mob_id", "tracks[].clips[].source_channel", "tracks[].clips[].source_channel_media",
        "tracks[].clips[].timeline_start_samples", "tracks[].clips[].duration_samples",
        "tracks[].clips[].source_in_point", "tracks[].clips[].source_out_point", "tracks[].clips[].channel_count",
        "tracks[].clips[].original_media_paths[]", "tracks[].clips[].merged_mob_ids[]",
        "video_tracks[].track_index", "video_tracks[].track_name", "video_tracks[].original_aaf_index",
        "video_tracks[].clips[].clip_index", "video_tracks[].clips[].clip_name",
        "video_tracks[].clips[].timeline_start_samples", "video_tracks[].clips[].duration_samples",
        "video_tracks[].clips[].source_file", "summary.total_audio_tracks", "summary.total_clips",
        "summary.total_clip_pieces"};
    for (const char* key : shared) EXPECT_TRUE(payloadKeys.contains(key)) << "no corpus document gave the payload " << key;
    EXPECT_TRUE(std::any_of(payloadKeys.begin(), payloadKeys.end(),
                            [](const std::string& key) { return key.starts_with("tracks[].clips[].metadata."); }));
}

namespace {

// A WAV of a few frames whose bext description holds production lines.
void writeWAVWithScene(const std::filesystem::path& file) {
    std::string bext(602, '\0');
    const std::string description = "sSCENE=Caf\xc3\xa9\r\nsTAKE=2\r\n";
    bext.replace(0, description.size(), description);
    std::string chunks = std::string("fmt ") + std::string("\x10\0\0\0", 4) +
                         std::string("\x01\0\x01\0\x80\xbb\0\0\0\x77\x01\0\x02\0\x10\0", 16);
    chunks += "bext" + std::string("\x5a\x02\0\0", 4) + bext;
    chunks += "data" + std::string("\x08\0\0\0", 4) + std::string(8, '\0');
    const auto size = static_cast<std::uint32_t>(4 + chunks.size());
    std::string riff = "RIFF";
    for (int i = 0; i < 4; ++i) riff += static_cast<char>((size >> (8 * i)) & 0xFF);
    std::ofstream(file, std::ios::binary) << riff << "WAVE" << chunks;
}

morvane::AAFSessionPayload decodedDocument(const std::filesystem::path& file) {
    return kadro::decode<morvane::AAFSessionPayload>(Json::parse(NativeAAFValidator().sessionJSON(file)));
}

} // namespace

// The record the library hands over in process is the one its document's text decodes into, for every
// corpus AAF.
TEST(SessionPayloadContract, TheRecordIsWhatTheDocumentDecodesInto) {
    KADRO_REQUIRE_CORPUS(corpus);
    std::size_t compared = 0;
    for (const auto& file : kadro::testing::corpusFiles(corpus / "aaf", ".aaf")) {
        morvane::AAFSessionPayload expected;
        try {
            expected = decodedDocument(file);
        } catch (const morvane::AAFParseError&) {
            EXPECT_THROW(NativeAAFValidator().session(file), morvane::AAFParseError) << file;
            continue;
        }
        EXPECT_EQ(NativeAAFValidator().session(file), expected) << file;
        ++compared;
    }
    EXPECT_GT(compared, 10u);
}

// The same without the corpus: a file whose name is not UTF-8, a clip whose WAV's metadata joins its
// own and a clip whose media is missing.
TEST(SessionPayloadContract, TheRecordIsWhatAFixturesDocumentDecodesInto) {
    kadro::testing::ScratchFolder folder;
    morvane::fixtures::FixtureScenario scenario;
    scenario.name = "Reel";
    scenario.tracks = {{"Dialogue \xc3\xa9t\xc3\xa9", {{"scene.wav", "", 0, 4800, 0, 0, 0, 0}, {"gone.wav", "", 9600, 4800, 0, 0, 0, 0}}}};
    scenario.mediaOf["gone.wav"] = morvane::fixtures::MediaPlacement::absent;
    const auto written = morvane::fixtures::FixtureWriter::write(scenario, folder.path());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (entry.path().filename() == "scene.wav") writeWAVWithScene(entry.path());
    const auto aaf = written.aaf.parent_path() / "Reel \xe9.aaf"; // Latin-1, as a file name may be
    std::filesystem::rename(written.aaf, aaf);
    const auto expected = decodedDocument(aaf);
    EXPECT_EQ(expected.info.name, "Reel \xef\xbf\xbd") << "the text replaces the byte";
    ASSERT_EQ(expected.tracks.size(), 1u);
    ASSERT_EQ(expected.tracks[0].clips.size(), 2u);
    ASSERT_TRUE(expected.tracks[0].clips[0].metadata);
    EXPECT_EQ(expected.tracks[0].clips[0].metadata->at("SCENE"), "Caf\xc3\xa9");
    EXPECT_EQ(NativeAAFValidator().session(aaf), expected);
}

// A document handed over as its record reads as its text would: texts that are not UTF-8 with
// replacement characters, a number that is not finite as null, which the record refuses.
TEST(SessionPayloadContract, ADocumentsRecordIsWhatItsTextDecodesInto) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto file = corpus / "aaf/libaaf/aaf/DR_Mono_Clip_Positioning.aaf";
    const auto document = Json::parse(NativeAAFValidator().sessionJSON(file));
    const auto throughText = [](const Json& d) {
        return kadro::decode<morvane::AAFSessionPayload>(Json::parse(morvane::testing::dumpedText(d)));
    };
    EXPECT_EQ(morvane::DocumentReadBack::decoded<morvane::AAFSessionPayload>(document), kadro::decode<morvane::AAFSessionPayload>(document));

    Json latin1 = document;
    ASSERT_FALSE(latin1["tracks"][0]["clips"].empty());
    auto& clip = latin1["tracks"][0]["clips"][0];
    clip["clip_name"] = "Sc\xe8ne";
    clip["metadata"]["Prise \xe9"] = "2";
    const auto record = morvane::DocumentReadBack::decoded<morvane::AAFSessionPayload>(latin1);
    EXPECT_EQ(record, throughText(latin1));
    EXPECT_EQ(record.tracks[0].clips[0].name, "Sc\xef\xbf\xbdne");

    // Ill-formed sequences of each kind, in a text and as metadata keys that become one.
    for (const char* text :
         {"\xc3", "\xe2\x82", "\xe2\x82\xe2\x82\xac", "\xf0\x9f\x98", "\xed\xa0\x80", "\xc0\xaf",
          "\xf4\x90\x80\x80", "\xff\xfe", "a\x80\x80b", "\xf8\x88\x80\x80\x80"}) {
        Json ill = document;
        auto& first = ill["tracks"][0]["clips"][0];
        first["clip_name"] = text;
        first["metadata"] = {{std::string(text) + "\xe8", "one"}, {std::string(text) + "\xe9", "two"}};
        ill["aaf_metadata"]["tier_3"]["session_name"] = text;
        EXPECT_EQ(morvane::DocumentReadBack::decoded<morvane::AAFSessionPayload>(ill), throughText(ill))
            << Json(text).dump(-1, ' ', true, Json::error_handler_t::replace);
    }
    Json noRate = document;
    noRate["session_info"]["timeline_fps"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(morvane::DocumentReadBack::decoded<morvane::AAFSessionPayload>(noRate), throughText(noRate));
    EXPECT_FALSE(morvane::DocumentReadBack::decoded<morvane::AAFSessionPayload>(noRate).info.timelineFPS);

    Json notFinite = document;
    notFinite["session_info"]["duration_seconds"] = std::numeric_limits<double>::infinity();
    EXPECT_THROW(throughText(notFinite), kadro::DecodingError);
    EXPECT_THROW(morvane::DocumentReadBack::decoded<morvane::AAFSessionPayload>(notFinite), kadro::DecodingError);
}
