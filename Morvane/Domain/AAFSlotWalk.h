#pragma once
#include "Morvane/Domain/AAFEssenceStats.h"
#include "Morvane/Domain/AAFTrackKind.h"
#include "Morvane/Domain/MobGraph.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include "Morvane/ObjectModel/AUID.h"
#include <cstdint>
#include <optional>
#include <string>

namespace morvane {

// Reading a timeline's slots for the file snapshot: their kind, their timecode, picture rates,
// and the source material their segments use. Nothing here fails; walks stop at a depth bound.
struct AAFSlotWalk {
    struct Timecode {
        std::int64_t start = 0;
        std::int64_t fps = 0;
        bool drop = false;
        bool operator==(const Timecode&) const = default;
    };

    // The kind of a slot's segment.
    static AAFTrackKind trackKind(const AAFObject& segment);
    // The object's data definition, or that of a sequence's first component that has one.
    static std::optional<AUID> dataDefinition(const AAFObject& object);
    // A Timecode at or (through sequences) below `object`, down to depth 63.
    static std::optional<Timecode> findTimecode(const AAFObject& object, int depth);
    // Whether a timecode slot's segment sets the start.
    static bool isMetadataTimecode(const AAFObject& segment);
    // The standard picture rate the rate equals (within 0.001), else the first within 0.05, else the
    // rate rounded to three decimals.
    static double snapVideoRate(double rate);
    // "hh:mm:ss:ff", non-drop, hours not wrapping; "00:00:00:00" when fps < 1.
    static std::string timecodeFromFrames(std::int64_t frames, std::int64_t fps);
    // Walks a segment down to its source clips and records the rates and bit depths of their material.
    static void gatherEssence(const AAFObject& object, AAFEssenceStats& into, MobGraph& graph, int depth);
    // Records the sampling rates of an essence descriptor and of its sub-descriptors.
    static void gatherDescriptor(const AAFObject& descriptor, AAFEssenceStats& into, int depth);
};

} // namespace morvane
