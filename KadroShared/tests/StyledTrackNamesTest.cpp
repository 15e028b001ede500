// The one naming rule of the session's tracks: the style, side suffixes kept, taken names numbered.
#include "KadroShared/Models/Settings/StyledTrackNames.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Style = ImportSettings::NamingStyle;
using Rename = StyledTrackNames::Rename;

} // namespace

// GoogleTest finds this printer by argument-dependent lookup in the namespace of the printed type.
// That lookup skips unnamed namespaces, so the function has to stand in kadro itself, between the
// two unnamed blocks. Without it a failed comparison would not print the three names.
void PrintTo(const StyledTrackNames::Rename& r, std::ostream* os) {
    *os << r.from << " -> " << r.styled << " -> " << r.to;
}

namespace {

// An expected entry gives the old name, the name in the style, and the name finally used once
// collisions are settled. The last two differ only when a number was needed. A name the style
// leaves alone gives no entry, so "Dialog" and "Sfx 2_R" yield an empty list.
TEST(StyledTrackNames, RenamesNamesTheStyleChangesApartFromTakenOnes) {
    struct Case {
        const char* what;
        Style style;
        std::vector<std::string> names;
        std::set<std::string> taken;
        std::vector<Rename> expected;
    };
    // Names collide regardless of letter case: "FOLEY  STEPS" blocks "Foley  Steps", which becomes
    // "Foley  Steps 1". A sided name takes its number in brackets ahead of the suffix, as in
    // "Unknown 1 (2)_L". When two names reach one styled form, neither gets it bare: they end in 1
    // and 2.
    const std::vector<Case> cases = {
        {"side suffixes keep their case",
         Style::titleCasing,
         {"UNKNOWN 1_L", "UNKNOWN 1_R"},
         {"UNKNOWN 1_L", "UNKNOWN 1_R"},
         {{"UNKNOWN 1_L", "Unknown 1_L", "Unknown 1_L"}, {"UNKNOWN 1_R", "Unknown 1_R", "Unknown 1_R"}}},
        {"a taken styled side numbered before its suffix",
         Style::titleCasing,
         {"UNKNOWN 1_L"},
         {"UNKNOWN 1_L", "Unknown 1_L"},
         {{"UNKNOWN 1_L", "Unknown 1_L", "Unknown 1 (2)_L"}}},
        {"taken in another letter case",
         Style::titleCasing,
         {"foley  steps"},
         {"foley  steps", "FOLEY  STEPS"},
         {{"foley  steps", "Foley  Steps", "Foley  Steps 1"}}},
        {"a taken name numbered",
         Style::titleCasing,
         {"foley steps"},
         {"foley steps", "Foley Steps"},
         {{"foley steps", "Foley Steps", "Foley Steps 1"}}},
        {"its own name does not count as taken", Style::titleCasing, {"DX"}, {"DX"}, {{"DX", "Dx", "Dx"}}},
        {"a collision name in the style",
         Style::titleCasing,
         {"DX (imported)"},
         {"DX", "DX (imported)"},
         {{"DX (imported)", "Dx (imported)", "Dx (imported)"}}},
        {"names already in the style stay", Style::titleCasing, {"Dialog", "Sfx 2_R"}, {"Dialog"}, {}},
        {"upper case", Style::uppercase, {"Sfx 2_R", "MUSIC"}, {}, {{"Sfx 2_R", "SFX 2_R", "SFX 2_R"}}},
        {"a name listed twice is renamed once",
         Style::lowercase,
         {"Amb", "Amb"},
         {"Amb"},
         {{"Amb", "amb", "amb"}}},
        {"two names one styled name", Style::capitalize, {"FX ONE", "Fx ONE"}, {}, {{"FX ONE", "Fx one", "Fx one 1"}, {"Fx ONE", "Fx one", "Fx one 2"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyledTrackNames::renames(c.names, c.taken, c.style), c.expected) << c.what;
}

// Unlike renames, this returns one name for each input, in input order, unchanged ones included.
// In the last check "other sfx" becomes "Other Sfx", which equals the kept "Other SFX" but for
// case, and so ends as "Other Sfx 1".
TEST(StyledTrackNames, OfGivesEveryNameAsTheSessionBearsIt) {
    EXPECT_EQ(StyledTrackNames::of({"UNKNOWN 1_L", "UNKNOWN 1_R", "SFX 2", "Dialog"}, Style::titleCasing),
              (std::vector<std::string>{"Unknown 1_L", "Unknown 1_R", "Sfx 2", "Dialog"}));
    // A track already bearing the styled name keeps it; the other is numbered.
    EXPECT_EQ(StyledTrackNames::of({"FX", "Fx"}, Style::titleCasing), (std::vector<std::string>{"Fx 1", "Fx"}));
    EXPECT_EQ(StyledTrackNames::of({}, Style::uppercase), std::vector<std::string>{});
    // Kept names (a template's tracks) stand exactly, and a styled name may not take one of them.
    EXPECT_EQ(StyledTrackNames::of({"Other SFX", "MX temp", "other sfx", "SFX 2"}, Style::titleCasing,
                                   {"Other SFX", "MX temp"}),
              (std::vector<std::string>{"Other SFX", "MX temp", "Other Sfx 1", "Sfx 2"}));
}

} // namespace
} // namespace kadro
