// The stand-in's window model: what each gesture does to the session, and what it refuses.
#include "StandIns/ProTools/Session/StandInUserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace standin;

namespace {

using Refusal = StandInUserInterface::Refusal;

// A folder carries no audio of its own, hence the format none. The default parent puts it at the
// top level.
StandInTrack folderTrack(std::string name, std::string parent = {}) {
    return {.name = std::move(name),
            .kind = StandInTrack::Kind::basicFolder,
            .format = StandInTrack::Format::none,
            .parent = std::move(parent)};
}

// FX { Door, Inner { Step } }, Dia, Amb
StandInSession nested() {
    // Tracks form a flat list in display order, with nesting held as the parent's name. Each
    // folder is added before its members, so a folder and its contents form one unbroken run.
    StandInSession s;
    s.addTrack(folderTrack("FX"));
    s.addTrack({.name = "Door", .parent = "FX"});
    s.addTrack(folderTrack("Inner", "FX"));
    s.addTrack({.name = "Step", .parent = "Inner"});
    s.addTrack({.name = "Dia"});
    s.addTrack({.name = "Amb"});
    return s;
}

// Pairs each name with its parent in list order, so one comparison catches a wrong position as
// well as a wrong folder.
std::vector<std::pair<std::string, std::string>> layout(const StandInSession& s) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& t : s.tracks)
        out.emplace_back(t.name, t.parent);
    return out;
}

// Runs a gesture that must be refused and returns the kind of refusal. If nothing is thrown the
// test is already marked as failed, so the value returned at the end merely completes the
// function.
Refusal::Kind refusalOf(const std::function<void()>& gesture) {
    try {
        gesture();
    } catch (const Refusal& r) {
        return r.kind();
    }
    ADD_FAILURE() << "expected a refusal";
    return Refusal::Kind::notRunning;
}

} // namespace

TEST(StandInUserInterface, MoveToCarriesFoldersWithTheirMembers) {
    StandInUserInterface ui;
    auto s = nested();
    s.selectTracks({"Inner", "Amb"}, StandInSession::SelectionMode::replace);
    // The named track is where the menu is opened, but the whole selection moves. Inner brings
    // Step along although Step is not selected, and the moved tracks land after Dia in their
    // earlier order. Destinations match regardless of case, as "top" and "inner" show.
    ui.moveSelectedTracks(s, "Amb", "top");
    EXPECT_EQ(layout(s),
              (std::vector<std::pair<std::string, std::string>>{
                  {"FX", ""}, {"Door", "FX"}, {"Dia", ""}, {"Inner", ""}, {"Step", "Inner"}, {"Amb", ""}}));

    s.selectTracks({"Dia"}, StandInSession::SelectionMode::replace);
    // A track moved into a folder lands behind the members already there, so Dia follows Step.
    ui.moveSelectedTracks(s, "Dia", "inner");
    EXPECT_EQ(
        layout(s),
        (std::vector<std::pair<std::string, std::string>>{
            {"FX", ""}, {"Door", "FX"}, {"Inner", ""}, {"Step", "Inner"}, {"Dia", "Inner"}, {"Amb", ""}}));

    // A folder cannot go into itself; an unknown destination is no menu entry.
    s.selectTracks({"Inner"}, StandInSession::SelectionMode::replace);
    // Kept to show that the three refused moves change nothing. An impossible destination and a
    // missing track give different kinds of refusal, which callers can tell apart.
    const auto before = layout(s);
    EXPECT_EQ(refusalOf([&] { ui.moveSelectedTracks(s, "Inner", "Inner"); }),
              Refusal::Kind::menuItemNotFound);
    EXPECT_EQ(refusalOf([&] { ui.moveSelectedTracks(s, "Inner", "Music"); }),
              Refusal::Kind::menuItemNotFound);
    EXPECT_EQ(refusalOf([&] { ui.moveSelectedTracks(s, "Nobody", "Top"); }), Refusal::Kind::elementNotFound);
    EXPECT_EQ(layout(s), before);
}

TEST(StandInUserInterface, TrackMenuGesturesActOnTheSelection) {
    StandInUserInterface ui;
    auto s = nested();
    s.selectTracks({"Dia", "Amb"}, StandInSession::SelectionMode::replace);
    EXPECT_EQ(ui.changeSelectedTracksWidth(s, true), 2);
    // The tracks are already stereo, so asking again changes nothing and returns 0 instead of
    // refusing.
    EXPECT_EQ(ui.changeSelectedTracksWidth(s, true), 0);
    EXPECT_EQ(s.track("Amb")->format, StandInTrack::Format::stereo);

    // Copies are placed directly behind their own source and not together at the end, so Dia.dup2
    // comes before Amb.
    EXPECT_TRUE(ui.duplicateSelectedTracks(s, 2).empty());
    std::vector<std::string> names;
    for (const auto& t : s.tracks)
        names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"FX", "Door", "Inner", "Step", "Dia", "Dia.dup1", "Dia.dup2",
                                               "Amb", "Amb.dup1", "Amb.dup2"}));

    s.selectTracks({"Dia.dup1", "Dia.dup2"}, StandInSession::SelectionMode::replace);
    // Makes the next delete do nothing without reporting it. The first call leaves the tracks in
    // place, and the second, with the count used up, removes both.
    ui.ignoredMenuDeletes = 1;
    ui.deleteSelectedTracks(s);
    EXPECT_NE(s.track("Dia.dup1"), nullptr);
    ui.deleteSelectedTracks(s);
    EXPECT_EQ(s.track("Dia.dup1"), nullptr);
    EXPECT_EQ(s.track("Dia.dup2"), nullptr);
}

