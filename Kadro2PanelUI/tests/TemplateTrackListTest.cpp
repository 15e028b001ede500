// The template's tracks read live from the stand-in over real gRPC and kept in "templateTracks-v2.json";
// a session that cannot be read leaves the file alone; clearing and unwritable folders.
#include "KadroApp/Pipeline/Template/LiveTemplateTrackList.h"
#include "KadroApp/Pipeline/Template/TemplateTrackReader.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using Kind = TemplateTrack::Kind;

// Reads the whole file as it stands. A file that cannot be opened gives an empty string and no
// error.
std::string storedText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TemplateTrackListTest : public testing::LiveSessionFixture {
protected:
    // A folder holding an audio track, an empty folder, a coloured and an uncoloured track, an aux.
    void openTemplate() {
        // The order in which the tracks are added is the order the tests expect back. Dia 1 names
        // DX as its folder, while no track names Empty.
        openSession([](standin::StandInSession& s) {
            s.addTrack(folder("DX"));
            s.addTrack(audio("Dia 1", "DX"));
            s.addTrack(folder("Empty"));
            auto music = audio("Music");
            // Music is the one track given a colour here, which is what the check for a stored
            // colour relies on.
            music.colorIndex = 3;
            s.addTrack(music);
            s.addTrack(audio("FX"));
            auto verb = audio("Verb");
            verb.kind = standin::StandInTrack::Kind::aux;
            s.addTrack(verb);
        });
    }

    testing::ScratchFolder scratch;
    // Declared after scratch because its initialiser asks scratch for the path. The fixture only
    // forms the path and does not create the folder.
    fs::path panelFolder = scratch.path() / "Panel";
};

// Six tracks are added and five come back: Empty is dropped, DX stays because it holds Dia 1, and
// the aux track is reported as other.
TEST_F(TemplateTrackListTest, LiveReadOffersTracksWithoutEmptyFoldersAndStoresThem) {
    auto facade = facadeFor();
    openTemplate();
    LiveTemplateTrackList list(*facade, panelFolder);

    const auto tracks = run(list.readTracks());

    std::vector<std::pair<std::string, Kind>> offered;
    for (const auto& t : tracks)
        offered.emplace_back(t.name, t.kind);
    EXPECT_THAT(offered, ::testing::ElementsAre(std::pair{"DX", Kind::folder}, std::pair{"Dia 1", Kind::audio},
                                                std::pair{"Music", Kind::audio}, std::pair{"FX", Kind::audio},
                                                std::pair{"Verb", Kind::other}));
    ASSERT_EQ(list.list().fileURL().filename(), "templateTracks-v2.json");
    const auto stored = nlohmann::json::parse(storedText(list.list().fileURL()));
    // An assertion, because the lines below index into the array and a missing element must stop
    // the test first. The positions are 0 DX, 1 Dia 1, 2 Music, 3 FX and 4 Verb; a value that a
    // track lacks is left out of its object, not written as null.
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[1]["parentFolder"], "DX");
    EXPECT_TRUE(stored[2].contains("colorARGB"));
    EXPECT_EQ(stored[3], (nlohmann::json{{"name", "FX"}, {"kind", "audio"}})); // only the two keys
}

TEST_F(TemplateTrackListTest, FailedReadPassesTheErrorOnAndKeepsTheFile) {
    auto facade = facadeFor();
    openTemplate();
    LiveTemplateTrackList list(*facade, panelFolder);
    run(list.readTracks());
    const auto before = storedText(list.list().fileURL());

    standIn.stop();
    EXPECT_ANY_THROW(run(list.readTracks()));
    EXPECT_EQ(storedText(list.list().fileURL()), before);
}

TEST_F(TemplateTrackListTest, EmptySessionStoresAnEmptyArrayAndClearRemovesIt) {
    auto facade = facadeFor();
    openSession();
    LiveTemplateTrackList list(*facade, panelFolder);
    list.list().clear(); // no file yet: nothing happens
    // Clearing when there is no file is not a failure, so it must not log either.
    EXPECT_TRUE(log.messages("TemplateTrackList").empty());

    EXPECT_TRUE(run(list.readTracks()).empty());
    // A session without tracks still writes a file holding an empty array, which keeps it distinct
    // from the state after clear, where no file exists.
    EXPECT_EQ(storedText(list.list().fileURL()), "[]");
    list.list().clear();
    EXPECT_FALSE(fs::exists(list.list().fileURL()));
}

TEST_F(TemplateTrackListTest, UnwritableFolderLogsOneLineAndReturns) {
    const auto line = "TemplateTrackList: could not save templateTracks-v2.json: ";
    // a file where the folder should be: no folder can be made, whoever runs the test
    std::ofstream(panelFolder.string()) << "not a folder";
    // The store must return normally although nothing can be written; the log line is the only
    // sign of the failure.
    TemplateTrackList(panelFolder).store({{"New", 0xFF112233u, Kind::audio, std::nullopt}});
    EXPECT_EQ(log.messages(line).size(), 1u);
    // The plain file has to go before the second half, or the folder could not be made in its
    // place.
    fs::remove(panelFolder);

    TemplateTrackList list(panelFolder);
    list.store({{"Old", std::nullopt, Kind::audio, std::nullopt}});
    const auto before = storedText(list.fileURL());
    // Without write permission on the folder no entry can be created, renamed or removed in it,
    // while the file inside stays readable. The file's own permissions are unchanged, so the check
    // relies on store needing a new entry in the folder rather than overwriting in place.
    fs::permissions(panelFolder, fs::perms::owner_read | fs::perms::owner_exec);
    list.store({{"New", 0xFF112233u, Kind::audio, std::nullopt}});
    // Restored before the skip and the checks below, either of which may end the test, because a
    // folder without write permission does not let its contents be deleted.
    fs::permissions(panelFolder, fs::perms::owner_all);
    if (::getuid() == 0) GTEST_SKIP() << "root writes into read-only folders: the kept file is not checked";
    EXPECT_EQ(log.messages(line).size(), 2u);
    EXPECT_EQ(storedText(list.fileURL()), before);
}

TEST(TemplateTrackReaderFailure, NamesTheSessionToReopen) {
    using Failure = TemplateMaterializer::Failure;
    // The payload is the session's name. It appears in the message and takes part in equality, so
    // two failures of the same case with different sessions differ.
    const Failure failure(Failure::Case::sessionNotReopened, "Mix");
    EXPECT_EQ(failure.payload(), "Mix");
    EXPECT_STREQ(failure.what(), "Your session Mix could not be reopened. Open it in Pro Tools.");
    EXPECT_EQ(failure, Failure(Failure::Case::sessionNotReopened, "Mix"));
    EXPECT_FALSE(failure == Failure(Failure::Case::sessionNotReopened, "Other"));
}

// Each variant changes one field of a. Tracks that are absent and a list with no tracks in it are
// different results and must not compare equal.
TEST(TemplateMaterializerResult, EqualityTellsConversionAndAbsentTracksApart) {
    TemplateMaterializer::Result a{"/t.ptx", std::nullopt, false, std::nullopt};
    auto converted = a;
    converted.wasConverted = true;
    auto emptyTracks = a;
    emptyTracks.tracks = std::vector<TemplateTrack>{};
    EXPECT_NE(a, converted);
    EXPECT_NE(a, emptyTracks);
    EXPECT_EQ(a, TemplateMaterializer::Result(a));
}

} // namespace
} // namespace kadro
