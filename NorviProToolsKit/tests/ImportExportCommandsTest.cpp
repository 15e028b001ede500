// Imports and exports against the stand-in, which records them.
// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

#include "KadroShared/Testing/ScratchFolder.h"

using namespace norvi::protools;
using namespace norvi::protools::testing;

namespace {

// Client calls go out through run or failure, and the tests then look from two sides: sent gives
// the commands that were issued, recorded gives the imports or exports the host accepted.
// Comparing the two tells a command that was refused by the host from one that was never sent.
class ImportExportCommands : public TypedClientFixture {
protected:
    // Pass true for exports, false for imports. The lambda returns the list by value, so the
    // caller holds a snapshot that later commands do not change, and a count must be fetched again
    // after each step.
    std::vector<standin::SessionStore::Recorded> recorded(bool exports) {
        return standIn.host().withSessions(
            [&](standin::SessionStore& store) { return exports ? store.exports : store.imports; });
    }

    // The destination path is null and the location is spot in every call. Without a spot the
    // client has to supply a position itself, which the first test expects to be the session start
    // at 00:00:00.000 in minutes and seconds. The returned strings are the host's warnings, empty
    // when there are none.
    std::vector<std::string> importFiles(GRPCPTSLClient& client, std::vector<std::filesystem::path> files,
                                         std::optional<TimelineLocation> spot = std::nullopt) {
        return run(client.importAudioAsTrack(std::move(files), PTSLAudioOperation::copy,
                                             PTSLMediaDestination::newTrack, PTSLMediaLocation::spot,
                                             std::nullopt, std::move(spot)));
    }

    // GoogleTest constructs a new fixture for each test, so tests do not share this folder object.
    kadro::testing::ScratchFolder media;
};

// Either end of the range may be null, which lets the tests build a full range, a half-open one
// and one with mixed units from the same body.
BodyExportMix bounceOfReel(std::optional<TimelineLocation> start, std::optional<TimelineLocation> end,
                           bool mp3) {
    BodyExportMix mix{
        "Reel 1 mix",
        PTSLExportFileType::wav,
        ExportAudioInfo{PTSLExportFormat::interleaved, PTSLBitDepth::bit24, PTSLSampleRate::sr48000,
                        PTSLTripleBool::off, PTSLDeliveryFormat::singleFile, std::nullopt, std::nullopt},
        ExportVideoInfo{PTSLTripleBool::off, std::nullopt, std::nullopt, std::nullopt},
        ExportLocationInfo{PTSLFileDestination::sessionFolder, "", PTSLTripleBool::off, std::nullopt},
        PTSLTripleBool::on,
        {ExportSource{PTSLExportSourceType::output, "Main"}},
        std::nullopt,
        std::nullopt,
        std::nullopt,
        std::move(start),
        std::move(end),
    };
    // The file type remains wav. The options are filled in so that the body carries a third field,
    // besides start and end, that older hosts must not receive.
    if (mp3)
        mix.audio_encoding_options = ExportAudioEncodingOptions{
            ExportMP3EncodingOptions{PTSLMP3BitRate::kbps320, PTSLMP3Quality::highest}};
    return mix;
}

// Both ends use time code, as a range for an older host must have one unit. They lie 3600 and 3610
// seconds into the timeline, the figures behind the sample counts checked further down.
const TimelineLocation startTC{"01:00:00:00", PTSLTimelineLocationType::timeCode};
const TimelineLocation endTC{"01:00:10:00", PTSLTimelineLocationType::timeCode};

} // namespace

