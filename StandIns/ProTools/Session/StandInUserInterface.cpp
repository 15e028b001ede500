/*
 * Acts out menu, window and dialog gestures on the open session and on the state tests arrange. A
 * gesture passes gate first, then bringToFront where it needs the front, then its own checks; one
 * refused there leaves no entry in performed. Track gestures mostly work on whatever tracks are
 * marked selected, so the selection has to be set beforehand. Answers to dialogs skip gate's
 * dialog check, since an open dialog is what they act on.
 */
#include "StandIns/ProTools/Session/StandInUserInterface.h"

#include "StandIns/ProTools/Session/StandInPalette.h"

#include <algorithm>
#include <cctype>

namespace standin {

using kadro::ProToolsSelectionLink;
using Kind = StandInUserInterface::Refusal::Kind;

namespace {

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Whether `track` lies inside the folder `folder`, at any depth.
bool liesIn(const StandInSession& session, const StandInTrack& track, const std::string& folder) {
    // Climbs by parent name: for a track in B, itself in A, it compares B and then A. The track's
    // own name is not compared, so a folder does not lie in itself. A cycle of parents could keep
    // the climb from ending.
    for (const StandInTrack* t = &track; t && !t->parent.empty(); t = session.track(t->parent))
        if (t->parent == folder) return true;
    return false;
}

std::vector<std::string> selectedNames(const StandInSession& session) {
    std::vector<std::string> out;
    for (const auto& t : session.tracks)
        if (t.selected) out.push_back(t.name);
    return out;
}

// Of `names`, those not inside another of them.
std::vector<std::string> outermost(const StandInSession& session, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    // Each name must be a track of the session, as the lookup is dereferenced. Given folder A and
    // its member x, only A stays.
    for (const auto& n : names)
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& o) { return liesIn(session, *session.track(n), o); }))
            out.push_back(n);
    return out;
}

// The place right after the folder `name` and everything inside it.
std::vector<StandInTrack>::iterator blockEnd(StandInSession& session, const std::string& name) {
    auto f = std::find_if(session.tracks.begin(), session.tracks.end(),
                          [&](const StandInTrack& t) { return t.name == name; });
    // Stops at the first track outside the folder, so members must follow their folder without a
    // gap; an empty folder yields the place just after it. The folder must be in the session, or
    // std::next would step past the end.
    return std::find_if(std::next(f), session.tracks.end(),
                        [&](const StandInTrack& t) { return !liesIn(session, t, name); });
}

} // namespace

// The order decides which refusal is reported when several apply: not running, then the refused
// gesture, then the first open dialog.
void StandInUserInterface::gate(const std::string& gesture, bool dialogsMatter) {
    if (!running) throw Refusal(Kind::notRunning, "Pro Tools is not running");
    if (refusedGestures.count(gesture)) throw Refusal(Kind::menuItemNotFound, gesture);
    if (dialogsMatter && !dialogs.empty()) throw Refusal(Kind::dialogInTheWay, dialogs.front().text);
}

void StandInUserInterface::bringToFront() {
    if (!canComeToFront) throw Refusal(Kind::notFrontmost, frontmostOther);
}

std::vector<ProToolsSelectionLink> StandInUserInterface::prepare() {
    gate("prepare");
    performed.push_back("prepare");
    std::vector<ProToolsSelectionLink> turnedOn;
    // exchange switches the link on and yields its former state, so only links that were off are
    // reported and a second call in a row returns an empty list.
    if (!std::exchange(linkTimelineAndEdit, true))
        turnedOn.push_back(ProToolsSelectionLink::timelineAndEditSelection);
    if (!std::exchange(linkTrackAndEdit, true))
        turnedOn.push_back(ProToolsSelectionLink::trackAndEditSelection);
    return turnedOn;
}

void StandInUserInterface::deleteSelectedTracks(StandInSession& session) {
    gate("delete");
    bringToFront();
    performed.push_back("delete");
    // An ignored delete uses up one count and still shows in performed.
    if (ignoredMenuDeletes > 0) {
        --ignoredMenuDeletes;
        return;
    }
    session.deleteTracks(selectedNames(session));
}

// Closes every dialog of the kind and leaves the others open: two frame-rate alerts beside a
// Missing Files dialog give 2. With nothing to answer it returns 0 and logs nothing.
std::int64_t StandInUserInterface::answerAll(Dialog::Kind kind, const char* gesture) {
    gate(gesture, false);
    const auto before = dialogs.size();
    std::erase_if(dialogs, [kind](const Dialog& d) { return d.kind == kind; });
    const auto answered = static_cast<std::int64_t>(before - dialogs.size());
    if (answered > 0) performed.push_back(gesture);
    return answered;
}

