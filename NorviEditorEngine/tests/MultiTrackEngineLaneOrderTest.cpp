/*
 * Drives the engine through renaming, regrouping by category, moving and reordering lanes, then
 * compares lane order, order version, undo stack and the calls recorded by the player. In the
 * order tests lanes have one-letter names, so an order reads as a string such as BCDA, and byName
 * leads from a letter back to the lane's id. The set-up helpers wipe undo history and recorded
 * calls, so counts taken afterwards belong to the operation under test. The undo stack is counted
 * after settle, because a step may still be pending when the engine call returns.
 */
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

using namespace norvi::editor;
using namespace norvi::editor::enginetests;

namespace {

class MultiTrackEngineLaneOrder : public EngineTest {
protected:
    // Ids come back in the order of the names, which lets lanes[i] and names[i] be paired. History
    // and calls are cleared only after the lanes exist, and settle runs before the calls are
    // dropped, so late work from the set-up is not counted later.
    void make(const std::vector<std::string>& names) {
        lanes = addLanes(names);
        for (std::size_t i = 0; i < names.size(); ++i)
            byName[names[i]] = lanes[i];
        engine->clearUndoHistory();
        settle();
        player->calls.clear();
    }
    // Joins the names without a separator, so the result is unambiguous only for one-letter names:
    // lanes AB and C would read the same as A and BC.
    std::string order() const {
        std::string out;
        for (const auto& t : engine->tracks())
            out += t.name;
        return out;
    }
    // Starts from an empty selection, since toggling a lane that is already selected would take it
    // out again. An empty string therefore just deselects, and at() throws on an unknown letter
    // where operator[] would quietly insert an entry.
    void select(const std::string& names) {
        engine->selectTrack(std::nullopt);
        for (char n : names)
            engine->toggleTrackSelection(byName.at(std::string(1, n)));
    }
    // Lanes named by the letters of `names` with the categories of `kinds` (M music, D dialog).
    void makeCategorised(const std::string& names, const std::string& kinds) {
        // One tone serves all lanes: these tests need lanes with clips but never look at the
        // audio.
        const auto file = wav("tone.wav", spans(8000, {{2.0, 0.5f}}));
        // The two strings run in parallel, so `kinds` must be at least as long as `names`; any
        // letter but M gives dialog.
        std::vector<TrackPlacement> placements;
        for (std::size_t i = 0; i < names.size(); ++i)
            placements.push_back({std::string(1, names[i]),
                                  kinds[i] == 'M' ? music : dialog,
                                  {{kadro::Uuid::random(), file, 0, 0, std::nullopt, {}}}});
        run(engine->addTracks(placements));
        // A placement carries no lane id, so the ids are read back once the load has finished.
        // Entries from an earlier round with the same letters are overwritten here.
        for (const auto& t : engine->tracks())
            byName[t.name] = t.id;
        engine->clearUndoHistory();
        settle();
        player->calls.clear();
    }

