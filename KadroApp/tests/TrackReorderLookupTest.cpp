// The lookups and waits behind track moves and scrolls: pop-up windows, menu items, entries and their
// highlight, track groups and name controls, and a control settling, on the stand-in's window model.
#include "AutomationFixture.h"

#include "KadroApp/Automation/ProToolsTrackReorder.h"

#include <gmock/gmock.h>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using Reorder = ProToolsTrackReorder;

namespace {

class TrackReorderLookup : public AutomationFixture {
protected:
    Reorder::Input input() {
        const auto env = environment();
        return Reorder::Input{ProToolsKeyboard{env.isFrontmost, env.frontmostBundleIdentifier, env.pressKey,
                                               env.selectAll, env.typeText, env.click},
                              env.pressShortcut, env.holdUserInput, env.wait.clock, env.reorderTiming};
    }
    // Gives the element a frame by default, because the item lookup passes over menu items that
    // have none.
    static Element framedAt(std::string role, std::optional<std::string> title, AXPoint at = {0, 0},
                            AXSize size = {100, 20}) {
        Element e{std::move(role), std::nullopt, std::move(title)};
        e.position = at;
        e.size = size;
        return e;
    }
    // Builds what popUpWindows() takes for a menu: a window with the dialog subrole and no title.
    Id popUp(AXPoint at = {100, 100}, AXSize size = {200, 100}) {
        Element window{"AXWindow", "AXDialog"};
        window.position = at;
        window.size = size;
        return model->addWindow(app.id(), window);
    }
    Id entry(Id menu, std::optional<std::string> title, bool enabled = true) {
        Element item = framedAt("AXMenuItem", std::move(title));
        item.enabled = enabled;
        return model->addChild(menu, item);
    }
    // The Edit window Pro Tools opens with.
    Id editWindow() { return std::get<std::vector<Id>>(model->attribute(app.id(), "AXWindows")).front(); }
    // Passes an absent node through as nullopt, so a lookup's result can be compared with an
    // optional title in one step.
    std::optional<std::string> titleOf(const std::optional<AXNode>& node) {
        return node ? run(node->title()) : std::nullopt;
    }

    // Launched while the test object is being constructed, before SetUp, so the helpers and every
    // test body can rely on it.
    AXNode app = launchProTools();
};

} // namespace

TEST_F(TrackReorderLookup, PopUpWindowsAreUntitledDialogsAndCoverAGrownFrame) {
    const Id menu = popUp({100, 100}, {200, 100});
    model->addWindow(app.id(), Element{"AXWindow", "AXDialog", "Missing Files"});
    model->addWindow(app.id(), Element{"AXWindow", "AXStandardWindow"});
    EXPECT_THAT(run(Reorder::popUpWindows(app)), ElementsAre(node(menu)));

    struct Case {
        AXPoint point;
        bool covered;
    };
    // The frame spans 100 to 300 across and 100 to 200 down and is grown by 4 on each side. The
    // near edge belongs to it and the far edge does not: 96 is covered and 95.9 is not, 303.9 is
    // covered and 304 is not.
    for (const auto& [point, covered] :
         {Case{{96, 150}, true}, Case{{95.9, 150}, false}, Case{{303.9, 150}, true}, Case{{304, 150}, false},
          Case{{200, 96}, true}, Case{{200, 204}, false}}) {
        SCOPED_TRACE(point.x);
        EXPECT_EQ(run(Reorder::covers(node(menu), point)), covered);
    }
    // A window without a frame covers nothing, not even the origin; it must not pass for one of
    // zero size at (0, 0) that has been grown.
    EXPECT_FALSE(
        run(Reorder::covers(node(model->addWindow(app.id(), Element{"AXWindow", "AXDialog"})), {0, 0})));
}

