// Template reconciliation: names that denote one track, verdicts on a template against a session, and
// which of the template's copies go, in what order.
#include "KadroApp/Pipeline/Template/TemplateReconciliation.h"
#include "KadroApp/tests/ListedTrack.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::listedTrack;
using Reconcile = TemplateReconciliation;
using ReconcileKind = ProToolsTrackInfo::Kind;

// An empty parent stands for the top level. The parent comes before the kind here, while
// listedTrack takes the kind first, so the arguments change places on the way through.
ProToolsTrackInfo reconcileTrack(std::string name, std::string parent = {},
                                 ReconcileKind kind = ReconcileKind::audio) {
    return listedTrack(std::move(name), kind, std::move(parent));
}
ProToolsTrackInfo reconcileFolder(std::string name, std::string parent = {}) {
    return reconcileTrack(std::move(name), std::move(parent), ReconcileKind::basicFolder);
}
std::vector<ProToolsTrackInfo> reconcileSession(std::initializer_list<const char*> names) {
    std::vector<ProToolsTrackInfo> out;
    for (const char* n : names)
        out.push_back(reconcileTrack(n));
    return out;
}

TEST(TemplateReconciliationTest, CanonicalNames) {
    // The canonical form folds case, accented letters included, trims blanks at both ends and
    // drops one trailing width in brackets. Only a width goes: "Music (Live)" keeps its brackets,
    // and "Amb (mono) (Stereo)" loses just the last pair and becomes "amb (mono)". A name made of
    // nothing but a width or blanks ends up empty.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Dialog 1 (Stereo)", "dialog 1"},
        {" dialog 1 ", "dialog 1"},
        {"\tDX\u00A0\u3000", "dx"},
        {"FX (5.1)", "fx"},
        {"Room(mono)", "room"},
        {"Amb ( LCRS )", "amb"},
        {"Atmos (7.1.4)", "atmos"},
        {"Music (Live)", "music (live)"},
        {"Amb (mono) (Stereo)", "amb (mono)"},
        {"(Stereo)", ""},
        {"   ", ""},
        {"Line\n", "line\n"}, // line breaks are not trimmed
        {"ÉCHO", "écho"},
        {"Mono (x", "mono (x"},
    };
    for (const auto& [name, canonical] : cases)
        EXPECT_EQ(Reconcile::canonical(name), canonical) << name;
}

TEST(TemplateReconciliationTest, Verdicts) {
    using Collisions = Reconcile::Collisions;
    struct Case {
        std::vector<std::string> rows;
        std::vector<ProToolsTrackInfo> session;
        Reconcile::Verdict expected;
    };
    // Collisions come back in the session's order and spelling, the free rows in row order with
    // repeats kept. Rows B, A, C against the session A, X, B give {A, B} and {C}. The session's
    // "Amb" and "amb (stereo)" share one canonical name, so the row "AMB" reports just the first
    // of them.
    const std::vector<Case> cases{
        {{}, {}, Reconcile::NoRows{}},
        {{}, reconcileSession({"A"}), Reconcile::NoRows{}},
        {{"A"}, {}, Reconcile::NoCollisions{}},
        {{"C", "C"}, reconcileSession({"A"}), Reconcile::NoCollisions{}},
        {{"Dialog (Stereo)"}, reconcileSession({"DIALOG"}), Reconcile::AllPresent{}},
        {{"Dialog (Alt)"}, reconcileSession({"Dialog"}), Reconcile::NoCollisions{}},
        {{"FX", "fx (mono)"}, reconcileSession({"FX"}), Reconcile::AllPresent{}},
        {{"AMB", "X"}, reconcileSession({"Amb", "amb (stereo)"}), Collisions{{"Amb"}, {"X"}}},
        {{"B", "A", "C"}, reconcileSession({"A", "X", "B"}), Collisions{{"A", "B"}, {"C"}}},
        {{"C", "C", "A"}, reconcileSession({"A"}), Collisions{{"A"}, {"C", "C"}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Reconcile::verdict(cases[i].rows, cases[i].session), cases[i].expected) << "case " << i;
}

TEST(TemplateReconciliationTest, DuplicatesMatchByCanonicalName) {
    const std::vector<ProToolsTrackInfo> imported{
        reconcileTrack("DX Main", "DX"), reconcileTrack("dialog (Mono)", "DX"), reconcileTrack("MX")};
    // "Dialog" finds "dialog (Mono)" through the shared canonical form, and "Score" finds nothing
    // and adds nothing. The parent folder plays no part: DX Main sits in DX as well and is not
    // returned.
    const auto found = Reconcile::duplicates(imported, {"Dialog", "Score"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "dialog (Mono)");
}

TEST(TemplateReconciliationTest, DeletionOrder) {
    // A track in live that is missing from doomed is a survivor, and survivors decide which
    // folders may go. In the looping case B survives, so its parent A is kept; the climb from A
    // leads back to B and has to stop there.
    struct Case {
        const char* what;
        std::vector<ProToolsTrackInfo> doomed;
        std::vector<ProToolsTrackInfo> live;
        Reconcile::DeletionOrder expected;
    };
    const auto music = reconcileFolder("Music");
    const auto score = reconcileTrack("Score", "Music");
    // FX ⊃ Amb ⊃ Wind, all doomed, listed outer folder first.
    const auto fx = reconcileFolder("FX");
    const auto amb = reconcileFolder("Amb", "FX");
    const auto wind = reconcileTrack("Wind", "Amb");
    // An expectation holds the names to delete, then the doomed names that stay, in the order of
    // doomed. Deletion runs from the inside out, so a folder comes after its contents. With Door
    // surviving in FX, FX stays and so does Amb directly inside it, but Wind sits one level
    // further down, in Amb, and is deleted.
    const std::vector<Case> cases{
        {"nothing to go", {}, {music, score}, {{}, {}}},
        {"a folder with a track the session lacked stays, with its doomed track",
         {music, score},
         {music, score, reconcileTrack("Source", "Music")},
         {{}, {"Music", "Score"}}},
        {"tracks before their folder", {music, score}, {music, score}, {{"Score", "Music"}, {}}},
        {"a doomed folder inside a doomed folder goes first",
         {fx, amb, wind},
         {fx, amb, wind},
         {{"Wind", "Amb", "FX"}, {}}},
        {"a survivor two levels down keeps every folder above it",
         {fx, amb, wind},
         {fx, amb, wind, reconcileTrack("Rain", "Amb")},
         {{}, {"FX", "Amb", "Wind"}}},
        {"a doomed track directly inside a kept folder stays with it; one level deeper it goes",
         {fx, amb, wind},
         {fx, amb, wind, reconcileTrack("Door", "FX")},
         {{"Wind"}, {"FX", "Amb"}}},
        {"looping parents end the climb",
         {reconcileFolder("A", "B")},
         {reconcileFolder("A", "B"), reconcileFolder("B", "A")},
         {{}, {"A"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reconcile::deletionOrder(c.doomed, c.live), c.expected) << c.what;
}

} // namespace
} // namespace kadro