    std::vector<kadro::Uuid> lanes;
    std::map<std::string, kadro::Uuid> byName;
    const TrackCategory music{"Music", 0x00ff00};
    const TrackCategory dialog{"Dialog", 0x0000ff};
};

TEST_F(MultiTrackEngineLaneOrder, RenamesAreTrimmedAndUniqueWithoutRegardToCase) {
    make({"A", "DIALOG"});
    struct Rename {
        std::string lane, to, stored;
    };
    // The rows run in order on the same two lanes, each starting from the names the previous one
    // left. Lane A becomes Dialog 1 in the second row, which is why the last row looks it up under
    // that name.
    const std::vector<Rename> renames{
        {"A", "   ", "A"},                 // blank: nothing
        {"A", "\n Dialog \t", "Dialog 1"}, // DIALOG is taken, whatever the case
        {"DIALOG", "Dialog", "Dialog"},    // its own name in another case
        {"Dialog 1", " Music", "Music"},
    };
    for (const auto& r : renames) {
        // The result is dereferenced unchecked, so a row must name a lane that exists at that
        // moment. The id is kept because the name is about to change.
        const auto id = std::find_if(engine->tracks().begin(), engine->tracks().end(), [&](const Track& t) {
                            return t.name == r.lane;
                        })->id;
        engine->renameTrack(id, r.to);
        const auto& renamed = *std::find_if(engine->tracks().begin(), engine->tracks().end(),
                                            [&](const Track& t) { return t.id == id; });
        EXPECT_EQ(renamed.name, r.stored) << r.lane << " to '" << r.to << "'";
    }
    // The source name stays as first given, although this lane has since been called Dialog 1 and
    // Music.
    EXPECT_EQ(engine->tracks()[0].sourceName, "A");
    settle();
    const auto steps = engine->history().undoStack().size();
    // The first lane is already called Music by now, and the random id belongs to no lane, so
    // neither call may add a step.
    engine->renameTrack(lanes[0], "Music");
    engine->renameTrack(kadro::Uuid::random(), "X");
    settle();
    EXPECT_EQ(engine->history().undoStack().size(), steps) << "the same name records nothing";
}

TEST_F(MultiTrackEngineLaneOrder, RegroupingMovesBehindTheLastLaneOfTheCategory) {
    struct Case {
        char lane;
        bool toMusic;
        std::string after;
    };
    // With MDMD, A and C are music, B and D dialog. Sending C to dialog puts it behind D, the last
    // dialog lane, giving ABDC.
    const std::vector<Case> cases{
        {'D', true, "ABCD"},  // behind C, where it already is
        {'A', false, "BCDA"}, // behind D
        {'C', false, "ABDC"},
    };
    for (const auto& c : cases) {
        // Loaded names are made unique against the lanes present, so without this the next round
        // would not get plain A to D.
        engine->clearTracks();
        makeCategorised("ABCD", "MDMD");
        const auto version = engine->orderVersion();
        engine->setTrackCategory(byName[std::string(1, c.lane)], c.toMusic ? music : dialog);
        EXPECT_EQ(order(), c.after);
        EXPECT_EQ(engine->tracks()[std::size_t(c.after.find(c.lane))].category, c.toMusic ? music : dialog);
        const bool moved = c.after != "ABCD";
        EXPECT_EQ(engine->orderVersion(), version + (moved ? 1 : 0));
        const std::vector<std::string> handedOver{"setTracks", "setGains"};
        // A changed category alone is not handed to the player; only a new order is, lanes first
        // and then gains.
        EXPECT_EQ(player->calls, moved ? handedOver : std::vector<std::string>());
        settle();
        EXPECT_EQ(engine->history().undoStack().size(), 1u) << "category and place in one step";
    }
    const TrackCategory effects{"FX", 0xff0000};
    // Continues from the last case, so the order is ABDC and the ids are those of that round.
    engine->setTrackCategory(byName["A"], effects);
    EXPECT_EQ(order(), "ABDC") << "no other lane has the category";
    EXPECT_EQ(engine->tracks()[0].category, effects);
}

// A choice made on a selected lane applies to the whole selection, while one made on a lane
// outside it changes that lane alone.
TEST_F(MultiTrackEngineLaneOrder, ACategoryChoiceCoversATwoLaneSelectionOnly) {
    make({"A", "B", "C", "D"});
    select("BC");
    engine->setTrackCategory(byName["C"], music);
    EXPECT_EQ(engine->tracks()[1].category, music);
    EXPECT_EQ(engine->tracks()[2].category, music);
    engine->setTrackCategory(byName["A"], dialog); // outside the selection
    EXPECT_EQ(engine->tracks()[0].category, dialog);
    EXPECT_EQ(engine->tracks()[3].category.name, "cat");

    select("ABCD");
    const auto version = engine->orderVersion();
    engine->setTrackCategory(byName["D"], dialog);
    // Selected lanes do not count as a place to regroup behind. A was dialog already, but it is
    // part of the selection too.
    EXPECT_EQ(order(), "ABCD") << "no lane remains to regroup behind";
    for (const auto& t : engine->tracks())
        EXPECT_EQ(t.category, dialog);
    EXPECT_EQ(engine->orderVersion(), version);
    settle();
    // An undo entry holds the lanes as they were before the change, so D still shows its first
    // category here.
    EXPECT_EQ(engine->history().undoStack().back().tracks[3].category.name, "cat")
        << "one step from before the choices";
}

TEST_F(MultiTrackEngineLaneOrder, MoveTrackAndMoveSelection) {
    struct Case {
        std::vector<std::string> lanes;
        std::string selected;
        char lane; // 0: moveSelection
        std::int64_t by;
        std::string after;
    };
    // A selected lane takes the whole selection along as one block, an unselected one moves alone.
    // The block is lifted out and put back at the top lane's index plus `by`, limited to the lanes
    // that remain: for BD by 5, A and C remain, 1 + 5 becomes 2, and the result is ACBD.
    const std::vector<Case> cases{
        {{"A", "B", "C", "D"}, "", 'B', 1, "ACBD"},
        {{"A", "B", "C", "D"}, "", 'A', -3, "ABCD"},
        {{"A", "B", "C", "D"}, "", 'D', 10, "ABCD"},
        {{"A", "B", "C", "D", "E"}, "BC", 'C', 1, "ADBCE"},
        {{"A", "B", "C", "D", "E"}, "BC", 'E', -1, "ABCED"},
        {{"A", "B", "C", "D"}, "B", 'B', -1, "BACD"},
        {{"A", "B", "C", "D"}, "AC", 0, 1, "BACD"},
        {{"A", "B", "C"}, "A", 0, -1, "ABC"},
        {{"A", "B", "C", "D"}, "BD", 0, 5, "ACBD"},
    };
    for (const auto& c : cases) {
        engine->clearTracks();
        byName.clear();
        make(c.lanes);
        // Fader and mute belong to lane ids, not positions, so they must still be on B and C after
        // the move.
        engine->setFaderDB(-6, byName["B"]);
        engine->toggleMute(byName["C"]);
        select(c.selected);
        // Lets the steps of the fader and mute changes land before the baseline is taken.
        settle();
        const auto version = engine->orderVersion();
        const auto steps = engine->history().undoStack().size();
        c.lane ? engine->moveTrack(byName[std::string(1, c.lane)], c.by) : engine->moveSelection(c.by);
        EXPECT_EQ(order(), c.after) << c.selected << " " << c.lane << " by " << c.by;
        // The start order is the matching prefix of ABCDE, for instance ABC for three lanes.
        const bool moved = order() != std::string("ABCDE").substr(0, c.lanes.size());
        EXPECT_EQ(engine->orderVersion(), version + (moved ? 1 : 0));
        for (std::size_t i = 0; i < engine->tracks().size(); ++i)
            EXPECT_EQ(engine->tracks()[i].index, std::int64_t(i));
        EXPECT_EQ(engine->faderDB().at(byName["B"]), -6.0f);
        EXPECT_EQ(engine->mutedTrackIDs(), MultiTrackEngine::UuidSet{byName["C"]});
        settle();
        EXPECT_EQ(engine->history().undoStack().size(), steps + (moved ? 1 : 0)) << "one step per move";
        if (moved) {
            EXPECT_EQ(player->lastTracks.front().name, std::string(1, c.after[0]));
            EXPECT_EQ(player->lastGains.at(byName["C"]), 0.0f) << "the mute follows its lane";
        }
    }
}

TEST_F(MultiTrackEngineLaneOrder, MovesAreLogged) {
    make({"A", "B", "C"});
    kadro::testing::LogCapture capture;
    select("A");
    engine->moveSelection(-1);
    engine->moveTrack(kadro::Uuid::random(), 1);
    select("AC");
    engine->moveTrack(byName["C"], 1);
    const auto lines = capture.messages("move", "selection");
    // A move that changes nothing is still logged. The unknown id shows as ? and stops there,
    // while moving C writes two lines because moveTrack passes on to moveSelection. There
    // insertAt=1 counts among the lanes left over, here only B.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "moveSelection by=-1 top=0 insertAt=0 before=[A|B|C] after=[A|B|C]",
                         "moveTrack(?, by: 1) inSelection=false → selected=1 [A] anchor=A",
                         "moveTrack(C, by: 1) inSelection=true → selected=2 [A|C] anchor=C",
                         "moveSelection by=1 top=0 insertAt=1 before=[A|B|C] after=[B|A|C]",
                     }));
}