TEST_F(TrackReorderLookup, ItemByExactThenPrefixThenCaseInsensitiveContains) {
    struct Case {
        std::vector<std::string> labels;
        std::string expected;
    };
    // The better kind of match wins over the earlier place: "Move to Top" comes first and matches
    // as a prefix, but the exact "Move to" behind it is taken.
    for (const auto& [labels, expected] :
         {Case{{"Move to Top", "Move to"}, "Move to"}, Case{{"Hide", "Move to Top"}, "Move to Top"},
          Case{{"Please move to", "Hide"}, "Please move to"}}) {
        SCOPED_TRACE(expected);
        // A new menu for each case, so that labels of the case before cannot match.
        const Id menu = popUp();
        for (const auto& label : labels)
            model->addChild(menu, framedAt("AXMenuItem", label));
        EXPECT_EQ(titleOf(run(Reorder::item(node(menu), "Move to"))), expected);
    }
    // The label is the title when there is one, even empty; items without a frame are no candidates.
    const Id menu = popUp();
    Element valued = framedAt("AXMenuItem", "");
    valued.value = std::string("Move to");
    model->addChild(menu, valued);
    model->addChild(menu, Element{"AXMenuItem", std::nullopt, "Move to"});
    EXPECT_FALSE(run(Reorder::item(node(menu), "Move to")));
}

TEST_F(TrackReorderLookup, DestinationAndHighlightCountOnlyReadableEntries) {
    const Id exact = popUp();
    entry(exact, "Audio 1");
    entry(exact, "audio 1");
    // The exact spelling wins although "Audio 1" comes earlier and matches without case. The next
    // check has no exact match and falls back to the first one that differs only in case, index 0.
    EXPECT_EQ(run(Reorder::destination("audio 1", node(exact))),
              (Reorder::Destination{1, {"Audio 1", "audio 1"}}));
    EXPECT_EQ(run(Reorder::destination("AUDIO 1", node(exact)))->index, 0);
    EXPECT_FALSE(run(Reorder::destination("Bass", node(exact))));

    const Id menu = popUp();
    entry(menu, "Top");
    entry(menu, "Off", false);
    entry(menu, "");
    const Id wanted = entry(menu, "Dlg");
    const auto destination = run(Reorder::destination("Dlg", node(menu)));
    // The disabled and the blank entry are left out of the list, so "Dlg" has index 1 although it
    // is the fourth child. The index is a number of steps for the highlight walk and not a
    // position among the children.
    EXPECT_EQ(destination, (Reorder::Destination{1, {"Top", "Dlg"}}));

    EXPECT_EQ(run(Reorder::highlightedIndex(node(menu), destination->entries)), std::nullopt);
    model->setAttribute(menu, "AXSelectedChildren", std::vector<Id>{wanted});
    EXPECT_EQ(run(Reorder::highlightedIndex(node(menu), destination->entries)), 1);
    // A highlight on an entry outside the readable list has no index there, so the result is the
    // same as for no highlight at all.
    const Id unlabelled = entry(menu, "");
    model->setAttribute(menu, "AXSelectedChildren", std::vector<Id>{unlabelled});
    EXPECT_EQ(run(Reorder::highlightedIndex(node(menu), destination->entries)), std::nullopt);
}

TEST_F(TrackReorderLookup, WaitsPollToTheirLimitAndProbeOnceMoreAtTheDeadline) {
    const auto in = input();
    popUp({900, 600});
    const auto start = clock->now();
    // The pop-up at (900, 600) does not cover the point (10, 10), so the wait has to run to its
    // limit even though a new window is open.
    EXPECT_FALSE(run(Reorder::awaitPopUpWindow(app, {}, AXPoint{10, 10}, 100ms, in)));
    EXPECT_EQ(clock->now() - start, 100ms);
    // The last sleep is cut from 40 to 20 ms, so the final probe falls exactly on the 100 ms limit
    // and not beyond it.
    EXPECT_THAT(clock->sleeps(), ElementsAre(40ms, 40ms, 20ms));

    // Without a point any new pop-up will do; a known one never.
    const auto known = run(Reorder::popUpWindows(app));
    EXPECT_TRUE(run(Reorder::awaitPopUpWindow(app, {}, std::nullopt, 100ms, in)));
    EXPECT_FALSE(run(Reorder::awaitPopUpWindow(app, known, std::nullopt, 100ms, in)));

    const auto sleepsBefore = clock->sleeps().size();
    // A window that was known beforehand does not hold up the wait for closing, so it returns at
    // once without a sleep.
    EXPECT_TRUE(run(Reorder::awaitPopUpWindowsClosed(app, known, in)));
    EXPECT_EQ(clock->sleeps().size(), sleepsBefore);
}

