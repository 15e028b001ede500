/*
 * Works out where an entry ends on the timeline and lists the fields by which entries are coded
 * and hashed. Plain addition gives the end as long as labels keep real time; otherwise endSample
 * goes from start to label, from label to the session's count, adds the duration there and comes
 * back through the end's label.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangeEntry.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/RateMath.h"
#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Models/Project/Hashing.h"

#include <cmath>

namespace kadro {
namespace {

// Labels at whole rates, and drop-frame labels, keep real time: positions and durations simply add.
bool labelsKeepRealTime(const MultiAAFArrangeEntry& e) {
    const auto& m = e.metadata;
    // Rates that cannot number frames count as keeping real time, so endSample adds plainly and
    // does not compute labels from them.
    if (m.sampleRate < 1 || !(m.frameRate > 0) || !std::isfinite(m.frameRate)) return true;
    return m.frameRate == static_cast<double>(TimecodeClock::numbering(m.frameRate)) || e.dropFrame ||
           Timecode::saysDropFrame(m.startTimecode);
}

} // namespace

bool MultiAAFArrangeEntry::countsDropFrame(const Metadata& m,
                                           const std::optional<std::string>& sessionStart) {
    if (!(m.frameRate > 0) || !std::isfinite(m.frameRate) || TimecodeClock::dropped(m.frameRate, true) == 0)
        return false;
    return Timecode::saysDropFrame(m.startTimecode) ||
           (sessionStart && Timecode::saysDropFrame(*sessionStart));
}

std::int64_t MultiAAFArrangeEntry::endSample() const {
    const auto& m = metadata;
    // Also the fallback wherever a label cannot be placed; saturation keeps a huge duration from
    // overflowing.
    const auto plainEnd = saturatingAdd(startSample, m.durationSamples);
    if (startSample < 0 || labelsKeepRealTime(*this)) return plainEnd;
    const auto label = TimecodeLabel::of(startSample, m.sampleRate, m.frameRate);
    const auto placed = TimecodeClock::countedSamples(label, m.sampleRate, m.frameRate);
    if (!placed) return plainEnd;
    // How far the start lies inside its frame, carried over so that a start off the frame boundary
    // keeps its offset.
    const auto pastFrame =
        rate_math::Wide(startSample) - TimecodeClock::realTimeSamples(label, m.sampleRate, m.frameRate);
    const auto end = rate_math::saturated(rate_math::Wide(*placed) + pastFrame + m.durationSamples);
    const auto endLabel = TimecodeClock::countedLabel(end, m.sampleRate, m.frameRate);
    if (!endLabel) return plainEnd;
    // At 29.97 and 48000 Hz, an entry at 0 lasting 48048000 samples (1001 s) covers 1000 label
    // seconds and so ends at 48000000.
    return rate_math::saturated(TimecodeClock::realTimeSamples(*endLabel, m.sampleRate, m.frameRate));
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFArrangeEntry::Metadata>& r) {
    f.required("durationSamples", r.durationSamples);
    f.required("sampleRate", r.sampleRate);
    f.required("frameRate", r.frameRate);
    f.required("trackCount", r.trackCount);
    f.required("clipCount", r.clipCount);
    f.required("sizeBytes", r.sizeBytes);
    f.required("startTimecode", r.startTimecode);
}
KADRO_RECORD_FIELDS(MultiAAFArrangeEntry::Metadata);

// Equality covers a new member by itself, but coding visits just the members listed here.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFArrangeEntry>& r) {
    f.required("id", r.id);
    f.required("path", r.path);
    f.required("name", r.name);
    f.required("metadata", r.metadata);
    f.required("startSample", r.startSample);
    f.required("linkMode", r.linkMode);
    f.flag("dropFrame", r.dropFrame);
}
KADRO_RECORD_FIELDS(MultiAAFArrangeEntry);

} // namespace kadro

// Outside the namespace because these define members of std::hash specializations.
KADRO_RECORD_HASH(kadro::MultiAAFArrangeEntry::Metadata);
KADRO_RECORD_HASH(kadro::MultiAAFArrangeEntry);