TEST_F(ImportExportCommands, AudioFilesAreImportedWithTheHostsTokens) {
    // The space in the second name checks that paths reach file_list as they are, without quoting
    // or splitting.
    const auto a = media / "a.wav", b = media / "b b.wav";
    // The files must exist, since the host refuses a path it cannot find. Four bytes are enough;
    // the import does not depend on real audio content.
    kadro::testing::ScratchFolder::write(a, "RIFF");
    kadro::testing::ScratchFolder::write(b, "RIFF");
    // A host before 2025.6 takes the position as a value and a unit name.
    const kadro::Json olderSpot = {
        {"location_type", "Start"}, {"location_value", "00:00:00.000"}, {"location_options", "MinSecs"}};
    const kadro::Json newerSpot = {
        {"location_type", "SLType_Start"},
        {"location", {{"time_type", "TLType_MinSecs"}, {"location", "00:00:00.000"}}}};
    // One version from each side of the 2025.6 change, paired with the tokens and the position
    // shape it must receive.
    const struct {
        standin::ServiceVersion version;
        const char* destination;
        kadro::Json spot;
    } hosts[] = {{{2025, 5, 0}, "MD_NewTrack", olderSpot},
                 {{2025, 10, 0}, "MDestination_NewTrack", newerSpot}};
    // The session is opened anew for each host. The check on fileLocations compares the complete
    // list, so files left over from the previous round would make it fail.
    for (const auto& host : hosts) {
        auto client = clientOf(host.version);
        openSession();
        EXPECT_TRUE(importFiles(*client, {a, b}).empty());
        // The newest command is taken because the other calls in this test send the same one; the
        // result is copied, so it does not depend on the list it came from.
        const auto body = sent(PTSLCommand::importAudio).back();
        EXPECT_EQ(body["import_type"], "Audio");
        EXPECT_EQ(body["audio_data"]["file_list"], kadro::Json({a.string(), b.string()}));
        EXPECT_EQ(body["audio_data"]["destination"], host.destination);
        EXPECT_FALSE(body["audio_data"].contains("destination_path"));
        EXPECT_EQ(body["audio_data"]["location_data"], host.spot);
        EXPECT_EQ(session().fileLocations, (std::vector<std::string>{a.string(), b.string()}));
    }
    // The record runs across clients: one import for each of the two hosts. The later count of
    // three adds the import placed by samples.
    EXPECT_EQ(recorded(false).size(), 2u);

    auto client = clientOf();
    importFiles(*client, {a}, TimelineLocation{"48000", PTSLTimelineLocationType::samples});
    EXPECT_EQ(sent(PTSLCommand::importAudio).back()["audio_data"]["location_data"]["location"]["location"],
              "48000");

    // The missing file is found by the host, not by the client. The command is therefore sent, and
    // its destination_path can be read below, yet the number of recorded imports stays at three.
    const auto missing = failure(client->importAudioAsTrack(
        {media / "gone.wav"}, PTSLAudioOperation::add, PTSLMediaDestination::clipList,
        PTSLMediaLocation::spot, media.path(), std::nullopt));
    EXPECT_EQ(missing.kind(), PTSLError::Kind::commandFailed);
    EXPECT_NE(missing.message().find("could not be found"), std::string::npos) << missing.message();
    EXPECT_EQ(sent(PTSLCommand::importAudio).back()["audio_data"]["destination_path"], media.path().string());
    EXPECT_EQ(recorded(false).size(), 3u);

    // The reply has to be scripted before the call it answers. Warnings do not make the import
    // fail; they come back as its result, in the order given.
    script(wireId(PTSLCommand::importAudio),
           standin::ScriptedReply::warnings({"a.wav was converted", "b.wav too"}));
    EXPECT_EQ(importFiles(*client, {a}), (std::vector<std::string>{"a.wav was converted", "b.wav too"}));
}

// The caller chooses only the match, playlist, audio and track options. Video linking, time code
// mapping, handle size and start time have no parameter in importSessionData, so the values
// checked here are the ones the client puts in.
TEST_F(ImportExportCommands, SessionDataIsImportedWithFixedMappings) {
    // A session file of the host's own, which the stand-in can read.
    const auto source = media / "Source.ptx";
    // Registering the path in the store is what makes the import succeed; nothing is written to
    // disk. The later nowhere.ptx has no such entry and is refused.
    standIn.host().withSessions([&](standin::SessionStore& store) { store.files[source.string()] = {}; });
    const TrackDataToImport trackData{std::nullopt, true, true, false};
    const struct {
        standin::ServiceVersion version;
        const char* video;
        const char* timecode;
    } hosts[] = {{{2025, 5, 0}, "LinkToSourceVideo", "MaintainAbsoluteTimeCodeValues"},
                 {{2025, 6, 0}, "VMOptions_LinkToSourceVideo", "TCMOptions_MaintainAbsoluteTimeCodeValues"}};
    for (const auto& host : hosts) {
        auto client = clientOf(host.version);
        openSession();
        run(client->importSessionData(source.string(), PTSLMatchTrackOptions::matchTracks,
                                      PTSLMainPlaylistOptions::doNotImport,
                                      PTSLAudioMediaOptions::linkToSource, trackData));
        // Session data travels under the same command as audio files. Only import_type and the
        // parts present tell them apart, hence the check that audio_data is absent.
        const auto body = sent(PTSLCommand::importAudio).back();
        EXPECT_EQ(body["import_type"], "Session");
        EXPECT_EQ(body["session_path"], source.string());
        EXPECT_FALSE(body.contains("audio_data"));
        const auto& data = body["session_data"];
        EXPECT_EQ(data["video_options"], host.video);
        EXPECT_EQ(data["timecode_mapping_units"], host.timecode);
        EXPECT_EQ(data["timecode_mapping_start_time"], "00:00:00:00");
        EXPECT_EQ(data["audio_handle_size"], 0);
        EXPECT_EQ(data["adjust_session_start_time_to_match_source"], false);
        EXPECT_EQ(data["track_data_to_import"]["clip_gain"], true);
    }
    auto client = clientOf();
    EXPECT_EQ(failure(client->importSessionData((media / "nowhere.ptx").string(), PTSLMatchTrackOptions::none,
                                                PTSLMainPlaylistOptions::doNotImport,
                                                PTSLAudioMediaOptions::linkToSource, trackData))
                  .kind(),
              PTSLError::Kind::commandFailed);
    // One import for each host in the loop; the refused one leaves no record.
    EXPECT_EQ(recorded(false).size(), 2u);
}

