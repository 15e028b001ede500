// Track operations against the stand-in's session.
// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Messaging/Track/BodyDeleteTracks.h"
#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

using namespace norvi::protools;
using namespace norvi::protools::testing;

namespace {

using Names = std::vector<std::string>;

class TrackCommands : public TypedClientFixture {
protected:
    static Names namesOf(const std::vector<Track>& tracks) {
        Names out;
        for (const auto& t : tracks)
            out.push_back(t.name);
        return out;
    }

    // A folder "F" with members "F1" and "F2", a folder "G" with member "G1", and "FX".
    void openFolders() {
        openSession([](standin::StandInSession& s) {
            using Kind = standin::StandInTrack::Kind;
            s.addTrack({.name = "F", .kind = Kind::basicFolder});
            s.addTrack({.name = "F1", .parent = "F"});
            s.addTrack({.name = "F2", .parent = "F"});
            s.addTrack({.name = "G", .kind = Kind::basicFolder});
            s.addTrack({.name = "G1", .parent = "G"});
            s.addTrack({.name = "FX", .format = standin::StandInTrack::Format::stereo});
        });
    }
};

} // namespace

TEST_F(TrackCommands, TracksAreCreatedRenamedColouredSelectedAndDeleted) {
    auto client = clientOf();
    openFolders();

    EXPECT_EQ(run(client->createTracks(2, "F", PTSLTrackFormat::mono, PTSLNewTrackType::audio,
                                       PTSLTrackTimebase::samples, PTSLTrackInsertionPoint::after, "F1")),
              (Names{"F 1", "F 2"}));
    EXPECT_EQ(
        run(client->createTracks(1, "Music", PTSLTrackFormat::stereo, PTSLNewTrackType::basicFolder,
                                 PTSLTrackTimebase::samples, PTSLTrackInsertionPoint::first, std::nullopt)),
        (Names{"Music"}));
    EXPECT_FALSE(sent(PTSLCommand::createNewTracks).back().contains("insertion_point_track_name"));
    run(client->renameTargetTrack("F 2", "Dia B"));
    run(client->setTrackColor({"F", "Dia B"}, 5));
    run(client->selectTracksByName({"F", "F1", "FX"}, PTSLSelectionMode::replace));
    run(client->selectTracksByName({"FX"}, PTSLSelectionMode::subtract));

    const auto tracks = run(client->getTrackList());
    EXPECT_EQ(namesOf(tracks), (Names{"Music", "F", "F1", "F 1", "Dia B", "F2", "G", "G1", "FX"}));
    EXPECT_EQ(tracks[0].type, TrackType::basicFolder);
    EXPECT_EQ(tracks[4].parent, "F");
    EXPECT_EQ(tracks[8].format, TrackFormat::stereo);
    const auto palette = run(client->trackColorPalette());
    ASSERT_GT(palette.size(), 5u);
    // Palette colours count from 1 in SetTrackColor.
    EXPECT_EQ(tracks[1].color, Track::parseHexColor(palette[4]));
    EXPECT_EQ(tracks[4].color, tracks[1].color);
    EXPECT_EQ(tracks[2].color, std::nullopt);
    // The selected folder stands for its selected member.
    EXPECT_EQ(namesOf(run(client->getSelectedTracks())), (Names{"F"}));

    run(client->setTrackSoloState({"FX"}, true));
    run(client->setTrackMuteState({"F1", "G1"}, true));
    run(client->setTrackOpenState({"G"}, false));
    const auto states = run(client->trackIsolationStates());
    ASSERT_EQ(states.size(), tracks.size());
    EXPECT_EQ(states[8], (TrackIsolationState{"FX", true, false, false}));
    EXPECT_EQ(states[2], (TrackIsolationState{"F1", false, true, false}));
    EXPECT_FALSE(session().track("G")->open);

    run(client->deleteTracks({"F", "Music"}));
    EXPECT_EQ(namesOf(run(client->getTrackList())), (Names{"G", "G1", "FX"}));
}

