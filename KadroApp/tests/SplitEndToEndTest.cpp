// A split output against the stand-in over real gRPC: preparing a new session, then cleaning up the
// tracks of other categories through the pipeline.
#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/Split/SplitSessionPreparer.h"
#include "KadroApp/Pipeline/Steps/SplitCleanupStep.h"
#include "KadroApp/tests/NamedTrack.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace kadro::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class SplitEndToEnd : public LiveSessionFixture {
protected:
    // The callback that opens a session file throws, because neither test here prepares an
    // existing session; a preparation that tried to open one would fail the test at once.
    SplitSessionPreparer preparerFor(ProToolsSessionControlling& facade) {
        return SplitSessionPreparer{
            facade, [](std::string) -> asio::awaitable<void> { throw std::runtime_error("not used"); },
            ConditionWait{60s, 500ms, clock}, {}, {}};
    }
};

TEST_F(SplitEndToEnd, NewSessionOutputSavesTheOpenSessionAndOpensFolderMixMixPtx) {
    ScratchFolder scratch;
    const auto reel = scratch.path() / "Reel 1" / "Reel 1.ptx";
    // The file checks at the end need sessions that are written to the disk, under the scratch
    // folder.
    standIn.host().withSessions([](standin::SessionStore& store) { store.filesOnDisk = true; });
    auto facade = facadeFor();
    openSession([&](standin::StandInSession& s) {
        s.path = reel.string();
        s.addTrack(audio("Dialog"));
    });
    SplitOutput output;
    // Blanks around the name and the ending both go: " Mix.ptx " becomes "Mix", which then names
    // the folder and the file.
    output.filename = " Mix.ptx ";
    output.target = SplitOutput::Target::newSession;
    output.folder = (scratch.path() / "Out").string();
    // Only "Out" is made here; the "Mix" folder inside it has to come from the preparation.
    std::filesystem::create_directory(*output.folder);
    const auto prepared = run(preparerFor(*facade).prepare(output, 48000));

    const auto mix = scratch.path() / "Out" / "Mix" / "Mix.ptx";
    EXPECT_EQ(prepared.name, "Mix");
    EXPECT_EQ(prepared.path, mix.string());
    EXPECT_EQ(session().path, mix.string());
    EXPECT_TRUE(session().tracks.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(mix));
    // The session that was open was saved before it closed.
    EXPECT_TRUE(std::filesystem::is_regular_file(reel));
    // at(0) throws when no close was sent, so a missing command fails the test like a wrong flag
    // does.
    EXPECT_EQ(sent(PTSLCommand::closeSession).at(0)["save_on_close"], true);
}

TEST_F(SplitEndToEnd, CleanupDeletesOtherCategoriesAndKeepsAPreexistingTrack) {
    auto facade = facadeFor();
    openSession([&](standin::StandInSession& s) {
        // The job below knows a "Score" track, while the session holds "Score (Stereo)": the
        // cleanup has to find a track that carries a suffix after its name.
        for (const char* name : {"Ambience", "Dialog", "Score (Stereo)"}) s.addTrack(audio(name));
    });
    ImportJob job;
    job.edited.tracks = {namedTrack("Dialog", ClipCategory::speech), namedTrack("Score", ClipCategory::music),
                         namedTrack("Ambience", ClipCategory::sfx)};
    // Only speech is kept, which leaves music and sfx as the categories to delete.
    job.splitCategories = std::set<ClipCategory>{ClipCategory::speech};

    // A first step records the tracks that were there before, as the name-conflict step does.
    class Preexisting : public ProToolsImportStep {
    public:
        std::string name() const override { return "Preexisting"; }
        ImportRow row() const override { return ImportRow::preparingTracks; }
        ImportFailurePolicy failurePolicy() const override { return ImportFailurePolicy::stopsImport; }
        asio::awaitable<void> run(ImportRunContext& context) override {
            // "Ambience" is sfx and would be deleted by its category; this entry alone keeps it.
            context.preexistingTrackNames = {"Ambience"};
            co_return;
        }
    };
    // The recording step has to stand before the cleanup, which reads the names it left in the
    // context.
    ImportPipeline pipeline({ImportRow::preparingTracks, ImportRow::cleaningUpTracks},
                            {std::make_shared<Preexisting>(),
                             std::make_shared<SplitCleanupStep>("SplitCleanup", ImportRow::cleaningUpTracks,
                                                                ImportFailurePolicy::continues)},
                            5s, 1s, {}, clock);
    const auto outcome = run(pipeline.run(job, *facade, nullptr));

    // Both rows complete: a track kept because of its name gives a warning, not a failed step.
    EXPECT_EQ(outcome.progress.completedCount(), 2);
    // "Dialog" stays as speech, "Ambience" as a track from before, and "Score (Stereo)" goes as
    // music.
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Ambience", "Dialog"));
    EXPECT_EQ(outcome.warnings(),
              std::vector<std::string>{"\"Ambience\" existed before the import (name collision) — not deleted"});
    EXPECT_THAT(log.messages("[Split]", "ptsl"),
                ElementsAre("[Split] Deleting 1 track(s) of other categories: [\"Score (Stereo)\"]"));
}

} // namespace
} // namespace kadro::testing
