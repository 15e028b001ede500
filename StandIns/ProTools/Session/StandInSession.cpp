/*
 * Edits a session held as flat lists of tracks, clips and fades that refer to tracks by name, so
 * renaming or deleting a track must also update the other lists. Folders are expressed by each
 * track's parent name and by order: a folder's descendants follow it directly. Cut lifts material
 * out of the edit selection into clipboard lanes with times counted from zero, and paste lays
 * those lanes onto the selected tracks at the edit selection's start. Arguments are checked before
 * anything is changed, so a refused call leaves the session as it was.
 */
#include "StandIns/ProTools/Session/StandInSession.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>
#include <utility>

namespace standin {

namespace {

constexpr std::int64_t mostTracksPerCommand = 1024;

// Climbs from the track's parent towards the top level, looking each folder up by name. A track
// does not count as its own descendant, and a parent name that no track has ends the climb with
// false.
bool isDescendant(const std::vector<StandInTrack>& tracks, const StandInTrack& t, const std::string& folder) {
    for (std::string parent = t.parent; !parent.empty();) {
        if (parent == folder) return true;
        const auto it =
            std::find_if(tracks.begin(), tracks.end(), [&](const auto& p) { return p.name == parent; });
        if (it == tracks.end()) return false;
        parent = it->parent;
    }
    return false;
}

bool namesClashIgnoringCase(const std::string& a, const std::string& b) {
    // Passing both ends makes names of different length unequal. The cast is needed because
    // tolower is undefined for a negative char, which bytes outside ASCII can be.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

// Matches the exact letter case, unlike the clash check in renameTrack. The pointer goes into the
// `tracks` vector, so inserting or erasing tracks can invalidate it.
const StandInTrack* StandInSession::track(const std::string& trackName) const {
    const auto it =
        std::find_if(tracks.begin(), tracks.end(), [&](const auto& t) { return t.name == trackName; });
    return it == tracks.end() ? nullptr : &*it;
}

StandInTrack* StandInSession::track(const std::string& trackName) {
    // as_const selects the const overload; without it this method would call itself forever.
    // Casting const away is allowed because this session is not const here.
    return const_cast<StandInTrack*>(std::as_const(*this).track(trackName));
}

// Callers run this before their first change, so one unknown name among several stops the whole
// command.
void StandInSession::requireTracks(const std::vector<std::string>& names) const {
    for (const auto& n : names)
        if (!track(n)) throw StandInRefusal("PT_NoTrackFound", "No track is named \"" + n + "\"");
}

std::string StandInSession::freshTrackId() {
    return "track-" + std::to_string(++issuedIds_);
}

// Gives the index just past a track and its descendants: a folder at 2 with descendants at 3 and 4
// gives 5. A track without descendants gives its own index plus one. The scan stops at the first
// track outside the folder, so it relies on descendants standing together.
std::size_t StandInSession::blockEnd(std::size_t folder) const {
    std::size_t end = folder + 1;
    while (end < tracks.size() && isDescendant(tracks, tracks[end], tracks[folder].name))
        ++end;
    return end;
}

StandInTrack& StandInSession::addTrack(StandInTrack t) {
    if (t.name.empty() || track(t.name)) throw StandInRefusal::invalid("a track needs a name of its own");
    if (t.id.empty()) t.id = freshTrackId();
    std::size_t at = tracks.size();
    if (!t.parent.empty()) {
        const auto* folder = track(t.parent);
        if (!folder || !folder->isFolder())
            throw StandInRefusal::invalid("\"" + t.parent + "\" is not a folder track");
        // Placing the track at the end of the folder's block keeps the descendants together for
        // blockEnd. The index is taken from the pointer before the insertion, which may move the
        // vector.
        at = blockEnd(static_cast<std::size_t>(folder - tracks.data()));
    }
    // The returned reference is good only until `tracks` changes again.
    return *tracks.insert(tracks.begin() + static_cast<std::ptrdiff_t>(at), std::move(t));
}

std::vector<std::string> StandInSession::createTracks(std::int64_t count, const std::string& baseName,
                                                      StandInTrack::Kind kind, StandInTrack::Format format,
                                                      bool ticks, Insertion insertion,
                                                      const std::string& reference) {
    if (count < 1 || count > mostTracksPerCommand)
        throw StandInRefusal::invalid("number_of_tracks must be between 1 and " +
                                      std::to_string(mostTracksPerCommand));
    if (baseName.empty()) throw StandInRefusal::invalid("track_name is empty");
    // Starting at the top or the end leaves `parent` empty, so those tracks arrive outside any
    // folder.
    std::size_t at = insertion == Insertion::first ? 0 : tracks.size();
    std::string parent;
    if (insertion == Insertion::before || insertion == Insertion::after) {
        const auto* ref = track(reference);
        if (!ref) throw StandInRefusal("PT_NoTrackFound", "No track is named \"" + reference + "\"");
        const auto index = static_cast<std::size_t>(ref - tracks.data());
        // Going after a folder means after its whole block; index + 1 would put the new track
        // between the folder and its contents.
        at = insertion == Insertion::before ? index : blockEnd(index);
        // The new tracks become siblings of the reference track. The name is copied because `ref`
        // may dangle after the first insertion.
        parent = ref->parent;
    }
    // One track keeps the name when it is free; otherwise each takes the name with the next free number.
    std::vector<std::string> names;
    if (count == 1 && !track(baseName)) names.push_back(baseName);
    // All names are chosen before any track is inserted, and the rising number keeps them
    // distinct. With "Audio 1" taken, two tracks named "Audio" become "Audio 2" and "Audio 3". A
    // single "Audio" is numbered only when that name is taken.
    for (std::int64_t n = 1; static_cast<std::int64_t>(names.size()) < count; ++n) {
        const auto candidate = baseName + " " + std::to_string(n);
        if (!track(candidate)) names.push_back(candidate);
    }
    for (const auto& n : names) {
        StandInTrack t;
        t.name = n;
        t.id = freshTrackId();
        t.kind = kind;
        t.format = kind == StandInTrack::Kind::basicFolder ? StandInTrack::Format::none : format;
        t.ticks = ticks;
        t.parent = parent;
        // Moving the position on after each insertion keeps the tracks in the order of `names`.
        tracks.insert(tracks.begin() + static_cast<std::ptrdiff_t>(at++), std::move(t));
    }
    return names;
}

void StandInSession::deleteTracks(const std::vector<std::string>& names) {
    requireTracks(names);
    // Descendants are gathered while every track is still in the list, because isDescendant climbs
    // through the parents; erasing a folder first would break the chain to its deeper tracks.
    std::set<std::string> doomed(names.begin(), names.end());
    for (const auto& t : tracks)
        for (const auto& n : names)
            if (isDescendant(tracks, t, n)) doomed.insert(t.name);
    std::erase_if(tracks, [&](const auto& t) { return doomed.count(t.name) != 0; });
    std::erase_if(clips, [&](const auto& c) { return doomed.count(c.track) != 0; });
    std::erase_if(fades, [&](const auto& f) { return doomed.count(f.track) != 0; });
}

// The name is the key that links child tracks, clips and fades to a track, so all of them are
// changed along with it. With another track named "Vox", renaming to "VOX" is refused, while "Vox"
// itself may become "VOX".
void StandInSession::renameTrack(const std::string& current, const std::string& next) {
    requireTracks({current});
    if (next.empty()) throw StandInRefusal::invalid("new_name is empty");
    if (next == current) return;
    // Names are taken whatever their letter case; a track may change the case of its own name.
    for (const auto& t : tracks)
        if (t.name != current && namesClashIgnoringCase(t.name, next))
            throw StandInRefusal("OS_DuplicateName", "A track is already named \"" + t.name + "\"");
    track(current)->name = next;
    for (auto& t : tracks)
        if (t.parent == current) t.parent = next;
    for (auto& c : clips)
        if (c.track == current) c.track = next;
    for (auto& f : fades)
        if (f.track == current) f.track = next;
}

void StandInSession::selectTracks(const std::vector<std::string>& names, SelectionMode mode) {
    requireTracks(names);
    // Replacing with an empty list of names therefore clears the whole selection.
    if (mode == SelectionMode::replace)
        for (auto& t : tracks)
            t.selected = false;
    for (const auto& n : names)
        track(n)->selected = mode != SelectionMode::subtract;
}

// The names come in track order, not in the order of selection. Cut and paste both use this order,
// so the first lane cut lands on the first selected track.
std::vector<std::string> StandInSession::selectedTrackNames() const {
    std::vector<std::string> out;
    for (const auto& t : tracks)
        if (t.selected) out.push_back(t.name);
    return out;
}

// A linked call makes the edit selection follow the timeline again. The first unlinked call saves
// the old range as the edit selection, and later ones leave it alone: from 100–200, moving
// unlinked to 300–400 and then 500–600 keeps the edit selection at 100–200. The saving must happen
// before the two fields are overwritten.
void StandInSession::setTimelineSelection(std::int64_t in, std::int64_t out, bool linked) {
    if (linked)
        detachedEdit.reset();
    else if (!detachedEdit)
        detachedEdit = std::pair(selectionIn, selectionOut);
    selectionIn = in;
    selectionOut = out;
}

std::pair<std::int64_t, std::int64_t> StandInSession::editSelection() const {
    return detachedEdit.value_or(std::pair(selectionIn, selectionOut));
}

// Selects one span from the earliest start to the latest end, gaps included: clips at 100–200 and
// 500–900 give 100–900. A track without clips gives 0–0. Unlinked, only the edit selection takes
// the span and the timeline selection stays.
void StandInSession::selectAllClipsOnTrack(const std::string& trackName, bool linked) {
    requireTracks({trackName});
    selectTracks({trackName}, SelectionMode::replace);
    std::optional<std::int64_t> first, last;
    for (const auto& c : clips) {
        if (c.track != trackName) continue;
        // value_or lets the first clip set the bound, so no artificial starting value can distort
        // the result.
        first = std::min(first.value_or(c.start), c.start);
        last = std::max(last.value_or(c.end()), c.end());
    }
    const std::pair range(first.value_or(0), last.value_or(0));
    if (linked) {
        detachedEdit.reset();
        std::tie(selectionIn, selectionOut) = range;
    } else {
        detachedEdit = range;
    }
}

// Empties `from` up to but not including `to` on one track and returns what was there, still at
// its session times. A clip at 100 playing source 0–400, cleared from 200 to 300, leaves a head at
// 100 with source 0–100 and a tail at 300 with source 200–400, and returns a piece at 200 with
// source 100–200.
std::vector<StandInClip> StandInSession::clearRange(const std::string& trackName, std::int64_t from,
                                                    std::int64_t to) {
    std::vector<StandInClip> kept, cleared;
    for (auto& c : clips) {
        // A clip that only touches an edge of the range is kept whole.
        if (c.track != trackName || c.end() <= from || c.start >= to) {
            kept.push_back(std::move(c));
            continue;
        }
        if (c.start < from) { // the part before the range stays
            auto head = c;
            head.sourceEnd = c.sourceStart + (from - c.start);
            kept.push_back(head);
        }
        if (c.end() > to) { // the part after it too
            auto tail = c;
            // The source start moves by as much as the clip's start does, so the tail plays the
            // same samples at the same time as before.
            tail.sourceStart = c.sourceStart + (to - c.start);
            tail.start = to;
            kept.push_back(tail);
        }
        auto piece = c;
        piece.start = std::max(c.start, from);
        piece.sourceStart = c.sourceStart + (piece.start - c.start);
        piece.sourceEnd = c.sourceStart + (std::min(c.end(), to) - c.start);
        cleared.push_back(std::move(piece));
    }
    clips = std::move(kept);
    return cleared;
}

// Works as clearRange does, but a fade has no source to trim: one at 100–200 cleared from 120 to
// 150 leaves 100–120 and 150–200, both of the same kind, and returns 120–150.
std::vector<StandInFade> StandInSession::clearFades(const std::string& trackName, std::int64_t from,
                                                    std::int64_t to) {
    std::vector<StandInFade> kept, cleared;
    for (auto& f : fades) {
        if (f.track != trackName || f.end <= from || f.start >= to) {
            kept.push_back(std::move(f));
            continue;
        }
        if (f.start < from) kept.push_back({f.kind, f.track, f.start, from, f.channel});
        if (f.end > to) kept.push_back({f.kind, f.track, to, f.end, f.channel});
        cleared.push_back({f.kind, f.track, std::max(f.start, from), std::min(f.end, to), f.channel});
    }
    fades = std::move(kept);
    return cleared;
}

void StandInSession::cut() {
    const auto lanes = selectedTrackNames();
    const auto [from, to] = editSelection();
    // Refusing before the clear keeps the previous clipboard. It also keeps an empty range away
    // from clearRange, which would split a clip lying across that point.
    if (lanes.empty() || to <= from) throw StandInRefusal::invalid("Nothing is selected to cut");
    clipboard_.clear();
    for (const auto& name : lanes) {
        // The braces run their parts from left to right. A selected track with nothing in the
        // range still gets a lane, so the lanes match the selected tracks one to one.
        ClipboardLane lane{track(name)->channels(), clearRange(name, from, to), clearFades(name, from, to)};
        // Times become offsets from the cut's start, which land later adds to the paste position:
        // a piece at 200 cut from 200 is stored at 0.
        for (auto& c : lane.clips)
            c.start -= from;
        for (auto& f : lane.fades) {
            f.start -= from;
            f.end -= from;
        }
        clipboard_.push_back(std::move(lane));
    }
    // Kept apart from the clips, so silence at the end of the range counts when pasting.
    clipboardLength_ = to - from;
}

// Works on copies, so the same clipboard can be pasted again. Without `channel` each clip and fade
// keeps its own channel; with it, the whole lane goes to that one.
void StandInSession::land(const ClipboardLane& lane, const std::string& trackName, std::int64_t at,
                          std::optional<std::int64_t> channel) {
    for (auto c : lane.clips) {
        c.track = trackName;
        c.start += at;
        c.channel = channel.value_or(c.channel);
        clips.push_back(std::move(c));
    }
    for (auto f : lane.fades) {
        f.track = trackName;
        f.start += at;
        f.end += at;
        f.channel = channel.value_or(f.channel);
        fades.push_back(std::move(f));
    }
}

StandInSession::PasteOutcome StandInSession::paste() {
    if (clipboard_.empty()) throw StandInRefusal::invalid("The clipboard is empty");
    const auto lanes = selectedTrackNames();
    // Only the start of the edit selection matters; the length cleared and filled is that of the
    // clipboard.
    const auto at = editSelection().first;
    const auto clear = [&](const std::string& name) {
        clearRange(name, at, at + clipboardLength_);
        clearFades(name, at, at + clipboardLength_);
    };
    PasteOutcome outcome{true, false, {}};
    const bool monoPair =
        clipboard_.size() == 2 && clipboard_[0].channels == 1 && clipboard_[1].channels == 1;
    if (monoPair && lanes.size() == 1 && track(lanes[0])->channels() == 2) {
        // The track is cleared once, before both lanes land; clearing again for the second would
        // remove the first.
        clear(lanes[0]);
        land(clipboard_[0], lanes[0], at, 1);
        land(clipboard_[1], lanes[0], at, 2);
        outcome.asksAboutAutomation = true;
    } else {
        // Too few tracks are refused; surplus selected tracks are left untouched.
        if (lanes.size() < clipboard_.size())
            throw StandInRefusal::invalid("The clipboard holds " + std::to_string(clipboard_.size()) +
                                          " tracks but " + std::to_string(lanes.size()) + " are selected");
        // All pairs are compared before the first track is cleared, so a mismatch on the last one
        // leaves the others unchanged. A mismatch is returned, not thrown, and its second value is
        // true only when the material has fewer channels: one channel onto a two-channel track
        // gives true, two onto one false.
        for (std::size_t k = 0; k < clipboard_.size(); ++k) {
            const auto have = clipboard_[k].channels, want = track(lanes[k])->channels();
            if (have == want) continue;
            return {false, have < want,
                    "The clipboard's " + std::to_string(have) + "-channel material does not fit the " +
                        std::to_string(want) + "-channel track \"" + lanes[k] + "\""};
        }
        for (std::size_t k = 0; k < clipboard_.size(); ++k) {
            clear(lanes[k]);
            land(clipboard_[k], lanes[k], at, std::nullopt);
        }
    }
    // The edit selection now ends where the pasted material does: 100 samples pasted at 1000 give
    // 1000–1100. While detached, the timeline selection stays as it was.
    if (detachedEdit)
        detachedEdit->second = at + clipboardLength_;
    else
        selectionOut = at + clipboardLength_;
    return outcome;
}

// Renames every clip of that name on all tracks, so both channels of a stereo clip stay together.
// The new name may already be in use, in which case the clips share it.
void StandInSession::renameClip(const std::string& clipName, const std::string& newName) {
    if (newName.empty()) throw StandInRefusal::invalid("new_name is empty");
    bool found = false;
    for (auto& c : clips)
        if (c.name == clipName) {
            c.name = newName;
            found = true;
        }
    if (!found) throw StandInRefusal("PT_NoClipsFound", "No clip is named \"" + clipName + "\"");
}

} // namespace standin