bool StandInUserInterface::close(Dialog::Kind kind) {
    const auto it = std::find_if(dialogs.begin(), dialogs.end(), [kind](const Dialog& d) { return d.kind == kind; });
    if (it == dialogs.end()) return false;
    dialogs.erase(it);
    return true;
}

bool StandInUserInterface::isOpen(Dialog::Kind kind) const {
    return std::any_of(dialogs.begin(), dialogs.end(), [kind](const Dialog& d) { return d.kind == kind; });
}

std::int64_t StandInUserInterface::answerFrameRateAlerts() {
    return answerAll(Dialog::Kind::frameRateAlert, "frameRate");
}

std::int64_t StandInUserInterface::dismissAutomationMismatch() {
    return answerAll(Dialog::Kind::automationMismatch, "automationMismatch");
}

std::optional<kadro::MissingFilesChoice>
StandInUserInterface::answerMissingFiles(kadro::MissingFilesChoice preferring) {
    gate("missingFiles", false);
    auto it = std::find_if(dialogs.begin(), dialogs.end(),
                           [](const Dialog& d) { return d.kind == Dialog::Kind::missingFiles; });
    if (it == dialogs.end()) return std::nullopt;
    auto choice = preferring;
    // A preference that is not offered gives way to the first button listed; with no offers listed
    // the preference stands.
    if (std::find(it->offers.begin(), it->offers.end(), preferring) == it->offers.end() &&
        !it->offers.empty())
        choice = it->offers.front();
    dialogs.erase(it);
    performed.push_back("missingFiles");
    return choice;
}

std::int64_t StandInUserInterface::changeSelectedTracksWidth(StandInSession& session, bool toStereo) {
    gate("width");
    bringToFront();
    performed.push_back("width");
    const auto format = toStereo ? StandInTrack::Format::stereo : StandInTrack::Format::mono;
    std::int64_t confirmations = 0;
    // Tracks already at the target width count for nothing. Two tracks changed, one of them with
    // automation, give 1 + 2 = 3.
    for (auto& t : session.tracks)
        if (t.selected && !t.isFolder() && t.format != format && !widthRefusingTracks.count(t.name)) {
            t.format = format;
            confirmations += tracksWithAutomation.count(t.name) ? 2 : 1;
        }
    return confirmations;
}

std::vector<std::string> StandInUserInterface::duplicateSelectedTracks(StandInSession& session,
                                                                       std::int64_t count) {
    gate("duplicate");
    bringToFront();
    if (count < 1) throw Refusal(Kind::elementNotFound, "a duplicate count of at least 1");
    performed.push_back("duplicate");
    const auto names = selectedNames(session);
    for (const auto& name : names) {
        // A copy, not a reference: createTracks adds to session.tracks, which may move its
        // elements.
        const StandInTrack original = *session.track(name);
        std::string after = name;
        const auto copies =
            name == names.back() ? std::max<std::int64_t>(count - duplicatesLeftOut, 0) : count;
        // Only the last selected track loses copies, and not below zero: with a count of 3 and
        // duplicatesLeftOut at 1 it gets 2, the others 3.
        for (std::int64_t k = 1; k <= copies; ++k) {
            const auto made =
                session.createTracks(1, name + ".dup" + std::to_string(k), original.kind, original.format,
                                     original.ticks, StandInSession::Insertion::after, after);
            // The next copy goes after this one; placed after the original each time, dup2 would
            // come before dup1.
            after = made.front();
        }
    }
    return {};
}

kadro::ProToolsPaletteClick StandInUserInterface::colorSelection(StandInSession& session, std::int64_t row,
                                                                 std::int64_t column) {
    gate("color");
    bringToFront();
    const auto position = StandInPalette::position(row, column);
    // Checked ahead of the log, the palette flag and the colours, so a refused cell changes none
    // of them.
    if (!position)
        throw Refusal(Kind::elementNotFound,
                      "palette cell " + std::to_string(row) + "_" + std::to_string(column));
    performed.push_back("color");
    colorPaletteOpen = true;
    for (auto& t : session.tracks)
        if (t.selected) t.colorIndex = *position;
    return paletteClick;
}

bool StandInUserInterface::closeColorPalette() {
    gate("closePalette");
    performed.push_back("closePalette");
    return std::exchange(colorPaletteOpen, false);
}