TEST_F(TrackReorderLookup, ClosingLeftOverMenusEscapesOnlyIntoProTools) {
    const Id stuck = popUp();
    auto in = input();
    run(Reorder::closePopUpWindows(app, {}, in));
    // Nothing in the model closes this window on Escape, so the three presses, each followed by a
    // 200 ms wait, are used up before the call gives up and logs what is left.
    EXPECT_THAT(clock->sleeps(), ElementsAre(200ms, 200ms, 200ms));
    const auto escapes = [&] {
        // Copied into a local so that both iterators come from the same list.
        const auto delivered = model->delivered();
        return std::count_if(delivered.begin(), delivered.end(), [](const auto& d) {
            const auto* key = std::get_if<KeyEvent>(&d.event);
            return key && key->keyCode == keyCode(KeyboardKey::escape) && key->down;
        });
    };
    EXPECT_EQ(escapes(), 3);
    EXPECT_THAT(
        lines("ProToolsTrackReorder"),
        ElementsAre("ProToolsTrackReorder: 1 menu window(s) would not close: [\"AXWindow(AXDialog) ''\"]"));

    otherApplication("com.example.Other", true);
    run(Reorder::closePopUpWindows(app, {}, in));
    // The count runs over the whole test, so it staying at 3 means that the second call pressed
    // nothing.
    EXPECT_EQ(escapes(), 3);
    EXPECT_EQ(lines("ProToolsTrackReorder")[1],
              "ProToolsTrackReorder: Pro Tools lost the focus with a menu open; not pressing Escape into "
              "com.example.Other");
    // Passed as known, the window is not the call's to close, even though it is still open.
    run(Reorder::closePopUpWindows(app, {node(stuck)}, in));
    EXPECT_EQ(lines("ProToolsTrackReorder").size(), 3u);
}

TEST_F(TrackReorderLookup, GroupPriorityPicksTheBestNamedGroupAnywhereInTheEditWindow) {
    struct Case {
        std::string title;
        std::optional<int> priority;
    };
    // A lower number is a better match. The trailing space decides between 0 and 2: without it the
    // title is just another one that starts with "Dialog 1 - ". "Dialog 10" has to fail, or a
    // scroll to track 1 could end up at track 10.
    for (const auto& [title, priority] :
         {Case{"Dialog 1 - Audio Track ", 0}, Case{"Dialog 1", 1}, Case{"Dialog 1 - Stereo", 2},
          Case{"Dialog 10 - Audio Track ", std::nullopt}, Case{"dialog 1", std::nullopt},
          Case{"Dialog 1 - Audio Track", 2}}) {
        SCOPED_TRACE(title);
        EXPECT_EQ(Reorder::trackGroupMatchPriority(title, "Dialog 1"), priority);
    }

    const Id outer = model->addChild(editWindow(), Element{"AXGroup", std::nullopt, "Tracks"});
    const Id stereo = model->addChild(outer, Element{"AXGroup", std::nullopt, "Dialog 1 - Stereo"});
    model->addChild(outer, Element{"AXGroup", std::nullopt, "Dialog 10 - Audio Track "});
    const Id plain = model->addChild(outer, Element{"AXGroup", std::nullopt, "Dialog 1"});
    model->addChild(outer, Element{"AXGroup", std::nullopt, "Dialog 1"});
    // The plain name, priority 1, beats the stereo title, priority 2, that comes before it. Of the
    // two groups with the same title the first is taken.
    EXPECT_EQ(run(Reorder::trackGroup("Dialog 1", app)), node(plain));
    model->addChild(stereo, Element{"AXGroup", std::nullopt, "Dialog 1 - Audio Track "});
    EXPECT_EQ(run(Reorder::trackGroup("Dialog 1", app)), node(plain)) << "no descent into a matching group";
    const Id best = model->addChild(model->addChild(outer, Element{"AXGroup"}),
                                    Element{"AXGroup", std::nullopt, "Dialog 1 - Audio Track "});
    // A match of priority 1 does not end the search: the group of priority 0 lies deeper, inside
    // an untitled group, and still wins.
    EXPECT_EQ(run(Reorder::trackGroup("Dialog 1", app)), node(best));
    EXPECT_FALSE(run(Reorder::trackGroup("Music", app)));
}

