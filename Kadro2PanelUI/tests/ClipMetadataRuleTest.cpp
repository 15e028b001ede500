/*
 * Checks which clips count as missing their scene or take, first clip by clip and then over a
 * whole project. The first test passes bare clips and a category to missingFields, so no project
 * is involved. The second builds a project and asks incompleteClipIDs for the ids of the failing
 * clips, with the category now coming from the tracks that hold them. In both, only the speech
 * category makes the two fields required.
 */
#include "Kadro2PanelUI/Core/Services/Project/ClipMetadataRule.h"
#include "Kadro2PanelUI/tests/ProjectEditFixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace kadro {
namespace {

TEST(ClipMetadataRule, MissingFieldsOfOneClip) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> metadata;
        ClipCategory category;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"both present", {{"SCENE", "12"}, {"TAKE", "3"}}, ClipCategory::speech, {}},
        {"take of spaces only", {{"SCENE", "12"}, {"TAKE", "   "}}, ClipCategory::speech, {"take"}},
        {"lower-case keys do not count",
         {{"scene", "12"}, {"take", "3"}},
         ClipCategory::speech,
         {"scene", "take"}},
        {"scene of a line break", {{"SCENE", "\n"}, {"TAKE", "1"}}, ClipCategory::speech, {"scene"}},
        {"music without metadata", {}, ClipCategory::music, {}},
        {"effects without metadata", {}, ClipCategory::sfx, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clip clip;
        // The category is passed separately, so metadata is all the clip needs here.
        clip.metadata = c.metadata;
        EXPECT_EQ(ClipMetadataRule::missingFields(clip, c.category), c.missing);
    }
}

TEST(ClipMetadataRule, IncompleteClipsAreThoseOnSpeechTracks) {
    testing::ProjectSketch sketch;
    const auto dx = sketch.track("Dx", ClipCategory::speech);
    const auto dx2 = sketch.track("Dx 2", ClipCategory::speech);
    const auto fx = sketch.track("Fx", ClipCategory::sfx);
    const auto complete = sketch.clip(dx, 0, 10);
    sketch.project.clips[complete].metadata = {{"SCENE", "4"}, {"TAKE", "1"}};
    // Placed on two speech tracks and an effects track without metadata: one speech placement is
    // enough to report it, and the effects placement does not exempt it.
    const auto twice = sketch.clip(dx, 100, 10);
    sketch.place(twice, dx2, 100);
    sketch.place(twice, fx, 100);
    sketch.clip(fx, 0, 10);                                 // effects only: never reported
    sketch.place(EntityID<Clip>{Uuid::random()}, dx2, 500); // no record: passed over

    EXPECT_EQ(ClipMetadataRule::incompleteClipIDs(sketch.project), std::unordered_set<EntityID<Clip>>{twice});

    // The clips stay as they were; recategorising the two speech tracks alone empties the result.
    sketch.trackRef(dx).category = ClipCategory::music;
    sketch.trackRef(dx2).category = ClipCategory::others;
    EXPECT_TRUE(ClipMetadataRule::incompleteClipIDs(sketch.project).empty());
}

} // namespace
} // namespace kadro