kadro::ProToolsVideoWindowClosure StandInUserInterface::closeVideoWindow() {
    gate("closeVideo");
    performed.push_back("closeVideo");
    return std::exchange(videoWindowOpen, false) ? kadro::ProToolsVideoWindowClosure::closedFromMenu
                                                 : kadro::ProToolsVideoWindowClosure::notOpen;
}

void StandInUserInterface::pressTab() {
    gate("tab");
    bringToFront();
    performed.push_back("tab");
}

void StandInUserInterface::scrollSelectedTrackIntoView(const StandInSession& session,
                                                       const std::string& trackName) {
    gate("scroll");
    bringToFront();
    if (!session.track(trackName)) throw Refusal(Kind::elementNotFound, "the name of \"" + trackName + "\"");
    performed.push_back("scroll");
}

void StandInUserInterface::moveSelectedTracks(StandInSession& session, const std::string& throughMenuOf,
                                              const std::string& to) {
    gate("moveTo");
    bringToFront();
    if (!session.track(throughMenuOf))
        throw Refusal(Kind::elementNotFound, "the name of \"" + throughMenuOf + "\"");
    std::string folder;
    // "Top" in any case means the top level, ahead of a folder with that title; folder then stays
    // empty, as the parent of top-level tracks is.
    if (!equalIgnoringCase(to, "Top")) {
        auto match = [&](bool exact) {
            return std::find_if(session.tracks.begin(), session.tracks.end(), [&](const StandInTrack& t) {
                return t.isFolder() && (exact ? t.name == to : equalIgnoringCase(t.name, to));
            });
        };
        // An exact title wins over one that differs in case, even when the latter comes first in
        // the session.
        auto it = match(true);
        if (it == session.tracks.end()) it = match(false);
        if (it == session.tracks.end()) throw Refusal(Kind::menuItemNotFound, "Move to > " + to);
        folder = it->name;
    }
    // The moved block: the selected tracks that are not inside another selected track, with their members.
    auto selected = outermost(session, selectedNames(session));
    // A folder moved into itself or its own member would become its own ancestor, and liesIn could
    // loop without end.
    if (!folder.empty())
        for (const auto& s : selected)
            if (s == folder || liesIn(session, *session.track(folder), s))
                throw Refusal(Kind::menuItemNotFound, "Move to > " + to);
    const auto landing = moveLandings.empty() ? Landing::full : moveLandings.front();
    // Stuck and partial moves use up their landing too, while the refusals above leave the list as
    // it was.
    if (!moveLandings.empty()) moveLandings.erase(moveLandings.begin());
    performed.push_back("moveTo");
    if (landing == Landing::stuck) return;
    if (landing == Landing::partial && selected.size() > 1) selected.resize(1);
    // The one folder all of them leave, if they share one.
    std::string leaving = selected.empty() ? std::string() : session.track(selected.front())->parent;
    for (const auto& s : selected)
        if (session.track(s)->parent != leaving) leaving.clear();
    // The split copies tracks while session.tracks is still whole, so liesIn can climb the old
    // parents; both halves keep session order.
    std::vector<StandInTrack> moved, kept;
    for (const auto& t : session.tracks) {
        const bool inMoved = std::any_of(selected.begin(), selected.end(), [&](const std::string& s) {
            return s == t.name || liesIn(session, t, s);
        });
        (inMoved ? moved : kept).push_back(t);
    }
    // Only the heads of the moved blocks get the new parent; their members keep theirs, so nested
    // folders stay intact. This has to come before session.tracks is replaced, or the lookups
    // would miss the moved folders.
    for (auto& t : moved)
        if (std::none_of(selected.begin(), selected.end(),
                         [&](const std::string& s) { return liesIn(session, t, s); }))
            t.parent = folder;
    session.tracks = std::move(kept);
    // Looked up after the replacement, as an earlier pointer would be stale. The folder being left
    // is still there: had it moved too, its members would not be outermost.
    const StandInTrack* left = leaving.empty() ? nullptr : session.track(leaving);
    const bool besideLeft = left && left->parent == folder;
    auto at = session.tracks.end();
    // Moving x out of top-level folder A to the top puts it right after A's block. Moving it to an
    // unrelated folder B puts it at the end of B's block.
    if (besideLeft || !folder.empty()) at = blockEnd(session, besideLeft ? leaving : folder);
    session.tracks.insert(at, moved.begin(), moved.end());
}

} // namespace standin
