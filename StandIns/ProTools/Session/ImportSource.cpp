#include "StandIns/ProTools/Session/ImportSource.h"

#include "StandIns/ProTools/Session/LinkedMediaCheck.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "Morvane/Domain/TrackSlot.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Session/AAFSessionEngine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace standin {

namespace {

StandInTimecodeRate rateOf(const morvane::SessionFacts& facts) {
    const auto fps = static_cast<std::int64_t>(std::llround(facts.timecodeRate));
    return {fps > 0 ? fps : 25, std::abs(facts.timecodeRate - static_cast<double>(fps)) > 0.001,
            facts.timecodeDropFrame};
}

// A slot as the workstation lays it out, in samples from the timeline's start: each clip of its
// sequence on its own at its full length, and each transition a fade row: in after filler, out before
// filler or the end, cross between clips. The sequence of a channel combiner is its first input's; a
// slot without a sequence is its one component. Only single components are read with the library.
class SlotLayout {
public:
    SlotLayout(const morvane::TrackSlot& slot, const morvane::AAFClipParser& parser) : parser_(parser) {
        namespace pid = morvane::pid;
        const auto rate = slot.slot.rational(pid::timelineMobSlotEditRate);
        editRate_ =
            rate && rate->den != 0 ? static_cast<double>(rate->num) / static_cast<double>(rate->den) : 0;
        components_ = sequenceOf(slot.segment, 0);
        origin_ = slot.slot.integer(pid::timelineMobSlotOrigin).value_or(0);
        if (!components_.empty())
            walk();
        else if (auto clip = parser_.parseComponent(slot.segment, origin_, editRate_, 0))
            clips.push_back(std::move(*clip));
    }

    std::vector<morvane::AAFClipParser::Clip> clips;
    std::vector<StandInFade> fades;

private:
    enum class Shape { none, filler, transition, clip };

    // The components of the segment's sequence, looked for through first inputs of operation groups.
    static std::vector<morvane::AAFObject> sequenceOf(const morvane::AAFObject& segment, int depth) {
        namespace pid = morvane::pid;
        auto components = segment.refChildren(pid::sequenceComponents);
        if (!components.empty() || depth >= maxNesting) return components;
        const auto inputs = segment.refChildren(pid::operationGroupInputSegments);
        return inputs.empty() ? components : sequenceOf(inputs.front(), depth + 1);
    }
    static constexpr int maxNesting = 16;

    Shape shape(std::size_t i) const {
        if (i >= components_.size()) return Shape::none;
        if (morvane::AAFClipParser::isFiller(components_[i])) return Shape::filler;
        return morvane::AAFClipParser::isTransition(components_[i]) ? Shape::transition : Shape::clip;
    }

    std::int64_t samples(std::int64_t units) const {
        return parser_.scale(units + origin_, editRate_, morvane::AAFClipParser::Rounding::up);
    }

    void walk() {
        std::int64_t position = 0; // edit units
        for (std::size_t i = 0; i < components_.size(); ++i) {
            const auto length = components_[i].integer(morvane::pid::componentLength).value_or(0);
            switch (shape(i)) {
            case Shape::filler:
                position += length;
                break;
            case Shape::transition:
                position -= length;
                addFade(i, position, length);
                break;
            default:
                if (auto clip = parser_.parseComponent(components_[i], position + origin_, editRate_, 0))
                    clips.push_back(std::move(*clip));
                position += length;
            }
        }
    }

    void addFade(std::size_t i, std::int64_t position, std::int64_t length) {
        const bool after = i > 0 && shape(i - 1) == Shape::clip;
        const bool before = shape(i + 1) == Shape::clip;
        if (!after && !before) return;
        const auto kind = after && before ? StandInFade::Kind::cross
                          : after         ? StandInFade::Kind::out
                                          : StandInFade::Kind::in;
        fades.push_back({kind, {}, samples(position), samples(position + length), 1});
    }

    const morvane::AAFClipParser& parser_;
    double editRate_ = 0;
    std::int64_t origin_ = 0;
    std::vector<morvane::AAFObject> components_;
};

// One source clip as one entry per channel of its track, sharing name and id.
void addClip(ImportSource::Track& track, const morvane::AAFClipParser::Clip& c, std::int64_t start,
             const std::string& id) {
    for (std::int64_t channel = 1; channel <= track.track.channels(); ++channel) {
        StandInClip clip;
        clip.name = c.name;
        clip.fileId = c.mobID.value_or(c.sourceFileName);
        clip.track = track.track.name;
        clip.start = start + c.startPosition;
        clip.sourceStart = c.sourceIn;
        clip.sourceEnd = c.sourceIn + c.duration;
        clip.clipId = id;
        clip.channel = channel;
        track.clips.push_back(std::move(clip));
    }
}

// The slot's fades on each of the track's channels.
void addFades(ImportSource::Track& track, const std::vector<StandInFade>& fades, std::int64_t start) {
    for (std::int64_t channel = 1; channel <= track.track.channels(); ++channel)
        for (auto fade : fades) {
            fade.track = track.track.name;
            fade.start += start;
            fade.end += start;
            fade.channel = channel;
            track.fades.push_back(fade);
        }
}

// The width the host makes for a slot of that many channels; a slot wider than any width is refused.
StandInTrack::Format widthOf(const morvane::AAFClipParser::Track& slot) {
    const auto format = StandInTrack::formatFor(std::max<std::int64_t>(slot.channelCount, 1));
    if (!format)
        throw std::runtime_error("the track \"" + slot.name + "\" has " + std::to_string(slot.channelCount) +
                                 " channels, wider than any track this stand-in makes (8 at most)");
    return *format;
}

} // namespace

ImportSource ImportSource::fromAAF(const std::string& path) {
    try {
        morvane::AAFSessionEngine engine(morvane::AAFFile::open(path), path);
        const auto facts = engine.sessionFacts();
        ImportSource source;
        source.mediaMissing = LinkedMediaCheck::anyMissing(engine.aaf());
        source.sampleRate = facts.sampleRate;
        source.timecodeRate = rateOf(facts);
        // The source starts where the session's timeline puts the first sample of its start frame.
        source.start =
            TimelinePosition::frameStart(facts.timecodeStartFrames, facts.sampleRate, source.timecodeRate);
        const auto parser = engine.clipParser(facts, engine.mobMaps());
        const auto slots =
            engine.timeline() ? morvane::audioSlots(*engine.timeline()) : std::vector<morvane::TrackSlot>{};
        const auto parsed = engine.timeline() ? parser.tracks(*engine.timeline())
                                              : std::vector<morvane::AAFClipParser::Track>{};
        int unnamed = 0;
        std::size_t clipNumber = 0;
        std::size_t audio = 0;
        for (const auto& slot : parsed) {
            if (slot.isVideo || audio >= slots.size()) continue;
            const SlotLayout layout(slots[audio++], parser);
            Track track;
            track.track.name = slot.name.empty() ? "Audio " + std::to_string(++unnamed) : slot.name;
            track.track.format = widthOf(slot);
            for (const auto& clip : layout.clips)
                addClip(track, clip, source.start, "aaf-" + std::to_string(++clipNumber));
            addFades(track, layout.fades, source.start);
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
