// Template tracks end to end against the stand-in over real gRPC: the template-at-top step, then the
// match-template step, run by the pipeline runner on a session that already holds the user's own
// "Dialog" and the imported "Speech A" (mono) and "Score" (stereo).
#include "KadroApp/KadroAppFixtures/ForwardingProToolsSession.h"
#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/Pipeline/Steps/MatchTemplateStep.h"
#include "KadroApp/Pipeline/Steps/TemplateAtTopStep.h"
#include "KadroApp/tests/NamedTrack.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "StandIns/ProTools/Fixtures/TemplateFixtures.h"
#include "StandIns/ProTools/ReadBack/SessionReadBack.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using standin::TemplateTrackNode;
using ::testing::ElementsAre;
using EndToEndFormat = standin::StandInTrack::Format;

// Comes to 2147488448, just above the largest signed 32-bit value, 2147483647, so a clip position
// narrowed to 32 bits on its way through the steps would change. The braces make the shift itself
// 64 bits wide.
constexpr std::int64_t beyond31Bits = (std::int64_t{1} << 31) + 4800;
constexpr const char* postTemplate = "/Templates/Post.ptx";

// The live session, but the first track-list read after the template import fails.
class TrackListLostAfterImport : public ForwardingProToolsSession {
public:
    using ForwardingProToolsSession::ForwardingProToolsSession;

    asio::awaitable<void> importTemplateSession(std::string atPath) override {
        auto importing = inner.importTemplateSession(std::move(atPath));
        co_await std::move(importing);
        // Armed once the inner import has finished: if that import throws, the flag stays false
        // and later reads go through as usual.
        failNextList_ = true;
    }
    asio::awaitable<std::vector<ProToolsTrackInfo>> trackList() override {
        // The exchange reads and clears the flag in one go, so a single read fails per import and
        // the reads that the clean-up needs afterwards succeed.
        if (std::exchange(failNextList_, false)) throw std::runtime_error("Pro Tools is busy");
        auto reading = inner.trackList();
        co_return co_await std::move(reading);
    }

private:
    bool failNextList_ = false;
};

class TemplateEndToEnd : public LiveSessionFixture {
protected:
    void SetUp() override {
        LiveSessionFixture::SetUp();
        // The tree holds its own "Dialog" on purpose: it clashes with the user's track of that
        // name, and the tests check which of the two survives.
        live = facadeWithPatientImports();
        // DX ⊃ {DX Main, Dialog}, a mono MX, FX ⊃ Amb ⊃ Wind.
        const std::vector<TemplateTrackNode> tree{
            TemplateTrackNode::folder(
                "DX", {TemplateTrackNode::audio("DX Main"), TemplateTrackNode::audio("Dialog")}),
            TemplateTrackNode::audio("MX"),
            TemplateTrackNode::folder(
                "FX", {TemplateTrackNode::folder("Amb", {TemplateTrackNode::audio("Wind")})})};
        standIn.host().withSessions([&](standin::SessionStore& s) {
            s.files[postTemplate] = standin::TemplateFixtures::session("Post", tree);
        });
        openSession([](standin::StandInSession& s) {
            s.addTrack(audio("Dialog"));
            s.addTrack(audio("Speech A"));
            auto score = audio("Score");
            score.format = EndToEndFormat::stereo;
            s.addTrack(score);
            // clipsOn() later shows this clip as "Take 1@96000/1": its name, the fourth value here
            // and the channel at the end.
            s.clips.push_back({"Take 1", "file-take", "Dialog", 96000, 0, 48000, "", 1});
            s.clips.push_back({"Line", "file-line", "Speech A", 48000, 0, 24000, "", 1});
            // A stereo track carries one clip per channel, so two cues make four clips on "Score".
            for (std::int64_t channel : {1, 2}) {
                s.clips.push_back({"Cue 1", "file-cue1", "Score", 0, 0, 96000, "", channel});
                s.clips.push_back({"Cue 2", "file-cue2", "Score", beyond31Bits, 0, 48000, "", channel});
            }
        });
    }

