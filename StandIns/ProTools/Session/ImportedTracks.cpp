/*
 * Brings the tracks of an import source into an open session. The work starts with a rate check,
 * then takes the source tracks one at a time: it matches or creates the session track, converts
 * the clips through Placing, clears what they cover and appends clips and fades. Placeholder
 * decides where new tracks go in the list, while two maps carry source track names and clip ids
 * over to the session's. The session is edited in place as the loop runs.
 */
#include "StandIns/ProTools/Session/ImportedTracks.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include <algorithm>
#include <map>

namespace standin {

namespace {

using Options = SessionImportOptions;

// A position at the source's rate as samples at the session's rate.
std::int64_t rescaled(std::int64_t value, std::int64_t from, std::int64_t to) {
    // A rate of zero or less leaves the value as it is. From 44100 to 48000, 44101 samples give 1
    // * 48000 + 1 * 48000 / 44100 = 48001, the fraction being cut off.
    if (from <= 0 || to <= 0 || from == to) return value;
    // Whole seconds and the rest apart, so that long positions do not overflow.
    return value / from * to + value % from * to / from;
}

// Where source positions land: a source position (from time code zero) to samples from the session
// start.
class Placing {
public:
    // With neither time-code option below, base_ starts at 0 and the source's start lands on the
    // session's start.
    Placing(const StandInSession& session, const ImportSource& source, const ImportedTracks::Rules& rules)
        : from_(source.sampleRate), to_(session.sampleRate), sourceStart_(source.start) {
        const auto& options = rules.options;
        if (options.timecode == Options::Timecode::absolute) {
            // Keeps the time code: at equal rates and a session start of 48000, source position
            // 96000 lands at 96000 - 48000 = 48000.
            sourceStart_ = 0;
            base_ = -session.start;
        } else if (options.timecode == Options::Timecode::mapped) {
            // The source's start lands on the mapped label, and the rest of the source keeps its
            // distance from it.
            base_ = TimelinePosition::labelSamples(options.mappedStart, session.sampleRate,
                                                   session.timecodeRate) -
                    session.start;
        }
        // Added after the rate conversion, so the offset counts in samples of the session's rate.
        base_ += rules.landingOffset;
    }

    std::int64_t operator()(std::int64_t sourcePosition) const {
        return base_ + rescaled(sourcePosition - sourceStart_, from_, to_);
    }
    // Takes the rate conversion only. Offsets into a clip's file use it too, as they do not depend
    // on the timeline.
    std::int64_t length(std::int64_t samples) const { return rescaled(samples, from_, to_); }

private:
    std::int64_t from_, to_, sourceStart_;
    std::int64_t base_ = 0;
};

bool sameRate(const StandInSession& session, const ImportSource& source) {
    return session.sampleRate == source.sampleRate;
}

// Where new tracks land: after the last selected track (beside it), else at the end; each new track
// then lands after the one before.
class Placeholder {
public:
    explicit Placeholder(const StandInSession& session) {
        // Walking backwards makes the first hit the last selected track.
        for (auto t = session.tracks.rbegin(); t != session.tracks.rend(); ++t)
            if (t->selected) {
                after_ = t->name;
                parent_ = t->parent;
                return;
            }
    }