TEST_F(TrackReorderLookup, NameControlByPrefixOrCaseInsensitiveContains) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> children; // role, title
        std::optional<std::string> found;
    };
    // The role counts as much as the title: the AXButton named "Track name" is passed over for a
    // pop-up button that merely contains the words in another case.
    for (const auto& [children, found] :
         {Case{{{"AXPopUpButton", "Track Volume"}, {"AXPopUpButton", "Track name button"}},
               "Track name button"},
          Case{{{"AXButton", "Track name"}, {"AXPopUpButton", "Audio 1 Track Name"}}, "Audio 1 Track Name"},
          Case{{{"AXPopUpButton", "Track Volume"}}, std::nullopt}}) {
        const Id group = model->addWindow(app.id(), Element{"AXGroup"});
        for (const auto& [role, title] : children)
            model->addChild(group, Element{role, std::nullopt, title});
        EXPECT_EQ(titleOf(run(Reorder::trackNameControl(node(group)))), found);
    }
}

TEST_F(TrackReorderLookup, AControlSettlesAfterThreeEqualReadingsOrIsUsedWhereItIs) {
    const Id group = model->addChild(editWindow(), Element{"AXGroup", std::nullopt, "Dlg"});
    const Id control = model->addChild(group, framedAt("AXPopUpButton", "Track name", {10, 20}));
    const auto in = input();

    const auto start = clock->now();
    EXPECT_EQ(run(Reorder::settledTrackMenuControl("Dlg", app, in)), node(control));
    // Readings come 40 ms apart, the first at once, so three equal ones fall at 0, 40 and 80 ms.
    EXPECT_EQ(clock->now() - start, 80ms);

    // One step, then still: the count starts again at the new place.
    model->schedule(1ms, [&] { model->setAttribute(control, "AXPosition", AXPoint{10, 21}); });
    const auto again = clock->now();
    run(Reorder::settledTrackMenuControl("Dlg", app, in));
    // The reading at 0 ms still has the old place; the three equal ones are those at 40, 80 and
    // 120 ms.
    EXPECT_EQ(clock->now() - again, 120ms);

    // Moving at every reading: used where it is after the settle limit, with the info line.
    for (int i = 1; i <= 40; ++i)
        model->schedule(i * 40ms - 1ms, [&, i] {
            model->setAttribute(control, "AXPosition", AXPoint{10, 20.0 + i});
        });
    // Each move lands 1 ms before a reading, so no two readings in a row agree. The forty moves
    // last 1.6 seconds and have to outlast the settle limit, or the control would come to rest and
    // no line would be logged.
    EXPECT_EQ(run(Reorder::settledTrackMenuControl("Dlg", app, in)), node(control));
    EXPECT_THAT(
        lines("ProToolsTrackReorder"),
        ElementsAre("ProToolsTrackReorder: the name control of 'Dlg' did not settle; using it where it is"));
    // Without a group for the track there is no control to fall back on, so the result is empty.
    EXPECT_FALSE(run(Reorder::settledTrackMenuControl("Music", app, in)));
}