    ImportJob job() {
        ImportJob j;
        j.kind = ImportJob::Kind::singleAAF;
        j.templatePath = postTemplate;
        // The same seven tracks as the tree in SetUp(), depth first with folders ahead of their
        // children. Change the two together.
        j.templateTrackNames = {"DX", "DX Main", "Dialog", "MX", "FX", "Amb", "Wind"};
        auto& settings = j.importSettings.categorySettings;
        // Clears whatever routing the settings start with, so that speech and music, set below,
        // are the only categories with a target. Speech goes to a folder and music to an audio
        // track, which covers both kinds of target.
        for (auto& [category, row] : settings.categoryRows)
            row.templateTrack.reset();
        for (auto& [bucket, row] : settings.bucketRows)
            row.templateTrack.reset();
        settings.categoryRows[ClipCategory::speech].templateTrack = "DX";
        settings.categoryRows[ClipCategory::music].templateTrack = "MX";
        j.edited.sampleRate = 48000;
        j.edited.frameRate = 25;
        j.edited.tracks = {projectTrack("Speech A", ClipCategory::speech, 1),
                           projectTrack("Score", ClipCategory::music, 2)};
        if (session().track("Speech B"))
            j.edited.tracks.push_back(projectTrack("Speech B", ClipCategory::speech, 1));
        // Copied last, after the optional third track, so that the original and edited projects
        // agree.
        j.original = j.edited;
        return j;
    }
    static Track projectTrack(std::string name, ClipCategory category, std::int64_t channels) {
        Track t = namedTrack(std::move(name), category);
        t.channelCount = channels;
        return t;
    }

    // Template-at-top, then match-template, as the single-AAF step list orders them.
    ImportOutcome runTemplateSteps(const ImportJob& j, ProToolsSessionControlling& on) {
        // The template path ends in .ptx, which the materializer hands back unconverted, so its
        // two folders need not exist. The rows given to the steps are the same two, in the same
        // order, as those given to the pipeline.
        ImportPipeline::Steps steps{
            std::make_shared<TemplateAtTopStep>(ImportRow::preparingTracks,
                                                TemplateMaterializer("/nowhere", "/nowhere", {}, {})),
            std::make_shared<MatchTemplateStep>(ImportRow::combiningStereo)};
        ImportPipeline pipeline({ImportRow::preparingTracks, ImportRow::combiningStereo}, std::move(steps),
                                std::chrono::seconds(5), std::chrono::seconds(1), {}, clock);
        return run(pipeline.run(j, on, nullptr));
    }

    const standin::StandInTrack& trackNamed(const std::string& name) {
        // The returned reference points into this member, and the next call overwrites it. Read
        // what you need from one track before asking for another.
        held = session();
        const auto* t = held.track(name);
        if (!t) throw std::runtime_error("no track " + name);
        return *t;
    }

    std::shared_ptr<LiveProToolsSession> live;
    standin::StandInSession held;
};

TEST_F(TemplateEndToEnd, ImportedTracksLandOnTemplateCopiesAboveTheUsersOwnTracks) {
    // Taken before the run, because afterwards the name "Score" belongs to a copy of "MX" and the
    // imported track is no longer there to compare with.
    const auto scoreClips = clipsOn("Score");
    const auto outcome = runTemplateSteps(job(), *live);

    EXPECT_THAT(outcome.warnings(), ::testing::IsEmpty());
    // Nine tracks: the template's seven less its "Dialog", plus two copies and the user's
    // "Dialog". Each copy sits right below the track it was made from, and the user's own track
    // comes last.
    EXPECT_THAT(sessionTrackNames(),
                ElementsAre("DX", "DX Main", "Speech A", "MX", "Score", "FX", "Amb", "Wind", "Dialog"));
    // The user's Dialog is back with its clips; the template's Dialog is gone.
    EXPECT_EQ(trackNamed("Dialog").parent, "");
    EXPECT_THAT(clipsOn("Dialog"), ElementsAre("Take 1@96000/1"));
    // The imported tracks are now copies of DX Main and MX, with their names, clips and widths.
    EXPECT_EQ(trackNamed("Speech A").parent, "DX");
    EXPECT_EQ(trackNamed("Speech A").format, EndToEndFormat::mono);
    EXPECT_THAT(clipsOn("Speech A"), ElementsAre("Line@48000/1"));
    // "MX" is mono and stays so, while its copy is stereo: the width follows the imported track,
    // not the template's.
    EXPECT_EQ(trackNamed("Score").format, EndToEndFormat::stereo);
    EXPECT_EQ(trackNamed("MX").format, EndToEndFormat::mono);
    EXPECT_THAT(clipsOn("Score"), ::testing::UnorderedElementsAreArray(scoreClips)); // past 2^31 too
    EXPECT_TRUE(standin::SessionReadBack::leftovers(session()).empty())
        << ::testing::PrintToString(standin::SessionReadBack::leftovers(session()));
    for (const auto& name : sessionTrackNames())
        EXPECT_EQ(name.find(".dup"), std::string::npos) << name;
}

