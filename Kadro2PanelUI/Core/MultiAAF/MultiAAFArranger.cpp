/*
 * Applies edits to a copy of the arrangement and then places the entries in one forward walk, so a
 * start depends only on the entry itself and those above it. Edits that leave order and membership
 * alone go through relinked, which respects the link modes; reordering and deleting go through
 * recalculated, which also derives the first start anew and chains whatever is not stacked. Edits
 * that change the list finish with normalizingFrameRate. Starts are counted at each entry's own
 * sample rate, so a position passed between entries of different rates has to be converted.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"

#include "KadroShared/Core/Utils/RateMath.h"
#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kadro {
namespace {

using LinkMode = MultiAAFArrangeEntry::LinkMode;

// The latest end of the entries placed so far, counted at `rate`; rate 0 while none is known.
struct FurthestEnd {
    std::int64_t end = 0;
    std::int64_t rate = 0;

    void include(const MultiAAFArrangeEntry& entry) {
        const auto entryEnd = entry.endSample();
        const auto entryRate = entry.metadata.sampleRate;
        // Keeps the end at its own rate, so nothing is rounded until a start is needed. An entry
        // ending at 10 s followed by a stacked one ending at 4 s leaves 10 s.
        if (rate == 0 || rate_math::earlier(end, rate, entryEnd, entryRate)) *this = {entryEnd, entryRate};
    }
};

std::int64_t stackStart(const MultiAAFArrangeEntry& previous, std::int64_t rate) {
    const auto previousRate = previous.metadata.sampleRate;
    // Without a usable rate above, the sample number is taken over as it is. Otherwise the moment
    // is kept: 48000 at 48000 Hz becomes 44100 at 44100 Hz.
    if (previousRate == rate || previousRate < 1) return previous.startSample;
    return rate_math::converted(previous.startSample, previousRate, rate);
}

// The first sample of the next whole minute of the entry's labels at or after `start`. Drop-frame
// minutes are no whole real minutes: one starts at its first label, ";02" where it skips ";00" and ";01".
std::int64_t nextMinute(std::int64_t start, const MultiAAFArrangeEntry::Metadata& at) {
    const auto rate = at.sampleRate;
    if (!Timecode::saysDropFrame(at.startTimecode) || !(at.frameRate > 0) || !std::isfinite(at.frameRate)) {
        const auto minute = rate_math::Wide(rate) * 60;
        // At 48000 Hz a minute is 2880000 samples: a start of 2880000 stays, 2880001 moves to
        // 5760000. The rate must be at least 1 here, which chainStart ensures.
        return rate_math::saturated(rate_math::ceilingQuotient(start, minute) * minute);
    }
    // Minutes divisible by ten skip no labels and so begin at frame 0.
    const auto firstFrame = [](std::int64_t minutes) { return minutes % 10 == 0 ? 0 : 2; };
    auto label = TimecodeLabel::of(start, rate, at.frameRate, true);
    // The sample check matters because a start inside the minute's first frame has the same label
    // but lies after the frame's beginning, and must move on.
    if (label.seconds == 0 && label.frames == firstFrame(label.minutes) && label.samples(rate, at.frameRate) == start)
        return start;
    label.seconds = 0;
    if (++label.minutes == 60) {
        label.minutes = 0;
        ++label.hours;
    }
    // Must follow the carry, as the frame depends on the new minute: 00:08:30;00 goes to
    // 00:09:00;02, but 00:09:30;00 to 00:10:00;00.
    label.frames = firstFrame(label.minutes);
    return label.samples(rate, at.frameRate);
}

std::int64_t chainStart(const FurthestEnd& furthest, const MultiAAFArrangeEntry::Metadata& at, bool snap) {
    const auto rate = at.sampleRate;
    std::int64_t start = 0;
    // Equal rates need no conversion, and the start stays 0 while no end is known. Other rates
    // round up, so the start cannot fall before the end: 1 sample at 48000 Hz is about 0.92 at
    // 44100 Hz and becomes 1.
    if (furthest.rate == rate || furthest.rate < 0) start = furthest.end;
    else if (furthest.rate > 0) start = rate_math::convertedUp(furthest.end, furthest.rate, rate);
    // Snapping comes after the conversion because minutes are measured at this entry's rate; a
    // rate below 1 has no minute to snap to.
    if (!snap || rate < 1) return start;
    return nextMinute(start, at);
}

// One walk over the entries; `placeLater` sets the start and mode of every entry after the first.
template <class PlaceLater> MultiAAFArranger::Entries walk(MultiAAFArranger::Entries entries, PlaceLater placeLater) {
    FurthestEnd furthest;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Nothing lies above the first entry, so a chain or stack mode it arrived with is dropped;
        // its start stays as the caller left it.
        if (i == 0) entries[i].linkMode = LinkMode::manual;
        else placeLater(entries[i], entries[i - 1], furthest);
        // Only after placing, since the entry's end is computed from its new start. Manual entries
        // count as well.
        furthest.include(entries[i]);
    }
    return entries;
}

} // namespace

std::optional<std::int64_t> MultiAAFArranger::samples(std::string_view timecode,
                                                      const MultiAAFArrangeEntry::Metadata& at) {
    auto label = TimecodeLabel::parsing(timecode);
    if (!label) return std::nullopt;
    return label->samples(at.sampleRate, at.frameRate, startBound);
}

std::int64_t MultiAAFArranger::firstStart(const MultiAAFArrangeEntry& entry,
                                          const std::optional<std::string>& sessionStartTimecode) {
    // A start that does not parse counts as 0, leaving the session start to decide if there is
    // one.
    auto start = samples(entry.metadata.startTimecode, entry.metadata).value_or(0);
    if (sessionStartTimecode)
        if (auto session = samples(*sessionStartTimecode, entry.metadata); session && *session > 0)
            start = std::max(start, *session);
    return start;
}

MultiAAFArranger::Entries MultiAAFArranger::relinked(Entries entries, bool snap) {
    return walk(std::move(entries), [snap](MultiAAFArrangeEntry& e, const MultiAAFArrangeEntry& previous,
                                           const FurthestEnd& furthest) {
        const auto rate = e.metadata.sampleRate;
        // Manual entries match neither branch and keep their start.
        if (e.linkMode == LinkMode::stack) e.startSample = stackStart(previous, rate);
        else if (e.linkMode == LinkMode::chain) e.startSample = chainStart(furthest, e.metadata, snap);
    });
}

MultiAAFArranger::Entries MultiAAFArranger::recalculated(Entries entries, const MultiAAFArrangement& in) {
    // The walk does not place the first entry, so its start has to be set beforehand. Callers move
    // the entries out of the very arrangement they pass as `in`, so only its other fields may be
    // read here.
    if (!entries.empty()) entries.front().startSample = firstStart(entries.front(), in.sessionStartTimecode);
    return walk(std::move(entries), [snap = in.snapToMinute](MultiAAFArrangeEntry& e,
                                                             const MultiAAFArrangeEntry& previous,
                                                             const FurthestEnd& furthest) {
        const auto rate = e.metadata.sampleRate;
        if (e.linkMode == LinkMode::stack) {
            e.startSample = stackStart(previous, rate);
            return;
        }
        // Manual entries below the first lose their typed position here and join the chain.
        e.linkMode = LinkMode::chain;
        e.startSample = chainStart(furthest, e.metadata, snap);
    });
}

MultiAAFArrangement MultiAAFArranger::normalizingFrameRate(MultiAAFArrangement arrangement) {
    if (arrangement.distinctFrameRates().size() > 1) {
        // A target already chosen survives as long as the rates still differ.
        if (!arrangement.normalizationTargetFrameRate)
            arrangement.normalizationTargetFrameRate = arrangement.suggestedNormalizationFrameRate().value_or(25.0);
    } else {
        arrangement.normalizationTargetFrameRate.reset();
    }
    return arrangement;
}

MultiAAFArrangement MultiAAFArranger::adding(const std::vector<Addition>& additions, bool snapToMinute,
                                             const MultiAAFArrangement& to) {
    MultiAAFArrangement out = to;
    out.snapToMinute = to.entries.empty() ? snapToMinute : to.snapToMinute;
    for (const auto& addition : additions) {
        MultiAAFArrangeEntry entry;
        // A fresh id for each addition, so the same file added twice gives two entries that can be
        // edited separately.
        entry.id = Uuid::random();
        entry.path = addition.path;
        entry.name = std::filesystem::path(addition.path).filename().string();
        // Has to be filled before firstStart, which reads the start timecode and rates from it.
        entry.metadata = addition.metadata;
        if (out.entries.empty()) {
            entry.linkMode = LinkMode::manual;
            entry.startSample = firstStart(entry, out.sessionStartTimecode);
        } else {
            entry.linkMode = LinkMode::chain; // placed by the relink below
        }
        out.entries.push_back(std::move(entry));
    }
    out.entries = relinked(std::move(out.entries), out.snapToMinute);
    return normalizingFrameRate(std::move(out));
}

MultiAAFArrangement MultiAAFArranger::reordering(std::int64_t from, std::int64_t to, const MultiAAFArrangement& in) {
    const auto count = static_cast<std::int64_t>(in.entries.size());
    if (from < 0 || from >= count) return in;
    // Taking the entry out shifts the gaps below it up by one: among four entries, moving 0 to gap
    // 3 lands at index 2, just above the former entry 3. Moving 1 to gap 1 or 2 gives 1, which is
    // no move.
    const auto destination = std::clamp<std::int64_t>(from < to ? to - 1 : to, 0, count - 1);
    // Returning here keeps manual starts, which a recalculation would turn into chained ones.
    if (destination == from) return in;
    MultiAAFArrangement out = in;
    auto moved = out.entries[std::size_t(from)];
    out.entries.erase(out.entries.begin() + from);
    out.entries.insert(out.entries.begin() + destination, std::move(moved));
    out.entries = recalculated(std::move(out.entries), out);
    return normalizingFrameRate(std::move(out));
}

MultiAAFArrangement MultiAAFArranger::deleting(const Uuid& id, const MultiAAFArrangement& from) {
    MultiAAFArrangement out = from;
    // The recalculation below runs even if no entry has this id.
    std::erase_if(out.entries, [&](const MultiAAFArrangeEntry& e) { return e.id == id; });
    out.entries = recalculated(std::move(out.entries), out);
    return normalizingFrameRate(std::move(out));
}

std::optional<MultiAAFArrangement> MultiAAFArranger::settingStart(const Uuid& of, std::string_view timecode,
                                                                  const MultiAAFArrangement& in) {
    // Checked before the loop: samples fails only when the text does not parse, so the dereference
    // below has a value.
    if (!TimecodeLabel::parsing(timecode)) return std::nullopt;
    MultiAAFArrangement out = in;
    for (auto& e : out.entries) {
        if (e.id != of) continue;
        e.startSample = *samples(timecode, e.metadata);
        e.linkMode = LinkMode::manual;
    }
    // Entries chained or stacked below the edited one move along with it, while other manual
    // entries stay.
    out.entries = relinked(std::move(out.entries), out.snapToMinute);
    return out;
}

MultiAAFArrangement MultiAAFArranger::settingLinkMode(const Uuid& of, LinkMode to, const MultiAAFArrangement& in) {
    MultiAAFArrangement out = in;
    // Switching to manual keeps the current position. For the first entry the relink sets manual
    // again, whatever was chosen.
    for (auto& e : out.entries)
        if (e.id == of) e.linkMode = to;
    out.entries = relinked(std::move(out.entries), out.snapToMinute);
    return out;
}

} // namespace kadro
