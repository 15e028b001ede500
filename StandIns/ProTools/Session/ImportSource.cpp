#include "StandIns/ProTools/Session/ImportSource.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/Session/AAFSessionEngine.h"

#include <cmath>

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

// One source clip as one entry per channel, sharing name and id.
void addClip(ImportSource::Track& track, const morvane::AAFClipParser::Clip& c, std::int64_t start,
             const std::string& id) {
    for (std::int64_t channel = 1;
         channel <= std::max<std::int64_t>(1, std::min<std::int64_t>(c.channelCount, 2)); ++channel) {
        StandInClip clip;
        clip.name = c.name;
        clip.fileId = c.mobID.value_or(c.sourceFileName);
        clip.track = track.track.name;
        clip.start = start + c.startPosition;
        clip.sourceStart = c.sourceIn;
        clip.sourceEnd = c.sourceIn + c.duration;
        clip.clipId = id;
        clip.channel = channel;
        if (c.fadeIn > 0)
            track.fades.push_back(
                {StandInFade::Kind::in, clip.track, clip.start, clip.start + c.fadeIn, channel});
        if (c.fadeOut > 0)
            track.fades.push_back(
                {StandInFade::Kind::out, clip.track, clip.end() - c.fadeOut, clip.end(), channel});
        track.clips.push_back(std::move(clip));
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
        int unnamed = 0;
        std::size_t clipNumber = 0;
        for (const auto& slot : engine.parseTracks(facts, engine.mobMaps())) {
            if (slot.isVideo) continue;
            Track track;
            track.track.name = slot.name.empty() ? "Audio " + std::to_string(++unnamed) : slot.name;
            track.track.format =
                slot.channelCount >= 2 ? StandInTrack::Format::stereo : StandInTrack::Format::mono;
            for (const auto& clip : slot.clips)
                addClip(track, clip, source.start, "aaf-" + std::to_string(++clipNumber));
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