TEST(StandInUserInterface, DialogsAreAnsweredAndBlockOtherGestures) {
    using Dialog = StandInUserInterface::Dialog;
    StandInUserInterface ui;
    auto s = nested();
    ui.raise({Dialog::Kind::frameRateAlert, "The frame rate differs", {}});
    ui.raise({Dialog::Kind::missingFiles, "Missing Files", {kadro::MissingFilesChoice::skipAll}});
    // Any open dialog blocks ordinary gestures. Both must be answered before the later key press
    // goes through.
    EXPECT_EQ(refusalOf([&] { ui.pressTab(); }), Refusal::Kind::dialogInTheWay);
    EXPECT_EQ(ui.answerFrameRateAlerts(), 1);
    // Only the button offered can be pressed.
    EXPECT_EQ(ui.answerMissingFiles(kadro::MissingFilesChoice::automaticRelink),
              kadro::MissingFilesChoice::skipAll);
    // The return value is the button really pressed, so the call above gives skipAll whatever was
    // asked for. With that dialog gone there is nothing left to answer and the result is empty.
    EXPECT_EQ(ui.answerMissingFiles(kadro::MissingFilesChoice::automaticRelink), std::nullopt);
    ui.pressTab();

    ui.canComeToFront = false;
    EXPECT_EQ(refusalOf([&] { ui.pressTab(); }), Refusal::Kind::notFrontmost);
    // The application still cannot come to the front at this point, yet the refusal says it is not
    // running, so that condition takes precedence.
    ui.running = false;
    EXPECT_EQ(refusalOf([&] { ui.prepare(); }), Refusal::Kind::notRunning);
}

// Out of a folder that lies in the destination, the tracks land right after that folder.
TEST(StandInUserInterface, MoveToLandsBesideTheFolderLeftAndCanBeScripted) {
    auto fresh = [] {
        StandInSession s;
        for (const char* n : {"A", "B"})
            s.addTrack({.name = n});
        s.addTrack(folderTrack("Tmp"));
        s.addTrack({.name = "C"});
        return s;
    };
    StandInUserInterface ui;
    auto s = fresh();
    s.selectTracks({"A", "B"}, StandInSession::SelectionMode::replace);
    ui.moveSelectedTracks(s, "A", "Tmp");
    // The tracks leave Tmp for the top level, where Tmp itself lies, so they land right behind it
    // and before C, not at the end of the list.
    ui.moveSelectedTracks(s, "A", "Top");
    EXPECT_EQ(layout(s), (std::vector<std::pair<std::string, std::string>>{
                             {"Tmp", ""}, {"A", ""}, {"B", ""}, {"C", ""}}));

    s = fresh();
    s.selectTracks({"A", "B"}, StandInSession::SelectionMode::replace);
    // Each move uses up one scripted landing. The partial one takes A into the folder and leaves B
    // behind; the stuck one moves nothing and throws nothing, so a caller has to look at the
    // layout to notice.
    ui.moveLandings = {StandInUserInterface::Landing::partial, StandInUserInterface::Landing::stuck};
    ui.moveSelectedTracks(s, "A", "Tmp");
    EXPECT_EQ(layout(s), (std::vector<std::pair<std::string, std::string>>{
                             {"B", ""}, {"Tmp", ""}, {"A", "Tmp"}, {"C", ""}}));
    ui.moveSelectedTracks(s, "A", "Top");
    EXPECT_EQ(s.track("A")->parent, "Tmp");
    EXPECT_TRUE(ui.moveLandings.empty());
    // The log belongs to the window model and is not cleared when the session is replaced. It
    // holds two moves from each half of the test, the stuck one included.
    EXPECT_EQ(std::count(ui.performed.begin(), ui.performed.end(), "moveTo"), 4);
}

TEST(StandInUserInterface, WidthAsksMoreOfAutomatedTracksAndDuplicatesCanFallShort) {
    StandInUserInterface ui;
    auto s = nested();
    s.selectTracks({"Dia", "Amb", "Door"}, StandInSession::SelectionMode::replace);
    ui.tracksWithAutomation = {"Dia"};
    ui.widthRefusingTracks = {"Door"};
    // The result is not a count of widened tracks: three is returned although Door refuses and
    // stays mono. No refusal is thrown for Door either, so its format has to be checked.
    EXPECT_EQ(ui.changeSelectedTracksWidth(s, true), 3);
    EXPECT_EQ(s.track("Door")->format, StandInTrack::Format::mono);

    s.selectTracks({"Dia", "Amb"}, StandInSession::SelectionMode::replace);
    // Two copies of two tracks would make four. With one left out it is the last, Amb.dup2, that
    // is missing, and the call still completes without throwing.
    ui.duplicatesLeftOut = 1;
    ui.duplicateSelectedTracks(s, 2);
    EXPECT_NE(s.track("Dia.dup2"), nullptr);
    EXPECT_NE(s.track("Amb.dup1"), nullptr);
    EXPECT_EQ(s.track("Amb.dup2"), nullptr);
}