// A newer host takes the range inside the export itself, so no selection command may precede it
// and the timeline selection is left alone.
TEST_F(ImportExportCommands, NewerHostsGetTheWholeExport) {
    auto client = clientOf();
    openSession();
    run(client->exportMix(bounceOfReel(startTC, endTC, true)));
    EXPECT_TRUE(sent(PTSLCommand::setTimelineSelection).empty());
    // Using at(0) throws when nothing was recorded, which fails the test instead of reading past
    // the end of an empty list.
    const auto body = recorded(true).at(0).body;
    EXPECT_EQ(body["start_time"]["location"], "01:00:00:00");
    EXPECT_EQ(body["end_time"]["location"], "01:00:10:00");
    EXPECT_TRUE(body.contains("audio_encoding_options"));
}

// An older host cannot read a range from the body, so exportMix first sends it as the timeline
// selection and then exports the reduced body. The cases that follow cover a range that is
// incomplete, one that mixes units and one the host refuses.
TEST_F(ImportExportCommands, OlderHostsExportTheirTimelineSelection) {
    for (const auto version :
         {std::optional<standin::ServiceVersion>(), std::optional(standin::ServiceVersion{2025, 5, 9})}) {
        auto client = clientOf(version);
        openSession();
        // Exports from the previous round may still be in the record, so counts are compared with
        // this starting value and not with fixed numbers.
        const auto exportsBefore = recorded(true).size();
        run(client->exportMix(bounceOfReel(startTC, endTC, true)));
        // The range became the selection, and the bounce went without its newer fields.
        EXPECT_EQ(session().selectionIn, 48000LL * 3600);
        // One hour and ten seconds is 3610 s, at 48000 samples a second 173,280,000 samples; the
        // start, at 3600 s, is 172,800,000.
        EXPECT_EQ(session().selectionOut, 48000LL * 3610);
        const auto body = recorded(true).back().body;
        for (const char* key : {"start_time", "end_time", "audio_encoding_options"})
            EXPECT_FALSE(body.contains(key)) << key;
        EXPECT_EQ(body["file_name"], "Reel 1 mix");

        // Taken after the first export, so it already includes the selection that one sent. From
        // here on the number must not grow until the scripted refusal.
        const auto selectionsBefore = sent(PTSLCommand::setTimelineSelection).size();
        // With only one end given there is no range to select. The export still goes out, and the
        // host uses whatever selection it already has.
        run(client->exportMix(bounceOfReel(std::nullopt, endTC, false)));
        EXPECT_EQ(sent(PTSLCommand::setTimelineSelection).size(), selectionsBefore);

        // The start is in time code and the end in samples. The client rejects this pair before it
        // sends anything, so both the selection count and the export count stay put.
        const TimelineLocation endInSamples{"480000", PTSLTimelineLocationType::samples};
        EXPECT_EQ(
            failure(client->exportMix(bounceOfReel(startTC, endInSamples, false))),
            PTSLError::commandFailed("ExportMix start and end locations must use the same timeline type"));
        EXPECT_EQ(sent(PTSLCommand::setTimelineSelection).size(), selectionsBefore);
        // The two are the export with the full range and the one with only an end; the mixed range
        // adds none.
        EXPECT_EQ(recorded(true).size(), exportsBefore + 2);

        // A refused selection ends the export before it is sent.
        script(wireId(PTSLCommand::setTimelineSelection),
               standin::ScriptedReply::error("PT_InvalidParameter", "no"));
        EXPECT_EQ(failure(client->exportMix(bounceOfReel(startTC, endTC, false))).kind(),
                  PTSLError::Kind::commandFailed);
        EXPECT_EQ(recorded(true).size(), exportsBefore + 2);
    }
}
