// Bodies as the stand-in receives them from an older and a newer host's client, and records read from
// the stand-in's replies.
// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Messaging/Import/BodyImport.h"
#include "NorviProToolsKit/Messaging/Track/BodyCreateNewTracks.h"
#include "NorviProToolsKit/Messaging/Track/BodyTrackMessage.h"
#include "NorviProToolsKit/Messaging/Track/CreateNewTracksReply.h"
#include "NorviProToolsKit/Models/Track.h"
#include "StandIns/ProTools/StandInTesting/StandInFixture.h"

using namespace norvi::protools;
using namespace norvi::protools::testing;
using kadro::Json;

namespace {

class BodiesOverStandIn : public StandInFixture {
protected:
    // A client registered with a host of `version`.
    std::shared_ptr<GRPCPTSLClient> clientOf(standin::ServiceVersion version) {
        // The profile has to be in place before connect, so that the client registers with a host
        // of this version.
        standin::HostProfile profile;
        profile.serviceVersion = version;
        standIn.host().setProfile(profile);
        auto client = makeClient();
        run(client->connect("Co", "App"));
        return client;
    }

    // The reply is scripted before the command is performed, under the same wire number by which
    // received() later finds the request.
    PTSLResponse send(GRPCPTSLClient& client, PTSLCommand command, PTSLBody body, std::string replyBody) {
        standin::ScriptedReply reply;
        reply.body = std::move(replyBody);
        script(static_cast<ptsl::CommandId>(commandWireNumber(command)), reply);
        return run(client.perform(command, std::move(body), nullptr, true));
    }

    // The body of the last request of `command`, as the stand-in received it.
    Json received(PTSLCommand command) {
        auto list = requestsOf(static_cast<ptsl::CommandId>(commandWireNumber(command)));
        // Without this, back() would be called on an empty list. The empty Json makes the caller's
        // comparison fail instead.
        if (list.empty()) return {};
        return Json::parse(list.back().body);
    }
};

// A host version with the spelling it expects for each token the test looks up in the request
// bodies.
struct HostCase {
    standin::ServiceVersion version;
    const char* filter;
    const char* trackType;
    const char* destination;
    const char* spot;
};

// The same choices in two spellings: 2025.5 takes the short ones, such as "TT_Audio", and 2025.10,
// the newer host, the longer ones, such as "TType_Audio".
const HostCase hostCases[] = {
    {{2025, 5, 0}, "All", "TT_Audio", "MD_ClipList", "Start"},
    {{2025, 10, 0}, "TLFilter_All", "TType_Audio", "MDestination_ClipList", "SLType_Start"},
};

// A GetTrackList reply body as the host writes it.
const char* trackListReply = R"({"track_list": [
    {"name": "DIALOG", "id": "t1", "type": "TT_BasicFolder", "format": "TF_Unknown", "color": "#3366CC",
     "track_attributes": {"is_online": true, "is_soloed": false, "is_muted": false}},
    {"name": "Dia 1", "id": "t2", "type": "TType_Audio", "format": "TFormat_Mono",
     "parent_folder_name": "DIALOG", "track_attributes": {"is_online": true}},
    {"name": "Atmos Bed", "id": "t3", "type": "TT_SomethingNew", "format": "TF_7_1_2"}],
  "pagination_response": {"total": 3, "offset": 0}})";

} // namespace

TEST_F(BodiesOverStandIn, HostVersionChoosesTheTokensOnTheWire) {
    // Each host gets a newly connected client, and everything below runs once per host.
    for (const auto& host : hostCases) {
        auto client = clientOf(host.version);
        // The bodies are built with this version, which is what chooses their tokens, so the test
        // cannot go on without it.
        const auto v = client->hostVersion();
        ASSERT_TRUE(v.has_value());

        // Both hosts answer with the same text, which mixes "TT_" and "TType_" spellings, so
        // reading a reply is shown not to depend on the host's version.
        const auto tracks =
            send(*client, PTSLCommand::getTrackList, BodyTrackMessage(v, false), trackListReply);
        EXPECT_EQ(received(PTSLCommand::getTrackList)["track_filter_list"][0]["filter"], host.filter);
        const auto reply = Json::parse(tracks.bodyJSON);
        std::vector<Track> list;
        for (const auto& entry : reply["track_list"])
            list.push_back(Track::fromEntry(entry));
        // Stops the test before the indexing below could run past a shorter list.
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0].type, TrackType::basicFolder);
        // "#3366CC" carries no alpha, so FF goes in front of its six digits.
        EXPECT_EQ(list[0].color, 0xFF3366CCu);
        EXPECT_EQ(list[1].parent, "DIALOG");
        EXPECT_EQ(list[1].format, TrackFormat::mono);
        // This entry has no "color", which reads as none and not as a default colour.
        EXPECT_EQ(list[1].color, std::nullopt);
        // A type or format the reader does not know still gives a track: "TT_SomethingNew" becomes
        // unknown and "TF_7_1_2" becomes other.
        EXPECT_EQ(list[2].type, TrackType::unknown);
        EXPECT_EQ(list[2].format, TrackFormat::other);

        const auto created =
            send(*client, PTSLCommand::createNewTracks,
                 BodyCreateNewTracks(2, "Dia", PTSLTrackFormat::mono, PTSLNewTrackType::audio,
                                     PTSLTrackTimebase::samples, PTSLTrackInsertionPoint::after, "Dia 1", v),
                 R"({"created_track_names": ["Dia.1", "Dia.2"]})");
        EXPECT_EQ(received(PTSLCommand::createNewTracks)["track_type"], host.trackType);
        // The insertion point's track name goes out as given, the same for both hosts.
        EXPECT_EQ(received(PTSLCommand::createNewTracks)["insertion_point_track_name"], "Dia 1");
        EXPECT_EQ(created.decodeBody<CreateNewTracksReply>(PTSLCommand::createNewTracks).created_track_names,
                  (std::vector<std::string>{"Dia.1", "Dia.2"}));

        // The version is passed twice, once within the spot location and once for the audio data,
        // and the test looks at a token from each: the location type and the destination.
        const AudioData audio{
            {"/m/a.wav"},
            PTSLAudioOperation::add,
            PTSLMediaDestination::clipList,
            PTSLMediaLocation::spot,
            std::nullopt,
            {PTSLSpotLocationType::start, {"00:00:00.000", PTSLTimelineLocationType::minSecs}, v},
            v};
        send(*client, PTSLCommand::importAudio, BodyImport(PTSLImportType::audio, audio), "{}");
        const auto import = received(PTSLCommand::importAudio);
        EXPECT_EQ(import["audio_data"]["destination"], host.destination);
        EXPECT_EQ(import["audio_data"]["location_data"]["location_type"], host.spot);
        // An audio import must leave out the session part altogether, not send it empty.
        EXPECT_FALSE(import.contains("session_data"));
    }
}
