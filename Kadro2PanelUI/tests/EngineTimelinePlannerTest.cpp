// The engine timeline plan: tracks folded into lanes, samples into seconds, and clips without playable
// audio pointed at their silent placeholder, checked against WAVs the tests write and delete.
#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlanner.h"
#include "Kadro2PanelUI/tests/ProjectEditFixtures.h"
#include "Kadro2PanelUI/tests/TimelineBridgeFixtures.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace kadro {
namespace {

using testing::ProjectSketch;

// Gives a planner case a real WAV in a folder of its own. The folder is declared before the path
// because members are initialised in that order and the path is built from it. The audio is 800
// samples at 8000 Hz, a tenth of a second.
struct PlanFixture {
    testing::ScratchFolder folder;
    std::filesystem::path file = folder.path() / "tone.wav";
    PlanFixture() { norvi::editor::enginetests::writeWav(file, 8000, 1, std::vector<float>(800, 0.25f)); }
    EntityID<Clip> playing(ProjectSketch& s, EntityID<Track> on, std::int64_t start, std::int64_t duration) {
        // The sketch creates and places the clip, and the file URL is added afterwards. Without
        // this second step the clip would count as having no playable audio.
        const auto id = s.clip(on, start, duration);
        s.project.clips[id].fileURL = testing::fileURL(file);
        return id;
    }
};

// Expected addresses come from the planner's own function, so cases using this check the length
// and the clip ID but not the format. The case with the deleted file spells the address out and
// pins the format.
std::string silence(double seconds, const EntityID<Clip>& clip) {
    return EngineTimelinePlanner::silenceAddress(seconds, clip.rawValue).string();
}

TEST(EngineTimelinePlanner, PlansTheCasesOfTheTable) {
    // The checks are void functions because a failed ASSERT returns from the function it stands
    // in. It ends that one case, and the loop goes on to the next.
    struct Case {
        const char* name;
        std::function<void(PlanFixture&)> check;
    };
    // The checks capture these locals by reference, so they are declared ahead of the table and
    // live as long as it does.
    const CategorySettings plain;
    const auto titled = ImportSettings::NamingStyle::titleCasing;
    const std::vector<Case> cases = {
        {"rate 0: times are sample counts",
         [&](PlanFixture& f) {
             ProjectSketch s;
             s.project.sampleRate = 0;
             const auto t = s.track("Dx", ClipCategory::speech);
             f.playing(s, t, 96000, 48000);
             const auto plan = EngineTimelinePlanner::plan(s.project, plain, true, titled);
             ASSERT_EQ(plan.lanes.size(), 1u);
             // There is no rate to divide by, so the sample count itself becomes the time: 96000
             // stays 96000.0.
             EXPECT_EQ(plan.lanes[0].clips[0].startTime, 96000.0);
             EXPECT_EQ(plan.lanes[0].clips[0].duration, 48000.0);
         }},
        {"negative start and source offset",
         [&](PlanFixture& f) {
             ProjectSketch s;
             const auto t = s.track("Dx", ClipCategory::speech);
             const auto c = f.playing(s, t, -500, 24000);
             s.project.clips[c].sourceInSamples = 12000;
             const auto clip = EngineTimelinePlanner::plan(s.project, plain, true, titled).lanes.at(0).clips.at(0);
             // A start before the timeline, here -500 samples, is held at 0.
             EXPECT_EQ(clip.startTime, 0.0);
             // 12000 samples at 48000 per second are 0.25 s.
             EXPECT_EQ(clip.sourceStart, 0.25);
             // The clip lasts half a second and begins at 0.25 s, while the file holds a tenth of
             // a second. The plan still names the file, so its length is not held against the
             // clip.
             EXPECT_EQ(clip.fileURL, f.file);
             EXPECT_EQ(clip.name, s.project.clips[c].name);
             EXPECT_EQ(clip.id, c.rawValue);
         }},
        {"file deleted, then back",
         [&](PlanFixture& f) {
             ProjectSketch s;
             const auto t = s.track("Dx", ClipCategory::speech);
             const auto c = f.playing(s, t, 0, 48000);
             s.project.clips[c].sourceInSamples = 4800;
             // Moving the file aside makes it missing for the planner while it can still be put
             // back.
             std::filesystem::rename(f.file, f.folder.path() / "aside.wav");
             auto clip = EngineTimelinePlanner::plan(s.project, plain, true, titled).lanes.at(0).clips.at(0);
             // 48000 samples at 48000 per second give the 1.000000 in the address; the clip's ID
             // follows it.
             EXPECT_EQ(clip.fileURL.string(), "kadro-silence://1.000000/" + c.rawValue.text());
             // The offset of 4800 samples belongs to the real file. The placeholder is read from
             // its beginning.
             EXPECT_EQ(clip.sourceStart, 0.0);
             std::filesystem::rename(f.folder.path() / "aside.wav", f.file);
             // The planner must look at the disk again: the file and the offset of 4800 / 48000 =
             // 0.1 s both return without any change to the project.
             clip = EngineTimelinePlanner::plan(s.project, plain, true, titled).lanes.at(0).clips.at(0);
             EXPECT_EQ(clip.fileURL, f.file);
             EXPECT_EQ(clip.sourceStart, 0.1);
         }},
        {"a video clip is silent although its file exists; video tracks hidden and shown",
         [&](PlanFixture& f) {
             ProjectSketch s;
             const auto v = s.track("Picture", ClipCategory::video, 1, MediaType::video);
             const auto c = f.playing(s, v, 0, 24000);
             // The file is there and playable, so the media type alone must lead to the
             // placeholder.
             s.project.clips[c].mediaType = MediaType::video;
             // The third argument decides whether video tracks get lanes; with false the only
             // track is left out and the plan is empty.
             EXPECT_TRUE(EngineTimelinePlanner::plan(s.project, plain, false, titled).lanes.empty());
             const auto shown = EngineTimelinePlanner::plan(s.project, plain, true, titled);
             ASSERT_EQ(shown.lanes.size(), 1u);
             EXPECT_TRUE(shown.lanes[0].isVideo);
             EXPECT_EQ(shown.lanes[0].category, (norvi::editor::TrackCategory{"Video", 0xFF2E7D32}));
             EXPECT_EQ(shown.lanes[0].clips[0].fileURL.string(), silence(0.5, c));
             // renaming() and coloring() return new settings, so plain stays as it is for the
             // other cases. The name and colour set by the user apply to video lanes as well.
             const auto named = plain.renaming(ClipCategory::video, "Picture Ref").coloring(ClipCategory::video, 0xFF112233);
             EXPECT_EQ(EngineTimelinePlanner::plan(s.project, named, true, titled).lanes[0].category,
                       (norvi::editor::TrackCategory{"Picture Ref", 0xFF112233}));
         }},
        {"missing clips, no clips and no file URL",
         [&](PlanFixture&) {
             ProjectSketch s;
             const auto gone = s.track("Gone", ClipCategory::speech);
             // Places a clip ID that the project has no clip for. With nothing else on the track,
             // it gets no lane, just like the track without clips.
             s.place(EntityID<Clip>{Uuid::random()}, gone, 0);
             s.track("Empty", ClipCategory::music);
             const auto bare = s.track("Bare", ClipCategory::sfx);
             // This clip exists and merely lacks a file, so its lane stays and the clip becomes
             // one second of silence.
             const auto c = s.clip(bare, 0, 48000);
             const auto plan = EngineTimelinePlanner::plan(s.project, plain, true, titled);
             ASSERT_EQ(plan.lanes.size(), 1u);
             EXPECT_EQ(plan.lanes[0].name, "Bare");
             EXPECT_EQ(plan.lanes[0].clips[0].fileURL.string(), silence(1.0, c));
         }},
        {"a pair folded only in a mono-to-stereo category",
         [&](PlanFixture& f) {
             ProjectSketch s;
             const auto l = s.track("Dialog_L", ClipCategory::speech);
             const auto r = s.track("Dialog_R", ClipCategory::speech);
             f.playing(s, l, 0, 48000);
             f.playing(s, r, 0, 48000);
             // Folding depends on the category setting. With it, both sides become one lane named
             // without the suffix, whose members list left before right and whose two matching
             // clips appear once.
             const auto folded =
                 EngineTimelinePlanner::plan(s.project, plain.settingMonoToStereo(ClipCategory::speech, true), true, titled);
             ASSERT_EQ(folded.lanes.size(), 1u);
             EXPECT_EQ(folded.lanes[0].name, "Dialog");
             EXPECT_EQ(folded.lanes[0].members, (std::vector<EntityID<Track>>{l, r}));
             EXPECT_EQ(folded.lanes[0].clips.size(), 1u);
             // The same tracks under the default settings stay two lanes.
             EXPECT_EQ(EngineTimelinePlanner::plan(s.project, plain, true, titled).lanes.size(), 2u);
         }},
        {"equal starts keep the track's order; later starts sort",
         [&](PlanFixture& f) {
             ProjectSketch s;
             const auto t = s.track("Fx", ClipCategory::sfx);
             // Placed first although it starts last, so the plan has to sort. The two clips at 0
             // then show that the sort keeps the track's order for equal starts.
             const auto late = f.playing(s, t, 96000, 100);
             const auto a = f.playing(s, t, 0, 100);
             const auto b = f.playing(s, t, 0, 100);
             const auto plan = EngineTimelinePlanner::plan(s.project, plain, true, titled);
             const auto& clips = plan.lanes.at(0).clips;
             ASSERT_EQ(clips.size(), 3u);
             EXPECT_EQ(clips[0].id, a.rawValue);
             EXPECT_EQ(clips[1].id, b.rawValue);
             EXPECT_EQ(clips[2].id, late.rawValue);
         }},
        {"equal inputs give equal plans; a clip's name alone changes it",
         [&](PlanFixture& f) {
             ProjectSketch s;
             const auto t = s.track("Mx", ClipCategory::music);
             const auto c = f.playing(s, t, 0, 4800);
             const auto first = EngineTimelinePlanner::plan(s.project, plain, true, titled);
             EXPECT_EQ(first, EngineTimelinePlanner::plan(s.project, plain, true, titled));
             EXPECT_EQ(first.lanes[0].category, (norvi::editor::TrackCategory{plain.name(ClipCategory::music),
                                                                             plain.color(ClipCategory::music)}));
             s.project.clips[c].name = "renamed";
             // Only the clip's name differs. If the comparison ignored it, a rename in the project
             // would look like an unchanged plan.
             EXPECT_NE(first, EngineTimelinePlanner::plan(s.project, plain, true, titled));
         }},
        {"of two tracks sharing an id the first counts",
         [&](PlanFixture& f) {
             ProjectSketch s;
             const auto t = s.track("First", ClipCategory::speech);
             f.playing(s, t, 0, 4800);
             // The copy has the same track ID. It is then renamed and emptied, so a clip shown in
             // the second lane can only have been found through the ID, in the first track.
             s.project.tracks.push_back(s.project.tracks[0]);
             s.project.tracks[1].name = "Second";
             s.project.tracks[1].clips.clear();
             const auto plan = EngineTimelinePlanner::plan(s.project, plain, true, titled);
             ASSERT_EQ(plan.lanes.size(), 2u);
             EXPECT_EQ(plan.lanes[1].clips.size(), 1u); // the second row shows the first track's clips
         }},
        {"lanes take the colour their track lands with under each colour style",
         [&](PlanFixture& f) {
             ProjectSketch s;
             f.playing(s, s.track("Dx", ClipCategory::speech), 0, 4800);
             const auto& factory = CategorySettings::factory();
             // The same track and settings are planned under each style, so a difference in colour
             // can come from the style alone.
             const std::pair<ImportSettings::ColorStyle, std::uint32_t> styles[] = {
                 {ImportSettings::ColorStyle::colorPalette, 0xFFBC000D}, // row 1, column 8
                 {ImportSettings::ColorStyle::proToolsDefault, 0xFF13355F},
                 {ImportSettings::ColorStyle::none, 0xFF888888}}; // lands uncoloured: grey
             for (const auto& [style, colour] : styles)
                 EXPECT_EQ(EngineTimelinePlanner::plan(s.project, factory, true, titled, style)
                               .lanes.at(0)
                               .category.color,
                           colour);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so a file moved aside in one can't affect the next.
        PlanFixture f;
        c.check(f);
    }
}

TEST(EngineTimelinePlanner, ClipTagsFollowTheMembersAndTheirPlacedClips) {
    ProjectSketch s;
    const auto a = s.track("A", ClipCategory::speech);
    const auto b = s.track("B", ClipCategory::speech);
    s.clip(a, 0, 10, 1, "dx-boom");
    s.clip(a, 10, 10);
    // A placed clip that the project doesn't know. It still takes a place in the result, with no
    // tag, so the tags stay in step with the placed clips.
    s.place(EntityID<Clip>{Uuid::random()}, b, 0);
    s.clip(b, 20, 10, 1, "dx-lav");
    const std::vector<std::optional<std::string>> expected{"dx-boom", std::nullopt, std::nullopt, "dx-lav"};
    // The unknown track between A and B adds no entry: two tags come from A and two from B, in the
    // order of the members and of their clips.
    EXPECT_EQ(EngineTimelinePlanner::clipTags({a, EntityID<Track>{Uuid::random()}, b}, s.project), expected);
}

} // namespace
} // namespace kadro
