#include "StandIns/ProTools/Session/ImportedTracks.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/Session/AAFSessionEngine.h"

#include <algorithm>
#include <map>

namespace standin {

namespace {

// A position at the AAF's rate as samples at the session's rate.
std::int64_t rescaled(std::int64_t value, std::int64_t from, std::int64_t to) {
    if (from <= 0 || to <= 0 || from == to) return value;
    // Whole seconds and the rest apart, so that long positions do not overflow.
    return value / from * to + value % from * to / from;
}

std::vector<morvane::AAFClipParser::Track> aafTracks(const std::string& path, std::int64_t& sampleRate) {
    try {
        morvane::AAFSessionEngine engine(morvane::AAFFile::open(path), path);
        const auto facts = engine.sessionFacts();
        sampleRate = facts.sampleRate;
        return engine.parseTracks(facts, engine.mobMaps());
    } catch (const std::exception& error) {
        throw StandInRefusal("PT_InvalidFile", "Could not read the AAF file " + path + ": " + error.what());
    }
}

} // namespace

std::string ImportedTracks::freshTrackName(const StandInSession& session, const std::string& wanted) {
    if (!session.track(wanted)) return wanted;
    for (int n = 1;; ++n)
        if (auto name = wanted + "." + std::to_string(n); !session.track(name)) return name;
}

std::string ImportedTracks::freshClipId(const StandInSession& session) {
    for (std::size_t n = session.clips.size() + 1;; ++n) {
        auto id = "clip-" + std::to_string(n);
        if (std::none_of(session.clips.begin(), session.clips.end(),
                         [&](const auto& c) { return c.clipId == id; }))
            return id;
    }
}

std::vector<std::string> ImportedTracks::addFromAAF(StandInSession& session, const std::string& path) {
    std::int64_t aafRate = 0;
    const auto tracks = aafTracks(path, aafRate);
    std::vector<std::string> added;
    int unnamed = 0;
    for (const auto& source : tracks) {
        if (source.isVideo) continue;
        StandInTrack track;
        track.name =
            freshTrackName(session, source.name.empty() ? "Audio " + std::to_string(++unnamed) : source.name);
        track.format = source.channelCount >= 2 ? StandInTrack::Format::stereo : StandInTrack::Format::mono;
        const auto name = session.addTrack(track).name;
        for (const auto& c : source.clips) {
            StandInClip clip;
            clip.name = c.name;
            clip.fileId = c.mobID.value_or(c.sourceFileName);
            clip.track = name;
            clip.start = rescaled(c.startPosition, aafRate, session.sampleRate);
            clip.sourceStart = rescaled(c.sourceIn, aafRate, session.sampleRate);
            clip.sourceEnd = clip.sourceStart + rescaled(c.duration, aafRate, session.sampleRate);
            clip.clipId = freshClipId(session);
            session.clips.push_back(std::move(clip));
        }
        added.push_back(name);
    }
    return added;
}

std::vector<std::string> ImportedTracks::addFromSession(StandInSession& session,
                                                        const StandInSession& source) {
    std::map<std::string, std::string> renamed;
    std::vector<std::string> added;
    for (auto track : source.tracks) {
        track.name = renamed[track.name] = freshTrackName(session, track.name);
        track.id.clear();
        track.selected = false;
        if (!track.parent.empty()) track.parent = renamed[track.parent];
        added.push_back(session.addTrack(std::move(track)).name);
    }
    for (auto clip : source.clips) {
        clip.track = renamed[clip.track];
        clip.clipId = freshClipId(session);
        session.clips.push_back(std::move(clip));
    }
    return added;
}

} // namespace standin
