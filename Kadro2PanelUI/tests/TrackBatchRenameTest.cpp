/*
 * Checks the naming rules behind a batch rename on plain lists of strings, with no project or
 * window. One table feeds names and a method, which replaces text, adds text or numbers the names,
 * and expects one proposal for each name. The other takes proposals together with the names of
 * other tracks and expects them to be made distinct. The two steps are tested apart, so a proposal
 * may still clash with another name.
 */
#include "Kadro2PanelUI/Core/Services/Project/TrackBatchRename.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Names = std::vector<std::string>;
using Replace = TrackBatchRename::Replace;
using Add = TrackBatchRename::Add;
using Format = TrackBatchRename::Format;

TEST(TrackBatchRename, ProposesNamesByEachMethod) {
    struct Case {
        const char* what;
        Names names;
        TrackBatchRename::Method method;
        Names proposed;
    };
    // A counter is padded to five characters with its sign, so 7 gives 00007 and -3 gives -0003. A
    // start that is not a whole 64-bit number falls back to 1. Counting from 9223372036854775806
    // leaves room for two names, and the third keeps its own.
    const Case cases[] = {
        {"replace", {"Dx 1", "Fx"}, Replace{"Dx", "DIA"}, {"DIA 1", "Fx"}},
        {"replace to nothing keeps the name", {"Dx"}, Replace{"Dx", ""}, {"Dx"}},
        {"replace trims the result", {"Dx Boom"}, Replace{"Boom", ""}, {"Dx"}},
        {"replace left to right, no overlaps", {"aaa"}, Replace{"aa", "b"}, {"ba"}},
        {"replace is case-sensitive", {"dx"}, Replace{"Dx", "DIA"}, {"dx"}},
        {"empty find", {" Dx "}, Replace{"", "x"}, {" Dx "}},
        {"add after", {"Music"}, Add{" (alt)", false}, {"Music (alt)"}},
        {"add before", {"Door"}, Add{"FX_", true}, {"FX_Door"}},
        {"add nothing", {"Door", " Wind"}, Add{"", true}, {"Door", " Wind"}},
        {"plain numbers after",
         {"a", "b", "c"},
         Format{false, "Dialog", "1", false},
         {"Dialog 1", "Dialog 2", "Dialog 3"}},
        {"counter after", {"a", "b"}, Format{true, "Dialog", "7", false}, {"Dialog00007", "Dialog00008"}},
        {"counter before", {"a"}, Format{true, " Dialog ", "7", true}, {"00007Dialog"}},
        {"empty custom name numbers the names",
         {"Door", "Wind"},
         Format{false, "", "", true},
         {"1 Door", "2 Wind"}},
        {"start of letters", {"a"}, Format{false, "X", "abc", false}, {"X 1"}},
        {"start of spaces", {"a"}, Format{false, "X", "  ", false}, {"X 1"}},
        {"start with spaces around", {"a"}, Format{false, "X", " 12 ", false}, {"X 12"}},
        {"negative start", {"a", "b"}, Format{true, "X", "-3", false}, {"X-0003", "X-0002"}},
        {"plus sign", {"a"}, Format{false, "X", "+5", false}, {"X 5"}},
        {"two signs", {"a"}, Format{false, "X", "+-5", false}, {"X 1"}},
        {"not an integer", {"a"}, Format{false, "X", "1.5", false}, {"X 1"}},
        {"start beyond 64 bits", {"a"}, Format{false, "X", "9223372036854775808", false}, {"X 1"}},
        {"numbers past the 64-bit limit keep the name",
         {"a", "b", "c"},
         Format{true, "X", "9223372036854775806", false},
         {"X9223372036854775806", "X9223372036854775807", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TrackBatchRename::proposed(c.names, c.method), c.proposed);
    }
}

TEST(TrackBatchRename, UniquifiesIgnoringCaseAgainstOthersAndEarlierProposals) {
    struct Case {
        Names proposed;
        Names others;
        Names unique;
    };
    // A number is added from 2 upwards until the name is free. In the third case A is taken, so it
    // becomes A 2. That takes the name of the second proposal, which becomes A 2 2.
    const Case cases[] = {
        {{"Music", "music"}, {"MUSIC"}, {"Music 2", "music 3"}},
        {{"Music", "music"}, {}, {"Music", "music 2"}},
        {{"A", "A 2"}, {"A"}, {"A 2", "A 2 2"}},
        {{}, {"A"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackBatchRename::uniquified(c.proposed, c.others), c.unique);
}

} // namespace
} // namespace kadro
