// The names that follow a category change the user makes before an import: the changed tracks take
// their new category's name, and the families touched are numbered from 1 in track order, unique.
#include "KadroApp/Reorganisation/CategoryChangeNames.h"
#include "KadroApp/Project/TrackOrdering.h"

#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Testing/LabelTestName.h"

#include <gmock/gmock.h>

#include <map>

namespace kadro {
namespace {

// Rows in the table are written positionally, so the field order matters. A row of two values is a
// track whose clip has no subcategory, whose name the job gave, and which has no pair partner.
struct NamedTrackSpec {
    std::string name;
    ClipCategory category;
    std::optional<std::string> tag{};  // the subcategory of its one clip
    bool aafName = false;              // the name is the AAF's own (the job did not give it)
    std::optional<std::string> pair{}; // the two sides of a pair share one
};

struct CategoryNamesCase {
    std::string label;
    std::vector<NamedTrackSpec> tracks;
    // The index counts in the order of `tracks` before sorting: {1, sfx} in the first case moves
    // "Sync Dialogue 1", the second row. An index with no entry keeps its category.
    std::map<std::size_t, ClipCategory> changes; // track index -> its new category
    std::vector<std::string> expected;           // names after, in the new track order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace. A
// failing case then prints its label instead of raw bytes.
void PrintTo(const CategoryNamesCase& c, std::ostream* os) {
    *os << c.label;
}

// Builds the old tracks and their clip table once. changed() works on a copy, so `before` stays
// the old state that the renaming compares against.
struct CategoryNamesRun {
    std::vector<Track> before;
    CategoryChangeNames::ClipTable clips;

    explicit CategoryNamesRun(const std::vector<NamedTrackSpec>& specs) {
        for (const auto& s : specs) {
            Clip clip;
            // Random ids keep rows with equal names or tags apart in the table, which is keyed by
            // id.
            clip.id = EntityID<Clip>{Uuid::random()};
            clip.subcategoryID = s.tag;
            clips.emplace(clip.id, clip);
            Track t;
            t.id = EntityID<Track>{Uuid::random()};
            t.name = s.name;
            // A name counts as the AAF's own when it equals proToolsName. Otherwise the track gets
            // "A1", "A2" and so on, which differs from its name; the size is read before the push,
            // so the first row gets 1.
            t.proToolsName = s.aafName ? s.name : "A" + std::to_string(before.size() + 1);
            t.category = s.category;
            t.stereoPairID = s.pair;
            t.clips = {{clip.id, 0}};
            before.push_back(t);
        }
    }

