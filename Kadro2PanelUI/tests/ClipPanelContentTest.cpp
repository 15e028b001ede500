// The clip inspector's content as a table of projects and clips: track lookup, slate rows and the
// warning, fallbacks of the origin rows, category labels and colours, channel texts and times.
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelContent.h"
#include "Kadro2PanelUI/tests/ProjectEditFixtures.h"

#include "KadroShared/Models/Classification/SubcategoryCatalog.h"

#include <gtest/gtest.h>

#include <functional>

namespace kadro {
namespace {

using testing::ProjectSketch;
using PanelRow = ClipPanelContent::Row;

// Finds a row by label, so a check does not depend on the row's position. The returned optional is
// the row's own value, where nullopt means the row is there but has nothing to show.
std::optional<std::string> rowValue(const ClipPanelContent& content, const std::string& label) {
    for (const auto& row : content.metadataRows)
        if (row.label == label) return row.value;
    // Throwing keeps an absent row apart from an empty one; returning nullopt here would let the
    // checks that expect nullopt pass when the row is gone.
    throw std::logic_error("no row " + label);
}

// Factory settings with the id of every catalogue subcategory marked as removed, for the label
// check where no bucket is in use.
CategorySettings withoutBuckets() {
    CategorySettings settings = CategorySettings::factory();
    for (const auto& sub : SubcategoryCatalog::all()) settings.removedBuckets.insert(sub.id);
    return settings;
}

// Each case builds its own ProjectSketch, so edits to clips, tracks or the sample rate cannot leak
// into the next one. The only shared state is the const factory settings, which the lambdas
// capture by reference and which outlive them because the cases run inside this function.
TEST(ClipPanelContentTest, Cases) {
    const CategorySettings factory = CategorySettings::factory();
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"an unknown clip and an unplaced clip give nothing",
         [&] {
             ProjectSketch s;
             s.track("A", ClipCategory::speech);
             // With no track given the clip is left unplaced, so this checks the missing
             // placement, while the random id checks a clip the project does not know.
             const auto loose = s.clip(std::nullopt, 0, 10);
             EXPECT_FALSE(ClipPanelContent::make(EntityID<Clip>{Uuid::random()}, s.project, factory, {}, false));
             EXPECT_FALSE(ClipPanelContent::make(loose, s.project, factory, {}, false));
         }},
        {"the first track in project order and its first placement",
         [&] {
             ProjectSketch s;
             const auto a = s.track("A", ClipCategory::music), b = s.track("B", ClipCategory::sfx);
             // The clip is placed on B first, yet A is expected, because the order of the tracks
             // in the project decides and not the order of placing.
             const auto c = s.clip(b, 96000, 48000);
             s.place(c, a, 480000);
             // This placement is earlier in time but added second. The expected start is 480000 /
             // 48000 = 10 s rather than 24000 / 48000 = 0.5 s, so "first" means first in the
             // track's list. The end adds the length of 48000 samples, giving 11 s.
             s.place(c, a, 24000);
             const auto content = *ClipPanelContent::make(c, s.project, factory, {}, false);
             EXPECT_EQ(content.trackID, a);
             EXPECT_EQ(content.trackName, "A");
             EXPECT_DOUBLE_EQ(content.startSeconds, 10.0);
             EXPECT_DOUBLE_EQ(content.endSeconds, 11.0);
         }},
        {"a merged pair's side is named as its lane shows it",
         [&] {
             ProjectSketch s;
             const auto left = s.track("Sync Dialogue 2_L", ClipCategory::speech);
             const auto c = s.clip(left, 0, 10);
             // The last argument replaces the track's own name, so the _L suffix of the single
             // side does not reach the panel.
             EXPECT_EQ(ClipPanelContent::make(c, s.project, factory, {}, true, "Sync Dialogue 2")->trackName,
                       "Sync Dialogue 2");
         }},
        {"a music clip without a scene misses nothing",
         [&] {
             ProjectSketch s;
             const auto c = s.clip(s.track("M", ClipCategory::music), 0, 10);
             const auto content = *ClipPanelContent::make(c, s.project, factory, {}, false);
             // The last member of the row is the missing mark. It stays false for music although
             // the value is just as empty as in the dialogue case below.
             EXPECT_EQ(content.metadataRows[0], (PanelRow{"SCENE", std::nullopt, false}));
             EXPECT_TRUE(content.missingFields.empty());
             EXPECT_EQ(content.warning(), std::nullopt);
         }},
        {"a dialogue clip with a blank scene and a take, and a scene key in another case",
         [&] {
             ProjectSketch s;
             const auto t = s.track("D", ClipCategory::speech);
             const auto blank = s.clip(t, 0, 10), cased = s.clip(t, 20, 10);
             // Values are trimmed before they are judged and shown: three spaces become no value
             // and a missing mark, while " 4 " becomes "4".
             s.project.clips[blank].metadata = {{"SCENE", "   "}, {"TAKE", " 4 "}};
             s.project.clips[cased].metadata = {{"Scene", "9"}};
             const auto content = *ClipPanelContent::make(blank, s.project, factory, {}, false);
             EXPECT_EQ(content.metadataRows[0], (PanelRow{"SCENE", std::nullopt, true}));
             EXPECT_EQ(content.metadataRows[1], (PanelRow{"TAKE", "4", false}));
             EXPECT_EQ(content.missingFields, (std::vector<std::string>{"scene"}));
             EXPECT_EQ(content.warning(),
                       "Incomplete metadata: missing scene. Fix in your AAF or fill values here before organize.");
             // The key "Scene" does not match "SCENE", so the clip lacks both fields, and the
             // warning joins them with a comma in the order scene, take.
             const auto both = *ClipPanelContent::make(cased, s.project, factory, {}, false);
             EXPECT_EQ(both.missingFields, (std::vector<std::string>{"scene", "take"}));
             EXPECT_EQ(both.warning(), "Incomplete metadata: missing scene, take. Fix in your AAF or fill values "
                                       "here before organize.");
         }},
        {"the originator key is lower case; the origin rows fall back to the AAF, then the project",
         [&] {
             ProjectSketch s("Reel 7");
             const auto t = s.track("FX", ClipCategory::sfx);
             const auto lower = s.clip(t, 0, 10), upper = s.clip(t, 20, 10), named = s.clip(t, 40, 10);
             // The key match is exact here too, but in the opposite case to SCENE and TAKE:
             // "originator" fills the row and "ORIGINATOR" leaves it empty.
             s.project.clips[lower].metadata = {{"originator", "Recorder A"}};
             s.project.clips[upper].metadata = {{"ORIGINATOR", "Recorder B"}};
             s.project.clips[named].sourceAAFName = "";
             s.project.clips[named].originalTrackName = "Old FX";
             const auto a = *ClipPanelContent::make(lower, s.project, factory, std::string("Cut.aaf"), false);
             EXPECT_EQ(rowValue(a, "ORIGINATOR"), "Recorder A");
             EXPECT_EQ(rowValue(a, "ORIGINAL AAF"), "Cut.aaf");
             // With no original track name on the clip, the row is built from the current track's
             // name plus ".PT", so FX gives FX.PT. The clip with its own name, checked below,
             // shows it without the suffix.
             EXPECT_EQ(rowValue(a, "ORIGINAL TRACK NAME"), "FX.PT");
             EXPECT_EQ(rowValue(a, "SOURCE TC"), std::nullopt);
             // No AAF name is passed this time, so the row falls through to the project's name,
             // Reel 7.
             const auto b = *ClipPanelContent::make(upper, s.project, factory, {}, false);
             EXPECT_EQ(rowValue(b, "ORIGINATOR"), std::nullopt);
             EXPECT_EQ(rowValue(b, "ORIGINAL AAF"), "Reel 7");
             const auto c = *ClipPanelContent::make(named, s.project, factory, std::string("Cut.aaf"), false);
             EXPECT_EQ(rowValue(c, "ORIGINAL AAF"), "") << "an empty name is shown, not replaced";
             EXPECT_EQ(rowValue(c, "ORIGINAL TRACK NAME"), "Old FX");
             // Pins the full set of rows and their order, which the checks through metadataRows[0]
             // and [1] in the cases above rely on.
             std::vector<std::string> labels;
             for (const auto& row : c.metadataRows) labels.push_back(row.label);
             EXPECT_EQ(labels, (std::vector<std::string>{"SCENE", "TAKE", "CHANNELS", "SOURCE TC", "ORIGINATOR",
                                                         "ORIGINAL AAF", "ORIGINAL TRACK NAME"}));
         }},
        {"labels with a catalogue subcategory, a custom bucket and no buckets in use",
         [&] {
             ProjectSketch s;
             const auto t = s.track("D", ClipCategory::speech);
             const auto tagged = s.clip(t, 0, 10, 1, std::string("dx-sync-dialogue"));
             const auto custom = s.clip(t, 20, 10, 1, std::string("my-bucket"));
             const auto plain = s.clip(t, 40, 10);
             // The rename must not show in the label: the expected text still carries the
             // catalogue's name, not "Production".
             const auto renamed = factory.renamingBucket("dx-sync-dialogue", "Production");
             EXPECT_EQ(ClipPanelContent::make(tagged, s.project, renamed, {}, false)->categoryLabel,
                       "Dialogue \u00B7 Sync dialogue");
             // An id without a catalogue entry appears in the label as it is.
             EXPECT_EQ(ClipPanelContent::make(custom, s.project, factory, {}, false)->categoryLabel,
                       "Dialogue \u00B7 my-bucket");
             EXPECT_EQ(ClipPanelContent::make(plain, s.project, factory, {}, false)->categoryLabel, "Dialogue");
             // The clip still carries its subcategory, but with the buckets removed the label
             // shrinks to the category alone.
             EXPECT_EQ(ClipPanelContent::make(tagged, s.project, withoutBuckets(), {}, false)->categoryLabel, "Dialogue");
             // The new colour applies to clips of this one bucket; the clip without a subcategory
             // keeps the colour of its category under the same settings.
             const auto coloured = factory.coloringBucket("dx-sync-dialogue", 0xFF14594C);
             EXPECT_EQ(ClipPanelContent::make(tagged, s.project, coloured, {}, false)->categoryColor,
                       0xFF14594Cu);
             EXPECT_EQ(ClipPanelContent::make(plain, s.project, coloured, {}, false)->categoryColor,
                       0xFFBC000Du); // the dialogue cell, row 1, column 8
         }},
        {"channel texts and a sample rate of 0",
         [&] {
             ProjectSketch s;
             const auto mono = s.track("L", ClipCategory::speech, 1);
             s.trackRef(mono).channel = Track::Channel::left;
             const auto pair = s.track("P", ClipCategory::music, 2);
             const auto wide = s.track("W", ClipCategory::music, 8);
             const auto marked = s.track("S", ClipCategory::music, 1);
             s.trackRef(marked).channel = Track::Channel::stereo;
             // A rate of 0 cannot be divided by, so the positions are expected to come through
             // unscaled: start 5, and end 5 + 7 = 12.
             s.project.sampleRate = 0;
             const auto c = s.clip(mono, 5, 7);
             const auto content = *ClipPanelContent::make(c, s.project, factory, {}, false);
             EXPECT_EQ(content.channels, "Mono");
             EXPECT_EQ(rowValue(content, "CHANNELS"), "Mono");
             // The same one-channel left track reads Stereo once the flag says it is shown as a
             // merged pair.
             EXPECT_EQ(ClipPanelContent::make(c, s.project, factory, {}, true)->channels, "Stereo");
             EXPECT_DOUBLE_EQ(content.startSeconds, 5);
             EXPECT_DOUBLE_EQ(content.endSeconds, 12);
             EXPECT_EQ(ClipPanelContent::channelText(*s.project.track(pair), false), "Stereo");
             // The flag does not double a track that already has two channels.
             EXPECT_EQ(ClipPanelContent::channelText(*s.project.track(pair), true), "Stereo");
             EXPECT_EQ(ClipPanelContent::channelText(*s.project.track(wide), false), "8 ch");
             // This track has one channel, but its stereo marking outweighs the count.
             EXPECT_EQ(ClipPanelContent::channelText(*s.project.track(marked), false), "Stereo");
         }},
    };
    for (const auto& c : cases) {
        // Names the case in the failure output, since all cases run inside a single test. A failed
        // EXPECT lets the loop go on, whereas an exception from rowValue ends the test and skips
        // the remaining cases.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

} // namespace
} // namespace kadro
