#include "StandIns/ProTools/Session/ImportSource.h"

#include "StandIns/ProTools/Session/LinkedMediaCheck.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "StandIns/ProTools/AAF/AAFComposition.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace standin {

namespace {

using Composition = aaf::AAFComposition;
using Shape = Composition::Component::Shape;

StandInTimecodeRate rateOf(const Composition& composition) {
    const auto fps = static_cast<std::int64_t>(std::llround(composition.timecodeRate));
    return {fps > 0 ? fps : 25, std::abs(composition.timecodeRate - static_cast<double>(fps)) > 0.001,
            composition.dropFrame};
}

// One clip as the workstation places it: where on the timeline (samples from the timeline's start)
// and which part of its file.
struct PlacedClip {
    const Composition::Clip* clip;
    std::int64_t start;
    std::int64_t sourceStart;
    std::int64_t length;
};

// A slot as the workstation lays it out, in samples from the timeline's start: each clip of its
// sequence on its own at its full length, and each transition a fade row: in after filler, out before
// filler or the end, cross between clips. A slot without a sequence is its one component.
class SlotLayout {
public:
    explicit SlotLayout(const Composition::Slot& slot) : slot_(slot) {
        if (!slot.sequence.empty())
            walk();
        else if (slot.single)
            place(*slot.single, 0);
    }

    std::vector<PlacedClip> clips;
    std::vector<StandInFade> fades;

private:
    std::optional<Shape> shape(std::size_t i) const {
        if (i >= slot_.sequence.size()) return std::nullopt;
        return slot_.sequence[i].shape;
    }

    std::int64_t at(std::int64_t units) const { return slot_.units.position(units + slot_.origin); }

    void place(const Composition::Clip& clip, std::int64_t position) {
        clips.push_back({&clip, at(position), slot_.units.span(clip.sourceStart), slot_.units.span(clip.length)});
    }

    void walk() {
        std::int64_t position = 0; // edit units
        for (std::size_t i = 0; i < slot_.sequence.size(); ++i) {
            const auto& component = slot_.sequence[i];
            switch (component.shape) {
            case Shape::filler:
                position += component.length;
                break;
            case Shape::transition:
                position -= component.length;
                addFade(i, position, component.length);
                break;
            case Shape::clip:
                if (component.clip) place(*component.clip, position);
                position += component.length;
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
        fades.push_back({kind, {}, at(position), at(position + length), 1});
    }

    const Composition::Slot& slot_;
};

// One source clip as one entry per channel of its track, sharing name and id.
void addClip(ImportSource::Track& track, const PlacedClip& placed, std::int64_t start, const std::string& id) {
    for (std::int64_t channel = 1; channel <= track.track.channels(); ++channel) {
        StandInClip clip;
        clip.name = placed.clip->name;
        clip.fileId = placed.clip->mobId;
        clip.track = track.track.name;
        clip.start = start + placed.start;
        clip.sourceStart = placed.sourceStart;
        clip.sourceEnd = placed.sourceStart + placed.length;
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
StandInTrack::Format widthOf(const Composition::Slot& slot) {
    const auto format = StandInTrack::formatFor(std::max<std::int64_t>(slot.channels, 1));
    if (!format)
        throw std::runtime_error("the track \"" + slot.name + "\" has " + std::to_string(slot.channels) +
                                 " channels, wider than any track this stand-in makes (8 at most)");
    return *format;
}

} // namespace

ImportSource ImportSource::fromAAF(const std::string& path) {
    try {
        const auto header = aaf::StoredObject::header(path);
        const auto composition = Composition::of(header);
        ImportSource source;
        source.mediaMissing = LinkedMediaCheck::anyMissing(header);
        source.sampleRate = composition.sampleRate;
        source.timecodeRate = rateOf(composition);
        // The source starts where the session's timeline puts the first sample of its start frame.
        source.start = TimelinePosition::frameStart(composition.startFrames, composition.sampleRate,
                                                    source.timecodeRate);
        std::size_t clipNumber = 0;
        for (const auto& slot : composition.soundSlots) {
            const SlotLayout layout(slot);
            Track track;
            track.track.name = slot.name;
            track.track.format = widthOf(slot);
            for (const auto& clip : layout.clips)
                addClip(track, clip, source.start, "aaf-" + std::to_string(++clipNumber));
            addFades(track, layout.fades, source.start);
            source.tracks.push_back(std::move(track));
        }
        return source;
    } catch (const std::exception& error) {
        throw StandInRefusal("OS_ReadError", "Could not read the AAF file " + path + ": " + error.what());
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
