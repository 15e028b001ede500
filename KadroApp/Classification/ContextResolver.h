#pragma once
// Lets clips that belong together agree on one category: the channels of a take, the clips of one
// track that share a base name or follow each other without a gap, stereo twins, and the clips of a
// track that voted for a category. Every merge takes a verdict map and returns a new one; pinned
// verdicts never change.
#include "KadroApp/Classification/OwnEvidence.h"
#include "KadroApp/Classification/TakeBlocks.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kadro {

class ContextResolver {
public:
    using ClipTable = std::unordered_map<EntityID<Clip>, Clip>;
    using Weights = std::map<ClipCategory, double>;
    using Counts = std::map<ClipCategory, std::int64_t>;

    struct Context {
        ClipTable clips;
        std::int64_t sampleRate = 0; // 0 or below: every clip counts as 0 s long

        struct Tally {
            Weights weights;
            Counts counts;
        };

        // The verdict of a clip without an entry in the map.
        static const ClipVerdict& unclassified();
        // The map's verdict of `id`, or the unclassified one.
        static const ClipVerdict& verdict(const EntityID<Clip>& id, const VerdictMap& verdicts);
        // Seconds of the clip times a factor of its margin (0.5 to 2.0); 0 for a clip that does not
        // vote (pinned, others, unknown) and never infinite or not a number.
        double weight(const EntityID<Clip>& id, const ClipVerdict& verdict) const;
        // The clip's length in seconds; 0 for a missing clip or without a sample rate.
        double seconds(const EntityID<Clip>& id) const;
        // Weights and counts of the voting clips of positive weight; an id listed twice counts twice.
        Tally tally(const std::vector<EntityID<Clip>>& ids, const VerdictMap& in) const;
    };

    struct StereoPair {
        Track left;
        Track right;

        bool operator==(const StereoPair&) const = default;
    };

    // Speech wins with at least 0.35 of the weight (and, with counts, no fewer clips than any other
    // category); otherwise the heaviest category, ties by category order. None without any weight.
    static std::optional<ClipCategory> weightedWinner(const Weights& weights, const Counts* counts = nullptr);
    // Relabels the clips that are neither pinned nor already `category`; returns how many changed.
    static std::int64_t adopt(ClipCategory category, const std::string& by, const std::vector<EntityID<Clip>>& clipIDs,
                              VerdictMap& verdicts);
    static std::vector<PlacedClip> startOrdered(std::vector<PlacedClip> placements);
    // Clips in start order, a new run after a gap of more than 2400 samples past the furthest end.
    static std::vector<std::vector<EntityID<Clip>>> runs(const Track& of, const ClipTable& clips);

    static VerdictMap mergingTakes(const std::vector<TakeBlocks::Block>& blocks, const Context& context,
                                   VerdictMap verdicts);
    static VerdictMap mergingFamilies(const std::vector<Track>& tracks, const Context& context, VerdictMap verdicts);
    static VerdictMap mergingRuns(const std::vector<Track>& tracks, const Context& context, VerdictMap verdicts);

    // Pairs by side suffixes of the names, then by shared pair identifiers; audio tracks only.
    static std::vector<StereoPair> stereoPairs(const std::vector<Track>& tracks);
    static VerdictMap mergingStereoTwins(const std::vector<Track>& tracks, const Context& context,
                                         VerdictMap verdicts);
    // Each audio track's category: the one most of its voting clips hold (each clip counts once; a tie
    // goes to the heaviest of the tied categories, speech without its head start), or unknown. A track whose name claims a
    // category keeps it unless more than half of its voting clips claim another by their own evidence.
    static std::vector<Track> votingTracks(std::vector<Track> tracks, const Context& context,
                                           const VerdictMap& verdicts, const OwnEvidence& own = {});
    // An unresolved clip (others, unknown) on a dialogue or effects track, its audio outweighed by the
    // track's name, takes music where the model heard it so and it is a cue of 10 s or more
    // ("heard:long-cue", which leaves as the long-cue rule below says). Where its recording lies mostly
    // on other tracks is followingItsRecording's to say.
    static VerdictMap followingWhatWasHeard(const std::vector<Track>& tracks, const Context& context,
                                            const OwnEvidence& own, VerdictMap verdicts);
    // Unresolved clips (others, unknown) take their voted track's speech, music or sfx, when at least a
    // fifth of the track's unpinned clips voted or the track's name points to the same category.
    static VerdictMap inheritingTrackCategory(const std::vector<Track>& tracks, VerdictMap verdicts,
                                              const OwnEvidence& own = {});
    // A clip leaves its voted track's category only on evidence that outweighs the track: its name or
    // metadata outweighs the track's name, or its audio bears the claim out, and its audio, heard, does not
    // say otherwise (OwnEvidence::clipOutweighsTrack), unless more of the other clips that play its
    // recording lie on tracks of the track's category than of the claimed one; or at least two of those
    // other clips, and more than on tracks of the track's category, lie on tracks of the category it holds
    // (SourceUses). On the audio alone: a cue of 10 s or more the model decided as music leaves a dialogue
    // or effects track; on a track whose name says nothing, a clip of 1 s or more heard at 0.99 or more
    // (not music shorter than a cue on an effects track) leaves where its category holds at least two and
    // a third of the track's voting clips. Every other clip of another definite category takes the track's
    // ("kept:track-context").
    static VerdictMap keepingUnbackedClips(const std::vector<Track>& tracks, const Context& context,
                                           const OwnEvidence& own, VerdictMap verdicts);
    // A clip that holds its track's speech, music or effects category leaves for the category on whose
    // tracks its recording lies mostly (SourceUses::liesMostlyElsewhere; "context:recording-uses"): the
    // editor filed the recording's other cuts there, whatever the model heard of it.
    static VerdictMap followingItsRecording(const std::vector<Track>& tracks, const Context& context,
                                            VerdictMap verdicts);
    // The clips that leave a speech, music or effects track on evidence strong enough even for a short
    // clip: their own name or metadata that the audio does not contradict (and the recording's other clips
    // do not hold), or a recording whose other clips lie mostly on tracks of the category they hold. The
    // audio alone never is.
    static std::unordered_set<EntityID<Clip>> strongLeavers(const std::vector<Track>& tracks,
                                                            const Context& context, const OwnEvidence& own,
                                                            const VerdictMap& verdicts);
};

} // namespace kadro
