/*
 * Turns a timeline's slots into track records by two descents. The first, walkSegment, goes down
 * from a slot's segment and collects operation group lanes for the track until it meets a
 * sequence, a selector's clip or a source reference. Sequences are laid out and parsed, and their
 * clips go to record, which starts the second descent, clipGroups, to find the operation groups
 * wrapped around one clip. A Walk carries one slot's edit rate, origin and results through these
 * calls. Layout positions stay in edit units until toSamples converts them, and an empty result
 * there leaves out the item concerned.
 */
#include "Morvane/Automation/AAFAutomationReader.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/NumberedCopyNames.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"

#include <limits>
#include <string>

namespace morvane {

using kadro::checkedAdd;
using kadro::checkedSub;

namespace {

// Bounds the recursion of both descents, which pass depth + 1 at each level: depth 63 is still
// visited, 64 is not.
constexpr int maxNestingDepth = 63;
constexpr AAFRational fallbackEditRate{24, 1};

std::int64_t lengthOf(const AAFObject& object) {
    return object.integer(pid::componentLength).value_or(0);
}

bool isSourceReference(const AAFObject& object) {
    return object.has(pid::sourceReferenceSourceID);
}

std::vector<AAFObject> inputsOf(const AAFObject& object) {
    return object.refChildren(pid::operationGroupInputSegments);
}

std::vector<AAFObject> prepend(const AAFObject& first, std::vector<AAFObject> rest) {
    rest.insert(rest.begin(), first);
    return rest;
}

} // namespace

AAFAutomationReader::AAFAutomationReader(std::int64_t sampleRate, AAFClipParser parser,
                                         AAFAutomationDecoding::Definitions definitions)
    : sampleRate_(sampleRate), parser_(std::move(parser)), definitions_(std::move(definitions)) {}

std::pair<double, AAFRational> AAFAutomationReader::editRate(const AAFObject& slot) {
    const auto rate = AAFAutomationDecoding::rational(slot.properties().view(pid::timelineMobSlotEditRate));
    // Both dereferences rely on doubleValue giving a number whenever the denominator is not 0, so
    // the zero test has to come first.
    if (!rate || rate->den == 0) return {*fallbackEditRate.doubleValue(), fallbackEditRate};
    return {*rate->doubleValue(), *rate};
}

std::vector<std::pair<TrackSlot, AAFClipParser::Track>>
AAFAutomationReader::pair(std::vector<TrackSlot> slots, std::vector<AAFClipParser::Track> tracks) {
    // Pairing goes by index alone, so the count is the one check made here; both lists must
    // already be in the same order.
    if (slots.size() != tracks.size())
        throw morvane::AAFParseError::unsupported("The timeline's " + std::to_string(slots.size()) +
                                                  " sound and picture slots could not be matched to its " +
                                                  std::to_string(tracks.size()) + " tracks.");
    std::vector<std::pair<TrackSlot, AAFClipParser::Track>> pairs;
    pairs.reserve(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        pairs.emplace_back(std::move(slots[i]), std::move(tracks[i]));
    return pairs;
}

AAFAutomationReport AAFAutomationReader::report(const std::optional<AAFObject>& timeline) const {
    AAFAutomationReport report{sampleRate_, {}};
    if (!timeline) return report;
    std::int64_t pictureCount = 0;
    std::int64_t soundCount = 0;
    // Per kind, the names the host gives repeated track names, as in the session document.
    kadro::NumberedCopyNames pictureNames;
    kadro::NumberedCopyNames soundNames;
    for (const auto& [slot, track] : pair(trackSlots(*timeline), parser_.tracks(*timeline))) {
        // Index and name are taken before a slot can be skipped below, so the numbering counts
        // skipped slots too: if the first sound slot has no automation, the second still reports
        // index 1.
        const std::int64_t index = track.isVideo ? pictureCount++ : soundCount++;
        const auto name = (track.isVideo ? pictureNames : soundNames).uniquify(track.name);
        const auto [rate, rational] = editRate(slot.slot);

        // An absent or zero origin stays 0 without a conversion; otherwise the converted origin is
        // added to the start of the slot's lanes and clips.
        std::optional<std::int64_t> origin = 0;
        if (const auto stored = slot.slot.integer(pid::timelineMobSlotOrigin); stored && *stored != 0)
            origin = toSamples(*stored, rate);
        if (!origin) continue; // an origin beyond 64 bits places nothing

        Walk walk{rate, *origin, {}, {}};
        walkSegment(slot.segment, 0, walk);
        // A slot that yielded neither lanes nor clips gets no track record.
        if (walk.lanes.empty() && walk.clips.empty()) continue;
        report.tracks.push_back({track.slotID, index, name, track.isVideo, rational, std::move(walk.lanes),
                                 std::move(walk.clips)});
    }
    return report;
}

// True when clip material was reached.
bool AAFAutomationReader::walkSegment(const AAFObject& segment, int depth, Walk& walk) const {
    if (depth > maxNestingDepth) return false;
    // An empty component list counts as no sequence, and the segment is then tried as the other
    // shapes below.
    if (const auto components = segment.refChildren(pid::sequenceComponents); !components.empty())
        return walkSequence(components, depth, walk);
    // A bare source reference is clip material but has no operation group of its own, so nothing
    // is recorded for it.
    if (isSourceReference(segment)) return true;

    if (const auto inputs = inputsOf(segment); !inputs.empty()) {
        std::vector<AAFAutomationDecoding::DecodedLane> decoded;
        // Added before the inputs are walked, so outer lanes precede inner ones, and they stay
        // even if no input reaches a clip. The lanes start at the slot's origin.
        appendLanes(segment, timing(walk.originSamples, lengthOf(segment), walk.editRate), decoded);
        for (auto& lane : decoded)
            walk.lanes.push_back(std::move(lane.lane));
        bool reached = false;
        // The call stands left of `||` so that inputs after a successful one are still walked and
        // their lanes collected.
        for (const auto& input : inputs)
            reached = walkSegment(input, depth + 1, walk) || reached;
        // When no input reached a clip, the segment still gets its chance as a selector or nested
        // scope.
        if (reached) return true;
    }
    if (AAFClipParser::isSelector(segment)) {
        // A selector outside a sequence has no layout, so it is placed at position 0 with its own
        // length.
        if (const auto clip = parser_.parseComponent(segment, 0, walk.editRate, depth)) {
            record(segment, {0, lengthOf(segment), clip->startPosition, clip->duration, clip->mobID}, depth,
                   walk);
            return true;
        }
    }
    // Only the first scope slot is followed; a sequence in it goes straight to the layout.
    if (const auto scopes = segment.refChildren(pid::nestedScopeSlots); !scopes.empty()) {
        const auto& first = scopes.front();
        if (const auto components = first.refChildren(pid::sequenceComponents); !components.empty())
            return walkSequence(components, depth + 1, walk);
        return walkSegment(first, depth + 1, walk);
    }
    return false;
}

bool AAFAutomationReader::walkSequence(const std::vector<AAFObject>& components, int depth,
                                       Walk& walk) const {
    std::vector<LayoutItem> items;
    items.reserve(components.size());
    // One item per component, in order and with none left out, because walkGroup uses a member's
    // index to look up its component.
    for (const auto& c : components)
        items.push_back({AAFClipParser::isFiller(c), AAFClipParser::isTransition(c), lengthOf(c)});
    bool reached = false;
    // As with inputs, the call comes first so that a group that plays a clip does not stop the
    // later ones from being walked.
    for (const auto& group : automationLayout(items))
        reached = walkGroup(components, group, depth, walk) || reached;
    return reached;
}

// Records the clips of one layout group; true when the group plays any clip.
bool AAFAutomationReader::walkGroup(const std::vector<AAFObject>& components, const LayoutGroup& group,
                                    int depth, Walk& walk) const {
    std::vector<std::pair<LayoutGroup::Member, AAFClipParser::Clip>> pairs;
    // Members the parser finds no clip in drop out here, so `pairs` can be shorter than the
    // group's member list.
    for (const auto& member : group.members)
        if (auto clip =
                parser_.parseComponent(components[member.index], member.position, walk.editRate, depth))
            pairs.emplace_back(member, std::move(*clip));
    if (pairs.empty()) return false;

    // Empty on overflow, which then costs only the clips whose duration needs it.
    const auto trailing = toSamples(group.trailingTransition, walk.editRate);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto& [member, clip] = pairs[k];
        std::optional<std::int64_t> duration = clip.duration;
        // A lone clip gives up the trailing transition: 48000 samples with a transition of 4000
        // leave 44000.
        if (group.members.size() == 1) {
            if (group.trailingTransition > 0)
                duration = trailing ? checkedSub(clip.duration, *trailing) : std::nullopt;
        } else if (pairs.size() > 1 && k + 1 == pairs.size()) {
            // The last of several clips is measured from its component length, less the trailing
            // transition; the clips before it keep the parser's duration.
            const auto length = toSamples(member.length, walk.editRate);
            duration = length && trailing ? checkedSub(*length, *trailing) : std::nullopt;
        }
        if (!duration) continue; // beyond 64 bits: this clip cannot be placed
        record(components[member.index],
               {member.position, member.length, clip.startPosition, *duration, clip.mobID}, depth, walk);
    }
    // Tells that a clip plays, not that one was recorded: record may have found no automation, or
    // a duration may not have fitted.
    return true;
}

void AAFAutomationReader::record(const AAFObject& component, const Placement& placement, int depth,
                                 Walk& walk) const {
    // Two starts are kept: lanes run from the component's layout position, while the clip record
    // uses the start the parser gave, already in samples.
    const auto offset = toSamples(placement.position, walk.editRate);
    const auto laneStart = offset ? checkedAdd(walk.originSamples, *offset) : std::nullopt;
    const auto clipStart = checkedAdd(walk.originSamples, placement.start);
    if (!laneStart || !clipStart) return;

    std::vector<AAFAutomationDecoding::DecodedLane> decoded;
    for (const auto& group : clipGroups(component, walk.editRate, depth)) {
        // Each nested group spans its own length when it stores one, otherwise the component's;
        // all begin at the same lane start.
        const auto length = group.integer(pid::componentLength).value_or(placement.length);
        appendLanes(group, timing(*laneStart, length, walk.editRate), decoded);
    }
    // Clips without a lane leave no record, so walk.clips lists just those with a gain or
    // automation.
    if (decoded.empty()) return;

    AAFClipAutomation clip{*clipStart, placement.duration, placement.mobID, std::nullopt, {}};
    std::optional<double> gain;
    for (auto& lane : decoded) {
        const auto& points = lane.lane.points;
        const auto value = points.empty() ? std::nullopt : points.front().value.doubleValue();
        // Constant amplitudes multiply into one gain instead of staying lanes: 0.5 on an outer
        // group and 0.8 on an inner one give 0.4. A constant amplitude without a numeric first
        // point stays a lane.
        if (lane.isConstant && lane.lane.parameter.kind() == AAFParameterKind::amplitude && value) {
            gain = gain.value_or(1.0) * *value;
            continue;
        }
        clip.lanes.push_back(std::move(lane.lane));
    }
    if (gain) clip.clipGain = AAFClipGain{*gain};
    walk.clips.push_back(std::move(clip));
}

// The operation groups from a component down to its clip, outermost first.
std::vector<AAFObject> AAFAutomationReader::clipGroups(const AAFObject& component, double editRate,
                                                       int depth) const {
    // These components end the chain, since there are no operation groups to look for beneath
    // them.
    if (depth > maxNestingDepth || AAFClipParser::isFiller(component) || AAFClipParser::isTransition(component) ||
        isSourceReference(component))
        return {};
    auto below = clipGroupsBelow(component, editRate, depth);
    // Parameters alone are enough, so a group without inputs still contributes its lanes.
    const bool isGroup =
        !inputsOf(component).empty() || component.has(pid::operationGroupParameters);
    return isGroup ? prepend(component, std::move(below)) : below;
}

// The groups under a component, through the first input, selected segment, alternate or sequence
// member that plays a clip.
std::vector<AAFObject> AAFAutomationReader::clipGroupsBelow(const AAFObject& component, double editRate,
                                                            int depth) const {
    // Asks only whether a clip is found, so the position passed is 0 and the parsed clip is
    // discarded.
    const auto playsClip = [&](const AAFObject& c) {
        return parser_.parseComponent(c, 0, editRate, depth + 1);
    };
    for (const auto& input : inputsOf(component)) {
        // A source reference is the clip itself, so the chain ends here and later inputs are not
        // looked at.
        if (isSourceReference(input)) return {};
        if (playsClip(input)) return clipGroups(input, editRate, depth + 1);
    }
    if (AAFClipParser::isSelector(component)) {
        // The selected segment comes before the alternates, which are tried in order only when it
        // is absent, a filler or plays no clip.
        if (const auto selected = component.strongRefChild(pid::selectorSelected);
            selected && !AAFClipParser::isFiller(*selected) && playsClip(*selected))
            return clipGroups(*selected, editRate, depth + 1);
        for (const auto& alternate : component.refChildren(pid::selectorAlternates)) {
            if (isSourceReference(alternate)) return {};
            if (playsClip(alternate)) return clipGroups(alternate, editRate, depth + 1);
        }
    }
    // Follows the first member that plays a clip; groups on later members are not gathered.
    for (const auto& member : component.refChildren(pid::sequenceComponents)) {
        if (AAFClipParser::isFiller(member) || AAFClipParser::isTransition(member)) continue;
        if (playsClip(member)) return clipGroups(member, editRate, depth + 1);
    }
    return {};
}

void AAFAutomationReader::appendLanes(const AAFObject& operationGroup,
                                      const AAFAutomationDecoding::Timing& timing,
                                      std::vector<AAFAutomationDecoding::DecodedLane>& out) const {
    const auto parameters = operationGroup.refChildren(pid::operationGroupParameters);
    if (parameters.empty()) return;
    const auto name = parser_.operationName(operationGroup);
    // One lane per parameter, sharing the group's name and timing; a parameter without a point
    // list is passed on with an empty one.
    for (const auto& parameter : parameters)
        out.push_back(AAFAutomationDecoding::lane(
            parameter, parameter.refChildren(pid::varyingValuePointList), name, timing,
            definitions_));
}

std::optional<std::int64_t> AAFAutomationReader::toSamples(std::int64_t editUnits, double editRate) const {
    const auto samples = parser_.scale(editUnits, editRate); // saturates at the 64-bit range
    // The two limits stand for overflow, so a true result that lands exactly on one is refused as
    // well.
    if (samples == std::numeric_limits<std::int64_t>::max() ||
        samples == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return samples;
}

AAFAutomationDecoding::Timing AAFAutomationReader::timing(std::int64_t start, std::int64_t duration,
                                                          double editRate) const {
    // Units are mixed: `start` is in samples, `duration` in edit units, and Timing::samples
    // converts only the latter.
    return {start, duration, sampleRate_, editRate};
}

} // namespace morvane