TEST_F(TrackCommands, RefusalsReachTheCallerAndChangeNothing) {
    auto client = clientOf();
    openFolders();
    const struct {
        std::function<asio::awaitable<void>()> command;
        std::string says;
    } cases[] = {
        {[&] { return client->renameTargetTrack("FX", "F1"); }, "F1"},
        {[&] {
             return client->deleteTracks({"FX", "Nope"});
         },
         "could not be found"},
        {[&] { return client->setTrackColor({"FX"}, 99); }, "palette"},
        {[&] { return client->setTrackOpenState({"FX"}, false); }, "folder"},
        {[&] { return client->selectTracksByName({"Nope"}, PTSLSelectionMode::add); }, "could not be found"},
    };
    const auto before = session().tracks;
    for (const auto& c : cases) {
        const auto error = failure(c.command());
        EXPECT_EQ(error.kind(), PTSLError::Kind::commandFailed);
        EXPECT_NE(error.message().find(c.says), std::string::npos) << error.message();
    }
    EXPECT_EQ(session().tracks, before);

    run(client->createTracks(1, "FX", PTSLTrackFormat::mono, PTSLNewTrackType::audio,
                             PTSLTrackTimebase::samples, PTSLTrackInsertionPoint::last, std::nullopt));
    standIn.host().withSessions([](standin::SessionStore& store) { store.close(false); });
    EXPECT_EQ(failure(client->getTrackList()).kind(), PTSLError::Kind::noOpenSession);
}

TEST_F(TrackCommands, SelectedFoldersStandForTheirMembersOnly) {
    auto client = clientOf();
    openFolders();
    run(client->selectTracksByName({"F", "F1", "F2", "G1"}, PTSLSelectionMode::replace));
    // G is not selected, so its member stays.
    EXPECT_EQ(namesOf(run(client->getSelectedTracks())), (Names{"F", "G1"}));

    run(client->selectTracksByName({"F", "F1", "F2", "G1"}, PTSLSelectionMode::subtract));
    EXPECT_TRUE(run(client->getSelectedTracks()).empty());
}

TEST_F(TrackCommands, HostVersionChoosesFiltersAndGatesNewerCommands) {
    const struct {
        std::optional<standin::ServiceVersion> version;
        const char* all;
        const char* selected;
        bool trackMutation;
    } hosts[] = {
        {std::nullopt, "All", "Selected", false},
        {standin::ServiceVersion{2025, 5, 9}, "All", "Selected", false},
        {standin::ServiceVersion{2025, 6, 0}, "TLFilter_All", "TLFilter_Selected", false},
        {standin::ServiceVersion{2025, 9, 0}, "TLFilter_All", "TLFilter_Selected", false},
        {standin::ServiceVersion{2025, 10, 0}, "TLFilter_All", "TLFilter_Selected", true},
    };
    for (const auto& host : hosts) {
        SCOPED_TRACE(host.all + std::string(" ") + std::to_string(host.version ? host.version->minor : -1));
        auto client = clientOf(host.version);
        openFolders();
        // The stand-in reads only its own generation's filters, so both readings succeeding shows the tokens.
        EXPECT_EQ(run(client->getTrackList()).size(), 6u);
        run(client->getSelectedTracks());
        const auto bodies = sent(PTSLCommand::getTrackList);
        EXPECT_EQ(bodies[bodies.size() - 2]["track_filter_list"][0]["filter"], host.all);
        EXPECT_EQ(bodies.back()["track_filter_list"][0]["filter"], host.selected);

        const auto seenBefore = requests().size();
        if (host.trackMutation) {
            run(client->setTrackColor({"FX"}, 1));
            EXPECT_EQ(run(client->trackColorPalette()).size(), 69u);
            run(client->deleteTracks({"FX"}));
            EXPECT_EQ(requests().size(), seenBefore + 3);
            continue;
        }
        EXPECT_EQ(failure(client->deleteTracks({"FX"})),
                  PTSLError::commandFailed("DeleteTracks requires Pro Tools 2025.10 or later"));
        EXPECT_EQ(failure(client->trackColorPalette()),
                  PTSLError::commandFailed("GetColorPalette requires Pro Tools 2025.10 or later"));
        EXPECT_EQ(failure(client->setTrackColor({"FX"}, 1)),
                  PTSLError::commandFailed("SetTrackColor requires Pro Tools 2025.10 or later"));
        EXPECT_EQ(requests().size(), seenBefore) << "refused before sending";
        // Sent anyway, the older host refuses it as unknown.
        EXPECT_EQ(failure(client->perform(PTSLCommand::deleteTracks, BodyDeleteTracks{{"FX"}}, nullptr, true))
                      .kind(),
                  PTSLError::Kind::commandFailed);
        EXPECT_NE(session().track("FX"), nullptr);
    }
}