    std::string land(StandInSession& session, StandInTrack track) {
        track.id.clear();
        track.selected = false;
        // A member leaves after_ alone, so the next track without a parent is still placed
        // relative to the last one of its kind.
        if (!track.parent.empty()) return session.addTrack(std::move(track)).name; // in its imported folder
        const auto name = session.addTrack(std::move(track)).name;
        if (!after_.empty()) {
            // Looked up only after addTrack, since a growing vector can move its elements and
            // leave an earlier pointer dangling.
            const auto* previous = session.track(after_);
            const auto at = session.blockEnd(static_cast<std::size_t>(previous - session.tracks.data()));
            auto added = session.tracks.end() - 1;
            added->parent = parent_;
            // Moves the last track to index `at` and shifts those behind it by one: A B C N with
            // `at` 1 becomes A N B C.
            std::rotate(session.tracks.begin() + static_cast<std::ptrdiff_t>(at), added,
                        session.tracks.end());
        }
        after_ = name;
        return name;
    }

private:
    std::string after_;
    std::string parent_;
};

// A folder on either side never counts as a difference in width.
bool widthDiffers(const StandInTrack& target, const StandInTrack& incoming) {
    return !target.isFolder() && !incoming.isFolder() && target.channels() != incoming.channels();
}

} // namespace

std::string ImportedTracks::freshTrackName(const StandInSession& session, const std::string& wanted) {
    if (!session.track(wanted)) return wanted;
    // With "VO" and "VO.1" taken, the result is "VO.2".
    for (int n = 1;; ++n)
        if (auto name = wanted + "." + std::to_string(n); !session.track(name)) return name;
}

std::string ImportedTracks::freshClipId(const StandInSession& session) {
    // The scan is needed because removed clips leave gaps in the numbering: with clip-1 and clip-3
    // left, the search starts at clip-3, finds it taken and returns clip-4.
    for (std::size_t n = session.clips.size() + 1;; ++n) {
        auto id = "clip-" + std::to_string(n);
        if (std::none_of(session.clips.begin(), session.clips.end(),
                         [&](const auto& c) { return c.clipId == id; }))
            return id;
    }
}

std::vector<std::string> ImportedTracks::add(StandInSession& session, const ImportSource& source,
                                             const Rules& rules) {
    const auto& options = rules.options;
    if (!sameRate(session, source) && !options.forceToSessionFormat)
        throw StandInRefusal("PT_CannotBeDone", "The source runs at " + std::to_string(source.sampleRate) +
                                                    " Hz, the session at " +
                                                    std::to_string(session.sampleRate) +
                                                    " Hz: import it with ForceToTargetSessionFormat");
    // Comes after the rate check, so a source of another rate is refused even when no track is to
    // be imported.
    if (options.match == Options::Match::none) return {};
    const Placing place(session, source, rules);
    Placeholder spot(session);
    std::map<std::string, std::string> renamed; // source track to session track
    std::map<std::string, std::string> clipIds; // source clip id to the session's
    std::vector<std::string> received;
    for (const auto& incoming : source.tracks) {
        auto track = incoming.track;
        // A folder may have landed under a suffixed name, so the parent is translated. The folder
        // must precede its members in the source, or at() throws.
        if (!track.parent.empty()) track.parent = renamed.at(track.parent);
        const auto* match =
            options.match == Options::Match::matchTracks ? session.track(track.name) : nullptr;
        // A match of another kind is dropped, and so is one of another width unless widths merge.
        // A stereo "VO" meeting a mono "VO" then arrives as "VO.1".
        if (match && (match->kind != track.kind || (widthDiffers(*match, track) &&
                                                    rules.otherWidth == ImportWidthMismatch::suffixedTrack)))
            match = nullptr;
        const bool isNew = !match;
        std::string name;
        if (isNew) {
            track.name = freshTrackName(session, track.name);
            name = spot.land(session, std::move(track));
        } else {
            name = match->name;
        }
        renamed[incoming.track.name] = name;
        received.push_back(name);
        // The track already counts as received here, even if none of its clips or fades are taken.
        if (!options.clipsAndMedia || (!isNew && options.playlists == Options::Playlists::doNotImport))
            continue;
        const auto channels = session.track(name)->channels();
        if (!isNew && options.playlists == Options::Playlists::replace) {
            std::erase_if(session.clips, [&](const auto& c) { return c.track == name; });
            std::erase_if(session.fades, [&](const auto& f) { return f.track == name; });
        }
        std::vector<StandInClip> clips;
        for (auto clip : incoming.clips) {
            if (clip.channel > channels) continue; // a merged track of fewer channels keeps its own
            if (!rules.leftOutClip.empty() && clip.name == rules.leftOutClip) continue;
            clip.start = place(clip.start);
            clip.sourceStart = place.length(clip.sourceStart);
            clip.sourceEnd = place.length(clip.sourceEnd);
            // Raised before any clip of this track is appended, but earlier tracks, and a playlist
            // cleared for replacing, have changed by now.
            if (clip.start < 0)
                throw StandInRefusal("PT_CannotBeDone",
                                     "The clip " + clip.name + " would land before the session start");
            clip.track = name;
            clips.push_back(clip);
        }
        // Overlaid: the incoming clips replace what lay under them before the import. They land only
        // after every range is cleared, so that one channel of a clip never clears another.
        if (!isNew)
            for (const auto& clip : clips) {
                session.clearRange(name, clip.start, clip.end());
                session.clearFades(name, clip.start, clip.end());
            }
        for (auto& clip : clips) {
            // Clips that share a source id, such as the channels of one clip, share the new id as
            // well. A clip without an id gets a key made from the map's size, which grows with
            // each new key, so such clips stay apart.
            auto& id = clipIds[clip.clipId.empty() ? "#" + std::to_string(clipIds.size()) : clip.clipId];
            // The clip joins the session before the next id is drawn, so freshClipId sees this id
            // as taken.
            if (id.empty()) id = freshClipId(session);
            clip.clipId = id;
            session.clips.push_back(std::move(clip));
        }
        for (auto fade : incoming.fades) {
            if (fade.channel > channels) continue;
            fade.track = name;
            fade.end = place(fade.end);
            fade.start = place(fade.start);
            session.fades.push_back(fade);
        }
    }
    return received;
}

} // namespace standin
