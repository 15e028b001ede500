#pragma once
// What a session-data import takes from an AAF, read with the stand-in's own storage reading: the
// timeline (the composition mob with the most slots), its sound slots with their sequences in edit
// units, the sample rate and the time-code facts.
#include "StandIns/ProTools/AAF/EditUnits.h"
#include "StandIns/ProTools/AAF/StoredObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin::aaf {

struct AAFComposition {
    // What a component plays, in edit units of its slot.
    struct Clip {
        std::int64_t length = 0;
        std::int64_t sourceStart = 0;
        std::string mobId; // lower-case hex of the referenced mob's ID
        std::string name;  // that mob's name, else "Unknown"
    };
    struct Component {
        enum class Shape { filler, transition, clip };
        Shape shape = Shape::clip;
        std::int64_t length = 0;
        std::optional<Clip> clip; // a clip shape that plays nothing has none
    };
    struct Slot {
        std::string name;
        std::int64_t channels = 1;
        EditUnits units;
        std::int64_t origin = 0;
        // The slot's sequence (through first inputs of operation groups); empty: `single` is all.
        std::vector<Component> sequence;
        std::optional<Clip> single;
    };

    std::int64_t sampleRate = 48000;
    double timecodeRate = 25;
    bool dropFrame = false;
    std::int64_t startFrames = 0;
    std::vector<Slot> soundSlots;

    // Throws std::runtime_error for objects it cannot read.
    static AAFComposition of(const StoredObject& header);
};

} // namespace standin::aaf