    // The changes made and the tracks re-sorted, as the panel's project manager does.
    std::vector<Track> changed(const std::map<std::size_t, ClipCategory>& changes) const {
        auto tracks = before;
        // The indexes must be below the number of rows, since operator[] does not check them.
        for (const auto& [index, category] : changes)
            tracks[index].category = category;
        const auto& settings = CategorySettings::factory();
        // Sorting comes before renaming because numbers are dealt in the new track order. The old
        // tracks go in too, in their old order, to show which categories changed.
        return CategoryChangeNames::renamed(before, TrackOrdering::sorted(tracks, clips, settings), clips,
                                            settings);
    }
};

std::vector<std::string> namesIn(const std::vector<Track>& tracks) {
    std::vector<std::string> out;
    for (const auto& t : tracks)
        out.push_back(t.name);
    return out;
}

class CategoryChangeNamesTable : public ::testing::TestWithParam<CategoryNamesCase> {};

TEST_P(CategoryChangeNamesTable, NamesFollowTheCategory) {
    const auto& c = GetParam();
    const CategoryNamesRun run(c.tracks);
    // The comparison goes position by position, so a right name in the wrong place fails as well.
    EXPECT_THAT(namesIn(run.changed(c.changes)), ::testing::ElementsAreArray(c.expected));
}

const std::string syncTag = "dx-sync-dialogue";
using C = ClipCategory;

// In the first case index 1 becomes "SFX 1", and the former numbers 2 and 3 close up to 1 and 2,
// ahead of the untouched "SPEECH 1". In the fourth, "SFX 1" belongs to the AAF, so the joining
// track takes 2 although it sorts first. The last case sets speech on a speech track: the gaps at
// 2 and 3 stay, as renumbering needs a real change of category.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryChangeNamesTable,
    ::testing::Values(
        CategoryNamesCase{"a dialogue track into FX: its family closes ranks",
                          {{"SPEECH 1", C::speech},
                           {"Sync Dialogue 1", C::speech, syncTag},
                           {"Sync Dialogue 2", C::speech, syncTag},
                           {"Sync Dialogue 3", C::speech, syncTag},
                           {"UNKNOWN 1", C::unknown}},
                          {{1, C::sfx}},
                          {"Sync Dialogue 1", "Sync Dialogue 2", "SPEECH 1", "SFX 1", "UNKNOWN 1"}},
        CategoryNamesCase{"the sides of a pair share their new number",
                          {{"Sync Dialogue 1", C::speech, syncTag},
                           {"Sync Dialogue 2_L", C::speech, syncTag, false, "p"},
                           {"Sync Dialogue 2_R", C::speech, syncTag, false, "p"},
                           {"MUSIC 1", C::music}},
                          {{1, C::music}, {2, C::music}},
                          {"Sync Dialogue 1", "MUSIC 1_L", "MUSIC 1_R", "MUSIC 2"}},
        CategoryNamesCase{"joining a family numbers it in track order",
                          {{"Sync Dialogue 1", C::speech, syncTag}, {"SFX 1", C::sfx}, {"SFX 2", C::sfx}},
                          {{0, C::sfx}},
                          {"SFX 1", "SFX 2", "SFX 3"}},
        CategoryNamesCase{"a name the AAF gave stands and is numbered past",
                          {{"Sync Dialogue 1", C::speech, syncTag}, {"SFX 1", C::sfx, {}, true}},
                          {{0, C::sfx}},
                          {"SFX 2", "SFX 1"}},
        CategoryNamesCase{"a name in no category's form stands",
                          {{"Boom Mix", C::speech}, {"Lav", C::speech, {}, true}},
                          {{0, C::sfx}, {1, C::sfx}},
                          {"Boom Mix", "Lav"}},
        CategoryNamesCase{
            "a subcategory of the new category its clip carries names it",
            {{"Sync Dialogue 1", C::speech, "fx-ambience"}, {"Sync Dialogue 2", C::speech, syncTag}},
            {{0, C::sfx}},
            {"Sync Dialogue 1", "Ambience / backgrounds 1"}},
        CategoryNamesCase{
            "a re-cased family keeps its spelling",
            {{"Speech 1", C::speech}, {"Sync Dialogue 1", C::speech, syncTag}, {"Sfx 1", C::sfx}},
            {{1, C::sfx}},
            {"Speech 1", "Sfx 1", "Sfx 2"}},
        CategoryNamesCase{"a lone unnumbered name left behind stands",
                          {{"Sync Dialogue", C::speech, syncTag}, {"Sync Dialogue 2", C::speech, syncTag}},
                          {{1, C::unknown}},
                          {"Sync Dialogue", "UNKNOWN 1"}},
        CategoryNamesCase{"no category changed: nothing renamed",
                          {{"Sync Dialogue 2", C::speech, syncTag}, {"SFX 3", C::sfx}},
                          {{0, C::speech}},
                          {"Sync Dialogue 2", "SFX 3"}}),
    kadro::testing::LabelTestName{});

// A track the job creates carries its new name as the name it is made under too.
TEST(CategoryChangeNames, ACreatedTrackIsMadeUnderItsNewName) {
    CategoryNamesRun run({{"SPEECH 2", C::speech}});
    run.before[0].isAutoCreated = true;
    // Equal names are how the table above marks a name the AAF gave. The flag set just before
    // tells this track apart, so its name may still change.
    run.before[0].proToolsName = "SPEECH 2";
    const auto after = run.changed({{0, C::music}});
    // The old number 2 is not carried over: the track is alone in the music family, so numbering
    // starts at 1.
    EXPECT_EQ(after[0].name, "MUSIC 1");
    EXPECT_EQ(after[0].proToolsName, "MUSIC 1");
}

} // namespace
} // namespace kadro
