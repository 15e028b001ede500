// A job's movements and renames through the import renames and live names, and the check of moved
// clips in a fresh session text.
#include "KadroApp/Pipeline/Movements/JobMovements.h"
#include "KadroApp/Pipeline/Movements/MovedClipCheck.h"
#include "KadroApp/tests/MovementFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using movementtest::sessionText;
using movementtest::validated;

// Draws a new id on each call, so two tracks with the same name stay distinct, while copies of one
// returned track keep its id.
Track namedTrack(std::string name, std::string proToolsName, std::vector<PlacedClip> clips = {}) {
    Track t;
    t.id = EntityID<Track>{Uuid::random()};
    t.name = std::move(name);
    t.proToolsName = std::move(proToolsName);
    t.clips = std::move(clips);
    return t;
}

TEST(JobMovements, MovementsTakeTheImportNames) {
    const PlacedClip door{EntityID<Clip>{Uuid::random()}, 480};
    ImportJob job;
    auto source = namedTrack("Dialog", "P", {door});
    auto target = namedTrack("FX", "FX 1");
    job.original.tracks = {source, target};
    // The original side already holds its own copies, so this moves door from source to target on
    // the edited side only. The movement comes from that difference.
    source.clips.clear(), target.clips = {door};
    job.edited.tracks = {source, target};
    job.edited.clips[door.clipID].name = "Door";

    const auto plain = JobMovements::movements(job, {});
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].sourceTrackName, "P");
    EXPECT_EQ(plain[0].targetTrackName, "FX 1");
    // The import renames are keyed by Pro Tools name. The "Dialog" entry is a decoy: it would turn
    // the source into "No" if the lookup used the track's own name.
    const auto renamed =
        JobMovements::movements(job, {{"P", "W"}, {"FX 1", "FX 1 (imported)"}, {"Dialog", "No"}});
    // Changing just the two track names in a copy of the plain movement shows that the import
    // renames touch nothing else in it.
    auto want = plain[0];
    want.sourceTrackName = "W", want.targetTrackName = "FX 1 (imported)";
    EXPECT_EQ(renamed, std::vector{want});
}

// The current name is the live name if there is one, else the import's new name, else the Pro
// Tools name. A track whose current and wanted names agree gives no rename, nor does one with
// neither a Pro Tools nor a live name.
TEST(JobMovements, RenamesFromCurrentToWantedNames) {
    ImportJob job;
    const auto imported = namedTrack("Dialogue", "P");
    const auto plain = namedTrack("Dialogue", "Dial 1");
    const auto same = namedTrack("Music", "Music");
    const auto unnamed = namedTrack("Amb", "");
    const auto kept = namedTrack("Q", "Q");
    job.edited.tracks = {imported, plain, same, unnamed, kept};
    const JobMovements::RenamedForImport renamedForImport{{"P", "W"}, {"Q", "Q (imported)"}};

    using R = JobMovements::Rename;
    // Renamed for the import: a planned name still lands; a track keeping the AAF's name keeps the
    // collision's name.
    EXPECT_EQ(JobMovements::renames(job, renamedForImport, {}),
              (std::vector<R>{{imported.id, "W", "Dialogue"}, {plain.id, "Dial 1", "Dialogue"}}));
    // With a live name, the track goes on to its wanted name.
    EXPECT_EQ(JobMovements::renames(job, renamedForImport,
                                    {{imported.id, "W (Stereo)"}, {same.id, "Music 2"}, {kept.id, "Q 2"}}),
              (std::vector<R>{{imported.id, "W (Stereo)", "Dialogue"},
                              {plain.id, "Dial 1", "Dialogue"},
                              {same.id, "Music 2", "Music"},
                              {kept.id, "Q 2", "Q (imported)"}}));
    // Tracks outside the job's split categories are not renamed.
    job.splitCategories = std::set{ClipCategory::music};
    // The job holds copies of the tracks, so the categories are set there, by index: 0, 1 and 4
    // are imported, plain and kept. Without the category filter, imported and plain would still be
    // renamed.
    for (auto* t : {&job.edited.tracks[0], &job.edited.tracks[1], &job.edited.tracks[4]})
        t->category = ClipCategory::speech;
    job.edited.tracks[2].category = ClipCategory::music;
    EXPECT_EQ(JobMovements::renames(job, renamedForImport, {{same.id, "Music 2"}}),
              (std::vector<R>{{same.id, "Music 2", "Music"}}));
}

// A moved clip counts as found when its target track has a row whose name contains the clip's base
// name, or a row starting less than 4800 samples away. Position 50000 is far from both rows of "FX
// 2 (Stereo)", so the cases there rest on the name alone.
TEST(MovedClipCheck, FindsClipsByNameOrNearPosition) {
    auto to = [](const char* clipName, std::int64_t start, const char* target) {
        auto v = validated(1, start, start + 1000, "A", target);
        v.movement.clipName = clipName;
        return v;
    };
    const auto text = sessionText({{"FX 2 (Stereo)", {{"Door-03", 0, 1000}, {"Other", 100000, 101000}}},
                                   {"Music (Stereo) (Mono)", {{"Cue", 500, 900}}},
                                   {"Empty", {}}});
    // "Door.WAV" is cut to "Door", which "Door-03" contains. ".wav" is cut to nothing, and since
    // every string contains the empty one, an empty base must not be matched by name.
    const struct {
        const char* label;
        MovementBatches::ValidatedMovement move;
        bool missing;
    } cases[] = {
        {"a row whose name holds the base, through the alias", to("Door.WAV", 50000, "FX 2"), false},
        {"letter case of the track does not matter", to("Door", 50000, "fx 2 (stereo)"), false},
        {"the name is case-sensitive", to("door", 50000, "FX 2"), true},
        {"4799 samples from a row", to("Gone", 104799, "FX 2"), false},
        {"4800 samples from a row", to("Gone", 104800, "FX 2"), true},
        {"an empty name goes by position only", to("", 50000, "FX 2"), true},
        {"... and is found near a row", to("", 100001, "FX 2"), false},
        {"a name that is only \".wav\" too", to(".wav", 50000, "FX 2"), true},
        {"the alias drops \"(Mono)\" after \"(Stereo)\" only", to("Cue", 500, "Music (Stereo)"), false},
        {"no such track", to("Cue", 500, "Music"), true},
        {"an empty track", to("Cue", 500, "Empty"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MovedClipCheck::missing({c.move}, text).size(), c.missing ? 1u : 0u) << c.label;
}

} // namespace
} // namespace kadro
