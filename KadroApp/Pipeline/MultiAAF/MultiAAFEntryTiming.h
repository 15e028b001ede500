#pragma once
// The timing of one multi-AAF entry's import: how far its AAF's timecode must move for its start to
// land on its target, the start timecode the import maps to, and the placement check's correction and
// tolerance. Throws std::overflow_error or std::domain_error when the entry's numbers leave 64 bits or
// its rates are unusable.
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

struct MultiAAFEntryTiming {
    // What the session says about timing; `frameRate` absent when unknown.
    struct Session {
        std::optional<double> frameRate;
        bool dropFrame = false;
    };

    TimecodeLabel targetLabel;                // of `startSampleTarget`
    std::int64_t targetFrames = 0;            // at the effective rate's numbering
    std::optional<TimecodeLabel> sourceStart; // none when the entry's start timecode does not read
    std::int64_t sourceStartFrames = 0;
    std::int64_t shift = 0; // frames at the entry's rate; 0 without a source start
    std::string mappedStartTimecode;
    std::int64_t correction = 0; // real-sample position of the target minus the target
    std::int64_t tolerance = 0;  // samples

    static MultiAAFEntryTiming of(const MultiAAFManifestEntry& entry, const MultiAAFManifest& manifest,
                                  const Session& session);
    // The session's rate when known, else the manifest's.
    static double effectiveFrameRate(const MultiAAFManifest& manifest, const Session& session);
    // Where the host places a target-timeline position written in label fields (as `startSampleTarget`
    // is), on the effective rate's clock.
    static std::int64_t realSamples(std::int64_t labelFields, const MultiAAFManifest& manifest, const Session& session);
    // The formatted label of a target-timeline position.
    static std::string label(std::int64_t samples, const MultiAAFManifest& manifest);
};

} // namespace kadro