TEST_F(TemplateEndToEnd, AFailedReadAfterTheImportGivesTheUsersTrackItsNameBack) {
    // Wraps the live session, so the import really takes place and the template's tracks are in
    // the session when the next read throws.
    TrackListLostAfterImport failing(*live);
    const auto outcome = runTemplateSteps(job(), failing);

    EXPECT_THAT(outcome.warnings(),
                ::testing::Contains("The template tracks could not be imported: Pro Tools is busy"))
        << ::testing::PrintToString(outcome.warnings()) << ::testing::PrintToString(sessionTrackNames());
    // Both tracks were called "Dialog", so the name alone proves nothing; the clip shows that this
    // one is the user's.
    EXPECT_THAT(clipsOn("Dialog"), ElementsAre("Take 1@96000/1"));
    EXPECT_EQ(trackNamed("Dialog").parent, ""); // the template's copy went first
    EXPECT_TRUE(standin::SessionReadBack::leftovers(session()).empty())
        << ::testing::PrintToString(standin::SessionReadBack::leftovers(session()));
}

TEST_F(TemplateEndToEnd, AShortDuplicationLeavesBothTracksAsImported) {
    // Has to come before job() below, which includes "Speech B" only if the session has it. Both
    // speech tracks then route to "DX" and need a copy each.
    standIn.host().withSessions([](standin::SessionStore& s) {
        s.require().addTrack(audio("Speech B"));
        s.require().clips.push_back({"Line B", "file-line-b", "Speech B", 4800, 0, 2400, "", 1});
    });
    withUI([](auto& ui) { ui.duplicatesLeftOut = 1; });
    const auto outcome = runTemplateSteps(job(), *live);

    EXPECT_THAT(outcome.warnings(), ::testing::Contains(::testing::HasSubstr("left as imported")));
    // With one of two copies missing, neither track is moved: "Speech A" also stays at the top
    // level with its own clip, rather than one being matched and the other not.
    EXPECT_EQ(trackNamed("Speech A").parent, "");
    EXPECT_EQ(trackNamed("Speech B").parent, "");
    EXPECT_THAT(clipsOn("Speech A"), ElementsAre("Line@48000/1"));
    EXPECT_THAT(clipsOn("Speech B"), ElementsAre("Line B@4800/1"));
    for (const auto& name : sessionTrackNames())
        EXPECT_EQ(name.find(".dup"), std::string::npos) << name;
}

TEST_F(TemplateEndToEnd, APasteThatActedButWhoseReplyFailedIsNotRepeated) {
    // The clips do land, but the caller sees an error. The empty warnings below mean that the step
    // has to go by what is in the session, not by the reply.
    standIn.host().stage(ptsl::CId_Paste, {.kind = standin::StagedFault::Kind::actThenFail});
    const auto outcome = runTemplateSteps(job(), *live);

    EXPECT_THAT(outcome.warnings(), ::testing::IsEmpty());
    EXPECT_EQ(requestsOf(ptsl::CId_Paste).size(), 1u); // both routed tracks in one paste, not repeated
    EXPECT_THAT(clipsOn("Speech A"), ElementsAre("Line@48000/1"));
    // Two cues on two channels, all from the one paste.
    EXPECT_EQ(clipsOn("Score").size(), 4u);
}

} // namespace
} // namespace kadro::testing
