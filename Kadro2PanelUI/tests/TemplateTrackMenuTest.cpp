// The template-track menu's contents: the search filter and the list states under the first entry.
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackMenuModel.h"

#include <gmock/gmock.h>

namespace kadro {
namespace {

using Menu = TemplateTrackMenuModel;
using Kind = TemplateTrack::Kind;

// Later tests use these positions: 1 has no colour, 2 is a folder and 4 is of another kind. VOX
// Lead lies in the folder Music, so a search for the folder's name can show whether the parent
// counts as a match.
std::vector<TemplateTrack> menuTracks() {
    return {{"Dialog 1", 0xFF3366CCu, Kind::audio, std::nullopt},
            {"VOX Lead", std::nullopt, Kind::audio, "Music"},
            {"Music", 0xFF00AA00u, Kind::folder, std::nullopt},
            {"Café", std::nullopt, Kind::audio, std::nullopt},
            {"Bus", std::nullopt, Kind::other, std::nullopt}};
}

std::vector<std::string> menuTrackNames(const std::vector<TemplateTrack>& tracks) {
    std::vector<std::string> out;
    for (const auto& t : tracks)
        out.push_back(t.name);
    return out;
}

TEST(TemplateTrackMenuTest, FilterTrimsBlanksIgnoresCaseAndKeepsAccents) {
    using ::testing::ElementsAre;
    const auto tracks = menuTracks();
    EXPECT_EQ(menuTrackNames(Menu::filtered(tracks, "   ")), menuTrackNames(tracks));
    // A tab and a no-break space count as blanks too, so nothing is left of the query and the full
    // list comes back.
    EXPECT_EQ(menuTrackNames(Menu::filtered(tracks, "\t\u00A0")), menuTrackNames(tracks));
    EXPECT_THAT(menuTrackNames(Menu::filtered(tracks, " vox ")), ElementsAre("VOX Lead"));
    // An accent is part of the letter: a plain "e" does not find "é", although the upper-case "É"
    // below does.
    EXPECT_TRUE(Menu::filtered(tracks, "cafe").empty());
    EXPECT_THAT(menuTrackNames(Menu::filtered(tracks, "CAFÉ")), ElementsAre("Café"));
    EXPECT_THAT(menuTrackNames(Menu::filtered(tracks, "Cafe\u0301")), ElementsAre("Café")); // decomposed accent
    EXPECT_THAT(menuTrackNames(Menu::filtered(tracks, "mus")), ElementsAre("Music")); // not the track inside it
}

// A failure comes before everything else, then loading, then an empty list, then a query without
// matches; entries appear only when none of these holds.
TEST(TemplateTrackMenuTest, ListStatesUnderTheFirstEntry) {
    struct Case {
        const char* name;
        std::optional<std::vector<TemplateTrack>> tracks;
        std::optional<QString> failure;
        QString query;
        Menu::Body body;
        std::optional<QString> note;
    };
    // Absent tracks mean loading, whatever the query. An empty list reports "No tracks found" even
    // with a query, since the query is not the cause. The filter trims " zz ", but the note quotes
    // it as typed.
    const std::vector<Case> cases{
        {"loading", std::nullopt, std::nullopt, "dia", Menu::Body::loading, std::nullopt},
        {"failure over loading", std::nullopt, "Pro Tools is gone", "", Menu::Body::failure, "Pro Tools is gone"},
        {"failure over tracks", menuTracks(), "Pro Tools is gone", "", Menu::Body::failure, "Pro Tools is gone"},
        {"empty list with a query", std::vector<TemplateTrack>{}, std::nullopt, "x", Menu::Body::note, "No tracks found"},
        {"no match keeps the spaces", menuTracks(), std::nullopt, " zz ", Menu::Body::note, "No tracks match \" zz \""},
        {"entries", menuTracks(), std::nullopt, "", Menu::Body::entries, std::nullopt},
    };
    for (const auto& c : cases) {
        const Menu menu{"New Track", std::nullopt, c.tracks, c.failure};
        EXPECT_EQ(menu.body(c.query), c.body) << c.name;
        EXPECT_EQ(menu.note(c.query), c.note) << c.name;
        // With no track chosen, the first entry is checked in each of these states, including
        // loading and failure.
        EXPECT_EQ(menu.firstEntry(), (Menu::Entry{"New Track", std::nullopt, std::nullopt, true, std::nullopt})) << c.name;
    }
}

TEST(TemplateTrackMenuTest, EntriesCarryDotTagAndTheExactChoice) {
    // The second value is the name of the chosen track. It checks the entry with exactly that name
    // and unchecks the first entry.
    const Menu menu{"New Track", "Dialog 1", menuTracks(), std::nullopt};
    const auto entries = menu.entries("");
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0], (Menu::Entry{"Dialog 1", 0xFF3366CCu, std::nullopt, true, "Dialog 1"}));
    // A track without a colour still gets a dot of its own, unlike the first entry, which has
    // none.
    EXPECT_EQ(entries[1].dot, Menu::uncolouredDot);
    EXPECT_EQ(entries[2].tag, "Folder");
    EXPECT_EQ(entries[4].tag, "Other");
    EXPECT_FALSE(menu.firstEntry().isChecked);

    const Menu missing{"New Track", "dialog 1", menuTracks(), std::nullopt}; // case matters: nothing checked
    for (const auto& e : missing.entries(""))
        EXPECT_FALSE(e.isChecked);
    // A chosen name that matches no track does not fall back to the first entry, which is checked
    // only when there is no choice at all.
    EXPECT_FALSE(missing.firstEntry().isChecked);
}

} // namespace
} // namespace kadro