TEST_F(MultiTrackEngineLaneOrder, ReorderToAList) {
    make({"A", "B", "C", "D"});
    struct Case {
        std::vector<std::string> to;
        std::string after;
    };
    // Each case starts from the order the previous one left. Listed lanes come first and the
    // others follow in their present order, so C, A turns ABCD into CABD; unknown ids and an empty
    // list change nothing.
    const std::vector<Case> cases{
        {{"C", "A"}, "CABD"},           {{}, "CABD"}, {{"X", "Y"}, "CABD"}, {{"A", "B", "C", "D"}, "ABCD"},
        {{"D", "X", "D", "B"}, "DBAC"}, // a repeated id keeps its first place
    };
    engine->toggleSolo(byName["D"]);
    for (const auto& c : cases) {
        std::vector<kadro::Uuid> to;
        // Names without a lane, such as X, become random ids. The contains check keeps operator[]
        // from adding them to the map.
        for (const auto& n : c.to)
            to.push_back(byName.contains(n) ? byName[n] : kadro::Uuid::random());
        const auto before = order();
        const auto version = engine->orderVersion();
        engine->reorderTracks(to);
        EXPECT_EQ(order(), c.after);
        EXPECT_EQ(engine->orderVersion(), version + (before != c.after ? 1 : 0));
        EXPECT_EQ(engine->tracks()[std::size_t(c.after.find('D'))].index, std::int64_t(c.after.find('D')));
        EXPECT_EQ(engine->soloedTrackIDs(), MultiTrackEngine::UuidSet{byName["D"]});
    }
}

} // namespace
