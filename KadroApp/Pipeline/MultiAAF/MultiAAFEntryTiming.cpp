/*
 * Converts an entry's target position into frames, shifts and sample tolerances, keeping label
 * time (the digits shown) apart from real time. The effective rate, the session's if known, drives
 * the frame counting, while the target label itself is read at the manifest's rate. Conversions go
 * through checked arithmetic, so an out-of-range result throws and no partly filled timing is
 * returned.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryTiming.h"

#include "KadroApp/Pipeline/MultiAAF/MultiAAFTimecode.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kadro {

using Checked = CheckedArithmetic;

double MultiAAFEntryTiming::effectiveFrameRate(const MultiAAFManifest& manifest, const Session& session) {
    return session.frameRate.value_or(manifest.targetFrameRate);
}

std::int64_t MultiAAFEntryTiming::realSamples(std::int64_t labelFields, const MultiAAFManifest& manifest,
                                              const Session& session) {
    const auto rate = FrameRate::of(effectiveFrameRate(manifest, session), session.dropFrame);
    if (!rate || manifest.targetSampleRate <= 0) throw std::domain_error("frame or sample rate unusable");
    const auto placed = TimecodeClock::placedSampleOfFields(labelFields, manifest.targetSampleRate, *rate);
    if (!placed) throw std::overflow_error("real-time position beyond 64 bits");
    return *placed;
}

std::string MultiAAFEntryTiming::label(std::int64_t samples, const MultiAAFManifest& manifest) {
    return TimecodeLabel::of(samples, manifest.targetSampleRate, manifest.targetFrameRate).formatted();
}

MultiAAFEntryTiming MultiAAFEntryTiming::of(const MultiAAFManifestEntry& entry,
                                            const MultiAAFManifest& manifest, const Session& session) {
    const double rate = effectiveFrameRate(manifest, session);
    MultiAAFEntryTiming t;
    t.targetLabel =
        TimecodeLabel::of(entry.startSampleTarget, manifest.targetSampleRate, manifest.targetFrameRate);
    // The label's digits are counted again at the effective rate, which may differ from the
    // manifest rate that produced them.
    t.targetFrames =
        MultiAAFTimecode::frameIndex(t.targetLabel, MultiAAFTimecode::numbering(rate), session.dropFrame);
    // Real seconds link the two rates: 2500 frames at 25 are 100 s, or 2400 frames at 24. A source
    // starting at frame 2000 then gets a shift of +400.
    const double targetSeconds = static_cast<double>(t.targetFrames) / rate;
    const auto sourceFrames = Checked::rounded(targetSeconds * entry.frameRate);
    t.sourceStart = TimecodeLabel::parsing(entry.startTimecode);
    if (t.sourceStart) {
        // The semicolon in the entry's own text decides drop-frame counting for the source,
        // independently of the session's setting.
        const bool sourceDrop = entry.startTimecode.find(';') != std::string::npos;
        t.sourceStartFrames = MultiAAFTimecode::frameIndex(
            *t.sourceStart, MultiAAFTimecode::numbering(entry.frameRate), sourceDrop);
        t.shift = Checked::subtract(sourceFrames, t.sourceStartFrames);
        t.sourceStart->dropFrame = false; // written with colons in messages
    }
    // The target's own frames at the session's counting: seconds on the label clock, so that the label
    // is the target's (real seconds times the nominal rate would land 0.1 % late at 29.97 and 59.94).
    const double labelSeconds =
        static_cast<double>(t.targetFrames) / static_cast<double>(MultiAAFTimecode::numbering(rate));
    t.mappedStartTimecode = MultiAAFTimecode::label(labelSeconds, rate, session.dropFrame).formatted();
    t.correction = Checked::subtract(realSamples(entry.startSampleTarget, manifest, session), entry.startSampleTarget);
    // The slower rate has the longer frame and so gives the wider tolerance.
    const double slowest =
        std::min(manifest.targetFrameRate, session.frameRate.value_or(manifest.targetFrameRate));
    // Differing rates allow two frames instead of one. At 48000 Hz and 24 fps a frame is 2000
    // samples, so the tolerance is 2002, or 4002 for an entry at 25. The 0.01 threshold separates
    // 23.976 from 24 but treats 23.976 and 23.98 as equal.
    const std::int64_t m = std::abs(entry.frameRate - manifest.targetFrameRate) >= 0.01 ? 2 : 1;
    t.tolerance = Checked::add(
        Checked::multiply(Checked::ceiling(static_cast<double>(manifest.targetSampleRate) / slowest), m), 2);
    return t;
}

} // namespace kadro
