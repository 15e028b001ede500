#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"

#include "KadroShared/Core/Utils/RateMath.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <algorithm>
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
        if (rate == 0 || rate_math::earlier(end, rate, entryEnd, entryRate)) *this = {entryEnd, entryRate};
    }
};

std::int64_t stackStart(const MultiAAFArrangeEntry& previous, std::int64_t rate) {
    const auto previousRate = previous.metadata.sampleRate;
    if (previousRate == rate || previousRate < 1) return previous.startSample;
    return rate_math::converted(previous.startSample, previousRate, rate);
}

// The first label of a drop-frame minute: a tenth minute starts at frame number 0, any other after the
// numbers the count skips.
TimecodeLabel minuteStart(TimecodeLabel label, std::int64_t dropped) {
    label.seconds = 0;
    label.frames = label.minutes % 10 == 0 ? 0 : dropped;
    label.dropFrame = true;
    return label;
}

// The first sample of the first drop-frame label minute at or after `start`: at 29.97 drop frame a real
// minute falls on 00:00:59;28, and the minute's label 00:01:00;00 does not exist, so whole minutes of
// that count start at 00:01:00;02.
std::int64_t dropFrameMinute(std::int64_t start, const MultiAAFArrangeEntry::Metadata& m) {
    const auto sampleRate = m.sampleRate;
    const double frameRate = m.frameRate;
    auto frame = TimecodeClock::frameHolding(start, sampleRate, frameRate);
    if (TimecodeClock::firstSample(frame, sampleRate, frameRate) < start) ++frame;
    const auto dropped = TimecodeClock::dropped(frameRate, true);
    auto minute =
        minuteStart(TimecodeCount::fields(frame, TimecodeClock::numbering(frameRate), dropped), dropped);
    if (TimecodeClock::countedFrame(minute, frameRate).value_or(frame) < frame) {
        ++minute.minutes;
        if (minute.minutes == 60) minute = {minute.hours + 1, 0, 0, 0, true};
        minute = minuteStart(minute, dropped);
    }
    const auto first = TimecodeClock::countedFrame(minute, frameRate);
    return first ? TimecodeClock::firstSample(*first, sampleRate, frameRate) : start;
}

std::int64_t chainStart(const FurthestEnd& furthest, const MultiAAFArrangeEntry& entry, bool snap) {
    const auto rate = entry.metadata.sampleRate;
    std::int64_t start = 0;
    if (furthest.rate == rate || furthest.rate < 0) start = furthest.end;
    else if (furthest.rate > 0) start = rate_math::convertedUp(furthest.end, furthest.rate, rate);
    if (!snap || rate < 1) return start;
    if (entry.dropFrame) return dropFrameMinute(start, entry.metadata);
    const auto minute = rate_math::Wide(rate) * 60;
    return rate_math::saturated(rate_math::ceilingQuotient(start, minute) * minute);
}

// A label drop-frame counting skips (00:01:00;00, 00:01:00;01): no frame bears it.
bool isSkipped(const TimecodeLabel& label, double frameRate) {
    return label.dropFrame && label.seconds == 0 && label.minutes % 10 != 0 &&
           label.frames < TimecodeClock::dropped(frameRate, true);
}

// One walk over the entries; `placeLater` sets the start and mode of every entry after the first.
template <class PlaceLater> MultiAAFArranger::Entries walk(MultiAAFArranger::Entries entries, PlaceLater placeLater) {
    FurthestEnd furthest;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == 0) entries[i].linkMode = LinkMode::manual;
        else placeLater(entries[i], entries[i - 1], furthest);
        furthest.include(entries[i]);
    }
    return entries;
}

} // namespace

MultiAAFArranger::Entries MultiAAFArranger::counting(Entries entries,
                                                     const std::optional<std::string>& sessionStartTimecode) {
    for (auto& e : entries)
        e.dropFrame = MultiAAFArrangeEntry::countsDropFrame(e.metadata, sessionStartTimecode);
    return entries;
}

std::optional<std::int64_t> MultiAAFArranger::samples(std::string_view timecode,
                                                      const MultiAAFArrangeEntry::Metadata& at) {
    auto label = TimecodeLabel::parsing(timecode);
    if (!label) return std::nullopt;
    return label->samples(at.sampleRate, at.frameRate, startBound);
}

std::int64_t MultiAAFArranger::firstStart(const MultiAAFArrangeEntry& entry,
                                          const std::optional<std::string>& sessionStartTimecode) {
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
        if (e.linkMode == LinkMode::stack) e.startSample = stackStart(previous, rate);
        else if (e.linkMode == LinkMode::chain)
            e.startSample = chainStart(furthest, e, snap);
    });
}

MultiAAFArranger::Entries MultiAAFArranger::recalculated(Entries entries, const MultiAAFArrangement& in) {
    if (!entries.empty()) entries.front().startSample = firstStart(entries.front(), in.sessionStartTimecode);
    return walk(std::move(entries), [snap = in.snapToMinute](MultiAAFArrangeEntry& e,
                                                             const MultiAAFArrangeEntry& previous,
                                                             const FurthestEnd& furthest) {
        const auto rate = e.metadata.sampleRate;
        if (e.linkMode == LinkMode::stack) {
            e.startSample = stackStart(previous, rate);
            return;
        }
        e.linkMode = LinkMode::chain;
        e.startSample = chainStart(furthest, e, snap);
    });
}

MultiAAFArrangement MultiAAFArranger::normalizingFrameRate(MultiAAFArrangement arrangement) {
    if (arrangement.distinctFrameRates().size() > 1) {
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
        entry.id = Uuid::random();
        entry.path = addition.path;
        entry.name = std::filesystem::path(addition.path).filename().string();
        entry.metadata = addition.metadata;
        entry.dropFrame = MultiAAFArrangeEntry::countsDropFrame(entry.metadata, out.sessionStartTimecode);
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
    const auto destination = std::clamp<std::int64_t>(from < to ? to - 1 : to, 0, count - 1);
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
    std::erase_if(out.entries, [&](const MultiAAFArrangeEntry& e) { return e.id == id; });
    out.entries = recalculated(std::move(out.entries), out);
    return normalizingFrameRate(std::move(out));
}

std::optional<MultiAAFArrangement> MultiAAFArranger::settingStart(const Uuid& of, std::string_view timecode,
                                                                  const MultiAAFArrangement& in) {
    auto label = TimecodeLabel::parsing(timecode);
    if (!label) return std::nullopt;
    MultiAAFArrangement out = in;
    for (auto& e : out.entries) {
        if (e.id != of) continue;
        // Typed at the entry's counting: a drop-frame entry reads "00:10:00:00" as 00:10:00;00.
        auto typed = *label;
        typed.dropFrame = typed.dropFrame || e.dropFrame;
        if (isSkipped(typed, e.metadata.frameRate)) return std::nullopt;
        e.startSample = typed.samples(e.metadata.sampleRate, e.metadata.frameRate, startBound);
        e.linkMode = LinkMode::manual;
    }
    out.entries = relinked(std::move(out.entries), out.snapToMinute);
    return out;
}

MultiAAFArrangement MultiAAFArranger::settingLinkMode(const Uuid& of, LinkMode to, const MultiAAFArrangement& in) {
    MultiAAFArrangement out = in;
    for (auto& e : out.entries)
        if (e.id == of) e.linkMode = to;
    out.entries = relinked(std::move(out.entries), out.snapToMinute);
    return out;
}

} // namespace kadro
