#include "StandIns/ProTools/Session/ImportSource.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include "Morvane/Domain/TrackSlot.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Session/AAFSessionEngine.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace standin {

namespace {

StandInTimecodeRate rateOf(const morvane::SessionFacts& facts) {
    const auto fps = static_cast<std::int64_t>(std::llround(facts.timecodeRate));
    return {fps > 0 ? fps : 25, std::abs(facts.timecodeRate - static_cast<double>(fps)) > 0.001,
            facts.timecodeDropFrame};
}

// A count of time-code frames as samples; pulled-down frames last 1001/1000 as long.
std::int64_t frameSamples(std::int64_t frames, std::int64_t sampleRate, const StandInTimecodeRate& rate) {
    const std::int64_t num = rate.pulledDown ? 1001 : 1000;
    const std::int64_t den = rate.fps * 1000;
    // Whole frame groups and the rest apart, so that long starts do not overflow.
    return frames / den * num * sampleRate + frames % den * num * sampleRate / den;
}

// What a slot's sequence shows as the workstation lays it out: clips joined by transitions end where
// their last member ends (the parser's clip stops short of a fade-out), and each transition is a fade
// row: in after filler, out before filler or the end, cross between clips. In samples from the
// timeline's start.
struct SequenceLayout {
    std::vector<std::pair<std::int64_t, std::int64_t>> groups; // start, end
    std::vector<StandInFade> fades;

    static SequenceLayout of(const morvane::TrackSlot& slot, const morvane::AAFClipParser& parser) {
        namespace pid = morvane::pid;
        SequenceLayout layout;
        const auto rate = slot.slot.rational(pid::timelineMobSlotEditRate);
        const double editRate =
            rate && rate->den != 0 ? static_cast<double>(rate->num) / static_cast<double>(rate->den) : 0;
        const auto components = slot.segment.refChildren(pid::sequenceComponents);
        enum class Shape { none, filler, transition, clip };
        const auto shape = [&](std::size_t i) {
            if (i >= components.size()) return Shape::none;
            return morvane::AAFClipParser::isFiller(components[i])       ? Shape::filler
                   : morvane::AAFClipParser::isTransition(components[i]) ? Shape::transition
                                                                         : Shape::clip;
        };
        const auto samples = [&](std::int64_t units) { return parser.scale(units, editRate); };
        std::int64_t position = 0; // edit units
        for (std::size_t i = 0; i < components.size(); ++i) {
            const auto length = components[i].integer(pid::componentLength).value_or(0);
            switch (shape(i)) {
            case Shape::filler:
                position += length;
                break;
            case Shape::transition: {
                position -= length;
                const bool after = i > 0 && shape(i - 1) == Shape::clip;
                const bool before = shape(i + 1) == Shape::clip;
                if (after || before)
                    layout.fades.push_back({after && before ? StandInFade::Kind::cross
                                            : after         ? StandInFade::Kind::out
                                                            : StandInFade::Kind::in,
                                            {},
                                            samples(position),
                                            samples(position + length),
                                            1});
                break;
            }
            default:
                if (i == 0 || shape(i - 1) != Shape::transition || layout.groups.empty() ||
                    layout.fades.back().kind != StandInFade::Kind::cross)
                    layout.groups.emplace_back(samples(position), 0);
                position += length;
                layout.groups.back().second = samples(position);
            }
        }
        return layout;
    }

    // Where the group starting at `start` ends; none when no group starts there.
    std::optional<std::int64_t> endOf(std::int64_t start) const {
        for (const auto& [from, to] : groups)
            if (from == start) return to;
        return std::nullopt;
    }
};

// One source clip as one entry per channel, sharing name and id, as long as its group.
void addClip(ImportSource::Track& track, const morvane::AAFClipParser::Clip& c, std::int64_t start,
             const SequenceLayout& layout, const std::string& id) {
    const auto end = layout.endOf(c.startPosition).value_or(c.startPosition + c.duration + c.fadeOut);
    for (std::int64_t channel = 1; channel <= std::clamp<std::int64_t>(c.channelCount, 1, 2); ++channel) {
        StandInClip clip;
        clip.name = c.name;
        clip.fileId = c.mobID.value_or(c.sourceFileName);
        clip.track = track.track.name;
        clip.start = start + c.startPosition;
        clip.sourceStart = c.sourceIn;
        clip.sourceEnd = c.sourceIn + (end - c.startPosition);
        clip.clipId = id;
        clip.channel = channel;
        track.clips.push_back(std::move(clip));
    }
}

// The slot's fades on each of the track's channels.
void addFades(ImportSource::Track& track, const SequenceLayout& layout, std::int64_t start) {
    for (std::int64_t channel = 1; channel <= track.track.channels(); ++channel)
        for (auto fade : layout.fades) {
            fade.track = track.track.name;
            fade.start += start;
            fade.end += start;
            fade.channel = channel;
            track.fades.push_back(fade);
        }
}

} // namespace

ImportSource ImportSource::fromAAF(const std::string& path) {
    try {
        morvane::AAFSessionEngine engine(morvane::AAFFile::open(path), path);
        const auto facts = engine.sessionFacts();
        ImportSource source;
        source.sampleRate = facts.sampleRate;
        source.timecodeRate = rateOf(facts);
        source.start = frameSamples(facts.timecodeStartFrames, facts.sampleRate, source.timecodeRate);
        const morvane::AAFClipParser parser{facts.sampleRate, std::nullopt, {}};
        const auto slots =
            engine.timeline() ? morvane::audioSlots(*engine.timeline()) : std::vector<morvane::TrackSlot>{};
        int unnamed = 0;
        std::size_t clipNumber = 0;
        std::size_t audio = 0;
        for (const auto& slot : engine.parseTracks(facts, engine.mobMaps())) {
            if (slot.isVideo) continue;
            const auto layout =
                audio < slots.size() ? SequenceLayout::of(slots[audio], parser) : SequenceLayout{};
            ++audio;
            Track track;
            track.track.name = slot.name.empty() ? "Audio " + std::to_string(++unnamed) : slot.name;
            track.track.format =
                slot.channelCount >= 2 ? StandInTrack::Format::stereo : StandInTrack::Format::mono;
            for (const auto& clip : slot.clips)
                addClip(track, clip, source.start, layout, "aaf-" + std::to_string(++clipNumber));
            addFades(track, layout, source.start);
            source.tracks.push_back(std::move(track));
        }
        return source;
    } catch (const std::exception& error) {
        throw StandInRefusal("PT_InvalidFile", "Could not read the AAF file " + path + ": " + error.what());
    }
}

ImportSource ImportSource::fromSession(const StandInSession& session) {
    ImportSource source;
    source.sampleRate = session.sampleRate;
    source.timecodeRate = session.timecodeRate;
    source.start = session.start;
    for (const auto& t : session.tracks) {
        Track track{t, {}, {}};
        for (auto clip : session.clips)
            if (clip.track == t.name) {
                clip.start += session.start;
                track.clips.push_back(std::move(clip));
            }
        for (auto fade : session.fades)
            if (fade.track == t.name) {
                fade.start += session.start;
                fade.end += session.start;
                track.fades.push_back(std::move(fade));
            }
        source.tracks.push_back(std::move(track));
    }
    return source;
}

} // namespace standin
