/*
 * Exercises the HitReconciler steps one at a time on small hand-made hit lists. The steps edit the
 * lists they are given: hits are dropped, merged, or moved between the instrument, categorizable
 * and general lists. The tests therefore build fresh lists for each call and then compare the
 * keywords left in them, order included.
 */
#include "NorviRenameKit/Pipeline/HitReconciler.h"

#include <gtest/gtest.h>

namespace norvi::rename {
namespace {

using Option = KnowledgeBase::Option;

// An end of 0 means "derive it from the keyword": hit("gtr", "G") covers 0 to 3, with the end
// exclusive. Tests about overlap pass both positions themselves, which lets a range differ from
// the keyword's length.
HitRef hit(const std::string& keyword, const std::string& category, std::optional<Option> option = std::nullopt,
           std::int32_t start = 0, std::int32_t end = 0) {
    auto h = std::make_shared<Hit>();
    h->keyword = keyword;
    h->category = category;
    h->instrument = keyword;
    h->option = option;
    h->start = start;
    h->end = end == 0 ? start + static_cast<std::int32_t>(keyword.size()) : end;
    return h;
}

std::vector<std::string> keywords(const HitList& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h->keyword);
    return out;
}

using V = std::vector<std::string>;

// A hit marked main gives way when a more particular hit of the same category is present,
// whichever comes first. With "mx", "music" and "vln" only one of the two main hits goes, and "mx"
// stays. A main hit of another category is left alone, as "mx" beside "dlg" shows.
TEST(Reconcil, GeneralWordGivesWayToParticularWord) {
    struct Case {
        HitList instruments;
        V expected;
    } cases[] = {
        {{hit("mx", "MUSIC", Option::main), hit("vln", "MUSIC")}, {"vln"}},
        {{hit("vln", "MUSIC"), hit("mx", "MUSIC", Option::main)}, {"vln"}},
        {{hit("mx", "MUSIC", Option::main), hit("music", "MUSIC", Option::main), hit("vln", "MUSIC")}, {"mx", "vln"}},
        {{hit("mx", "MUSIC", Option::main), hit("dlg", "DX")}, {"mx", "dlg"}},
    };
    // Not const, because the call edits the instrument list of the row itself.
    for (auto& c : cases) {
        HitList categorizable, general;
        HitReconciler::checkGeneralParticular(c.instruments, categorizable, general);
        EXPECT_EQ(keywords(c.instruments), c.expected);
    }
}

TEST(Reconcil, PercussionBecomesDrums) {
    HitList instruments{hit("perc", "PERCUSSION")}, categorizable, general;
    HitReconciler::checkGeneralParticular(instruments, categorizable, general);
    EXPECT_EQ(instruments.at(0)->category, "DRUMS");
}

TEST(Reconcil, PromotionOfCategorizableHits) {
    {
        // With no instrument found, the weak hit is promoted and loses its option, while the info
        // hit of another category becomes general information.
        HitList instruments, general;
        HitList categorizable{hit("vox", "MUSIC", Option::info), hit("hit", "FX", Option::weak)};
        HitReconciler::checkGeneralParticular(instruments, categorizable, general);
        EXPECT_EQ(keywords(instruments), V{"hit"});
        EXPECT_EQ(instruments[0]->option, std::nullopt);
        EXPECT_EQ(keywords(general), V{"vox"});
        EXPECT_TRUE(categorizable.empty());
    }
    {
        // Here both hits share the category MUSIC, so the info hit is promoted along with the weak
        // one and nothing is left for the general list.
        HitList instruments, general;
        HitList categorizable{hit("vox", "MUSIC", Option::info), hit("hit", "MUSIC", Option::weak)};
        HitReconciler::checkGeneralParticular(instruments, categorizable, general);
        EXPECT_EQ(keywords(instruments), (V{"vox", "hit"}));
        EXPECT_TRUE(general.empty());
    }
    {
        // An instrument is already there, so the info hit is not promoted even though the
        // categories match.
        HitList instruments{hit("vln", "MUSIC")}, general;
        HitList categorizable{hit("vox", "MUSIC", Option::info)};
        HitReconciler::checkGeneralParticular(instruments, categorizable, general);
        EXPECT_EQ(keywords(instruments), V{"vln"});
        EXPECT_EQ(keywords(general), V{"vox"});
    }
}

TEST(Reconcil, OverlappingNeighbours) {
    {
        // Ranges 0 to 3 and 1 to 5 overlap. The instrument wins over general information although
        // its range is the shorter one.
        HitList instruments{hit("gtr", "G", {}, 0, 3)};
        HitList general{hit("mono", "CH", {}, 1, 5)};
        HitReconciler::checkIntersections(instruments, general);
        EXPECT_EQ(keywords(instruments), V{"gtr"});
        EXPECT_TRUE(general.empty());
    }
    {
        // Between two instruments the longer range wins: 0 to 6 contains 3 to 6.
        HitList instruments{hit("guitar", "G", {}, 0, 6), hit("tar", "T", {}, 3, 6)}, general;
        HitReconciler::checkIntersections(instruments, general);
        EXPECT_EQ(keywords(instruments), V{"guitar"});
    }
    {
        // With equal ranges length cannot decide, and the later hit in the list stays.
        HitList instruments{hit("abc", "A", {}, 0, 3), hit("xyz", "X", {}, 0, 3)}, general;
        HitReconciler::checkIntersections(instruments, general);
        EXPECT_EQ(keywords(instruments), V{"xyz"});
    }
}

// The hits pushed aside are not lost: they move to the general list in their old order, including
// the one that stood before the strong hit.
TEST(Reconcil, StrongInstrumentPushesOthersAside) {
    HitList instruments{hit("a", "A"), hit("tone", "OTHERS", Option::strong), hit("b", "B")}, general;
    HitReconciler::applyStrongInstrument(instruments, general);
    EXPECT_EQ(keywords(instruments), V{"tone"});
    EXPECT_EQ(keywords(general), (V{"a", "b"}));
}

TEST(Reconcil, SameGroupMerges) {
    HitList three{hit("vln", "STRINGS"), hit("vla", "STRINGS"), hit("vc", "STRINGS")};
    HitReconciler::checkSameGroup(three);
    // An assertion that stops the test, since the lines below index the first element.
    ASSERT_EQ(three.size(), 1u);
    // The merged hit stands for no single knowledge base entry, so its id is -1. It takes the
    // category as its instrument name, joins the keywords with spaces and has an empty range.
    EXPECT_EQ(three[0]->entryId, -1);
    EXPECT_EQ(three[0]->keyword, "vln vla vc");
    EXPECT_EQ(three[0]->instrument, "STRINGS");
    EXPECT_EQ(three[0]->start, three[0]->end);

    // Different categories prevent the merge.
    HitList two{hit("vln", "STRINGS"), hit("gtr", "GUITARS")};
    HitReconciler::checkSameGroup(two);
    EXPECT_EQ(two.size(), 2u);
}

} // namespace
} // namespace norvi::rename
