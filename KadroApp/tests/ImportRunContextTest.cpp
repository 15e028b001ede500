// The step vocabulary and the run context: rows, step errors, name lookups and the multi-AAF plans.
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/Pipeline/ImportStepError.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(ImportRowTest, RowsFromTextAndTheirTexts) {
    EXPECT_EQ(enumFromText<ImportRow>("importingAAFs"), ImportRow::importingAAFs);
    // The text must match the case name exactly, including its first letter.
    EXPECT_EQ(enumFromText<ImportRow>("ImportingAAFs"), std::nullopt);
    EXPECT_EQ(enumFromText<ImportRow>(""), std::nullopt);
    const auto rows = allCases<ImportRow>();
    // The order is that of the declaration, not of a run: cleaningUpTracks comes last here, while
    // an AAF pipeline lists it before coloringTracks.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front(), ImportRow::preparingTracks);
    EXPECT_EQ(rows.back(), ImportRow::cleaningUpTracks);
    EXPECT_EQ(title(ImportRow::importingAAFs), "Importing AAF");
    // The two import rows share one pending text, so a change to one has to reach the other.
    EXPECT_EQ(pendingDetail(ImportRow::importingAAFs), pendingDetail(ImportRow::importing));
    for (auto row : rows) EXPECT_FALSE(title(row).empty() || pendingDetail(row).empty());
}

TEST(ImportRowTest, StepErrorsDifferByPartialFlag) {
    // Equality covers the partial flag and the issue items, not just the message, so tests can
    // compare whole errors.
    EXPECT_NE(ImportStepError("x", true), ImportStepError("x", false));
    EXPECT_EQ(ImportStepError("x", true, {IssueItem{"A", {}, {}}}), ImportStepError("x", true, {IssueItem{"A", {}, {}}}));
}

TEST(ImportRunContextTest, ProToolsNameLooksUpLiveThenRenamedThenProjectName) {
    testing::ScriptedProToolsSession session;
    ImportRunContext context(ImportJob{}, session, nullptr);
    Track both;
    both.id = EntityID<Track>{Uuid::random()};
    both.proToolsName = "Dialog";
    // The copy gets a fresh id and another Pro Tools name, so neither map has a key for it:
    // liveNames is looked up by id, renamedForImport by proToolsName. Its `name` does match a key
    // of the second map, which must not count.
    Track byName = both;
    byName.id = EntityID<Track>{Uuid::random()};
    byName.name = "Dialog";
    byName.proToolsName = "DX";
    context.liveNames[both.id] = "Dialog.2";
    context.renamedForImport["Dialog"] = "Dialog (imported)";
    EXPECT_EQ(context.proToolsName(both), "Dialog.2");
    EXPECT_EQ(context.proToolsName(byName), "DX"); // `name` is never a key
    // With the live name gone, the same track falls through to the rename noted under "Dialog".
    context.liveNames.clear();
    EXPECT_EQ(context.proToolsName(both), "Dialog (imported)");
}

TEST(ImportRunContextTest, DetailBeforeTheFirstStepChangesNothing) {
    testing::ScriptedProToolsSession session;
    int reported = 0;
    ImportRunContext context(ImportJob{}, session, [&](ImportRow, const std::string&) { ++reported; });
    // No step has set a row yet, so there is nothing to report the detail on and the callback is
    // not called. Setting currentRow is what opens the way.
    context.reportDetail("early");
    EXPECT_EQ(reported, 0);
    context.currentRow = ImportRow::importing;
    context.reportDetail("now");
    EXPECT_EQ(reported, 1);
}

TEST(ImportRunContextTest, EffectivePlansLayConsolidationsOverImportNames) {
    MultiAAFRunState state;
    EXPECT_TRUE(state.effectivePlans().empty());
    state.plans[0] = MultiAAFEntryImportPlan{{{1, "A.1"}}, {{"A", "A.1"}}};
    state.plans[1] = MultiAAFEntryImportPlan{{{0, "B.1"}}, {{"B", "B.1"}, {"C", "C"}}};
    // B has an import name that the consolidation replaces, C is not mentioned and keeps its own,
    // and D is unknown to the plan and gets added. Plan 0 has no consolidation and comes back
    // unchanged.
    state.consolidations[1] = {{"B", "Dialog"}, {"D", "FX"}};
    const auto plans = state.effectivePlans();
    EXPECT_EQ(plans.at(0), state.plans[0]);
    EXPECT_EQ(plans.at(1).importNameByOriginalTrack,
              (std::map<std::string, std::string>{{"B", "Dialog"}, {"C", "C"}, {"D", "FX"}}));
    EXPECT_EQ(plans.at(1).trackRenames, state.plans[1].trackRenames);
    EXPECT_EQ(state.plans[1].importNameByOriginalTrack.at("B"), "B.1"); // the plans stay as they were
}

TEST(MultiAAFEntryImportPlanTest, CodesRawIndexesAsDecimalKeysAndRequiresBothMembers) {
    // JSON object keys are strings, so index 12 is written as "12" and read back as a number.
    const MultiAAFEntryImportPlan plan{{{0, "Dialog.1"}, {12, "FX.1"}}, {{"Dialog", "Dialog.1"}}};
    const auto json = encode(plan);
    EXPECT_EQ(json, Json::parse(R"({"trackRenames":{"0":"Dialog.1","12":"FX.1"},)"
                                R"("importNameByOriginalTrack":{"Dialog":"Dialog.1"}})"));
    EXPECT_EQ(decode<MultiAAFEntryImportPlan>(json), plan);
    // The whole key has to be an integer: "1.5" is refused, not cut to 1. A missing member is an
    // error too, even though an empty one is allowed.
    for (const char* bad : {R"({"trackRenames":{"x":"A"},"importNameByOriginalTrack":{}})",
                            R"({"trackRenames":{"1.5":"A"},"importNameByOriginalTrack":{}})",
                            R"({"trackRenames":{}})", R"({"importNameByOriginalTrack":{}})"})
        EXPECT_THROW(decode<MultiAAFEntryImportPlan>(Json::parse(bad)), DecodingError) << bad;
}

} // namespace
} // namespace kadro