TEST_F(TrackCommands, RepliesOfTheWrongShape) {
    auto client = clientOf();
    openFolders();
    const auto missingList = PTSLError::commandFailed("PTSL GetTrackList response missing 'track_list'");
    for (const char* body :
         {R"({"track_list": ["F", "G"]})", R"({"track_list": 3})", R"({"trackList": {"F": 1}})", "[]"}) {
        scriptBody(PTSLCommand::getTrackList, body);
        EXPECT_EQ(failure(client->getTrackList()), missingList) << body;
        scriptBody(PTSLCommand::getTrackList, body);
        EXPECT_EQ(failure(client->trackIsolationStates()), missingList) << body;
    }
    // A session without tracks: the list written empty, left out, null, or as an empty object.
    for (const char* body :
         {R"({"track_list": []})", "{}", R"({"track_list": null})", R"({"trackList": {}})"}) {
        scriptBody(PTSLCommand::getTrackList, body);
        EXPECT_TRUE(run(client->getTrackList()).empty()) << body;
    }
    scriptBody(PTSLCommand::getTrackList, "not JSON");
    EXPECT_THROW(run(client->getSelectedTracks()), kadro::DecodingError);
    scriptBody(PTSLCommand::getTrackList,
               R"({"track_list": [{"name": ""}, {"type": "TT_Audio"}, {"name": "A"}]})");
    EXPECT_EQ(run(client->trackIsolationStates()),
              (std::vector<TrackIsolationState>{{"A", false, false, false}}));

    // Tracks a command made are named in its reply; a reply that does not say which is an error.
    for (const char* body :
         {"", "not JSON", R"({"created_track_names": 5})", R"({"created_track_names": [1]})"}) {
        scriptBody(PTSLCommand::createNewTracks, body);
        const auto error = failure(client->createTracks(1, "A", PTSLTrackFormat::mono,
                                                        PTSLNewTrackType::audio, PTSLTrackTimebase::samples,
                                                        PTSLTrackInsertionPoint::last, std::nullopt));
        EXPECT_EQ(error.kind(), PTSLError::Kind::commandFailed) << body;
        EXPECT_TRUE(error.message().starts_with("Malformed PTSL response body: CreateNewTracks"))
            << error.message();
    }
    scriptBody(PTSLCommand::createNewTracks, "{}");
    EXPECT_TRUE(
        run(client->createTracks(1, "A", PTSLTrackFormat::mono, PTSLNewTrackType::audio,
                                 PTSLTrackTimebase::samples, PTSLTrackInsertionPoint::last, std::nullopt))
            .empty());

    for (const char* body : {R"({"color_list": null})", "{}", "", R"({"color_list": 3})"}) {
        scriptBody(PTSLCommand::getColorPalette, body);
        EXPECT_TRUE(run(client->trackColorPalette()).empty()) << body;
    }
}
