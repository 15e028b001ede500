#pragma once
#include "Morvane/Automation/AAFAutomationDecoding.h"
#include "Morvane/Automation/AAFAutomationLayout.h"
#include "Morvane/Automation/AAFAutomationReport.h"
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/TrackSlot.h"
#include "Morvane/ObjectModel/AAFObject.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace morvane {

// Walks a timeline's sound and picture slots and collects their automation: operation groups over
// a slot's whole material give track lanes, groups around a single clip give a clip record whose
// constant amplitudes make its gain. Reads only; what it cannot place is left out. One report runs
// on one thread at a time over a given file's object store.
class AAFAutomationReader {
public:
    // `parser` counts samples at `sampleRate` too.
    AAFAutomationReader(std::int64_t sampleRate, AAFClipParser parser,
                        AAFAutomationDecoding::Definitions definitions);

    // No timeline gives a report without tracks. Throws morvane::AAFParseError (unsupported) when the
    // timeline's sound and picture slots and the parser's tracks do not pair up.
    AAFAutomationReport report(const std::optional<AAFObject>& timeline) const;

    // The slot's edit rate as a number and as stored; 24/1 when absent, short or of denominator 0.
    static std::pair<double, AAFRational> editRate(const AAFObject& slot);
    // Slot i with track i; throws morvane::AAFParseError (unsupported) when the counts differ.
    static std::vector<std::pair<TrackSlot, AAFClipParser::Track>>
    pair(std::vector<TrackSlot> slots, std::vector<AAFClipParser::Track> tracks);

private:
    struct Walk {
        double editRate = 24;
        std::int64_t originSamples = 0;
        std::vector<AAFAutomationLane> lanes;
        std::vector<AAFClipAutomation> clips;
    };
    struct Placement {             // where a clip lies, as the sequence layout and the parser place it
        std::int64_t position = 0; // edit units
        std::int64_t length = 0;   // edit units
        std::int64_t start = 0;    // samples
        std::int64_t duration = 0; // samples
        std::optional<std::string> mobID;
    };

    bool walkSegment(const AAFObject& segment, int depth, Walk& walk) const;
    bool walkSequence(const std::vector<AAFObject>& components, int depth, Walk& walk) const;
    bool walkGroup(const std::vector<AAFObject>& components, const LayoutGroup& group, int depth,
                   Walk& walk) const;
    void record(const AAFObject& component, const Placement& placement, int depth, Walk& walk) const;
    std::vector<AAFObject> clipGroups(const AAFObject& component, double editRate, int depth) const;
    std::vector<AAFObject> clipGroupsBelow(const AAFObject& component, double editRate, int depth) const;
    void appendLanes(const AAFObject& operationGroup, const AAFAutomationDecoding::Timing& timing,
                     std::vector<AAFAutomationDecoding::DecodedLane>& out) const;
    // Edit units to samples by the parser's rule; nothing when the result does not fit 64 bits.
    std::optional<std::int64_t> toSamples(std::int64_t editUnits, double editRate) const;
    AAFAutomationDecoding::Timing timing(std::int64_t start, std::int64_t duration, double editRate) const;

    std::int64_t sampleRate_;
    AAFClipParser parser_;
    AAFAutomationDecoding::Definitions definitions_;
};

} // namespace morvane
