#pragma once
// Test-only: an import job whose original and edited projects hold the same clips, some of them placed
// on other tracks in the edit.
#include "KadroShared/Models/Jobs/ImportJob.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace kadro::testing {

class MovementJobBuilder {
public:
    MovementJobBuilder() {
        job.kind = ImportJob::Kind::singleAAF;
        for (auto* p : {&job.original, &job.edited}) {
            p->sampleRate = 48000;
            p->frameRate = 25;
            p->startTimecode = "00:00:00:00";
        }
    }

    // A track of both projects; the edited one named `editedName` when given.
    EntityID<Track> track(const std::string& proToolsName, std::int64_t channels = 1,
                          std::string editedName = {}) {
        Track t = sfxTrack(proToolsName, channels);
        job.original.tracks.push_back(t);
        if (!editedName.empty()) t.name = editedName;
        job.edited.tracks.push_back(t);
        return t.id;
    }
    // A track only the edited project has.
    EntityID<Track> newTrack(const std::string& name, std::int64_t channels) {
        const Track t = sfxTrack(name, channels);
        job.edited.tracks.push_back(t);
        return t.id;
    }
    // A new effects track named `name` in the session too.
    static Track sfxTrack(const std::string& name, std::int64_t channels) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = t.proToolsName = name;
        t.channelCount = channels;
        t.category = ClipCategory::sfx;
        return t;
    }
    // A clip placed on the named track in both projects.
    EntityID<Clip> clip(const std::string& name, const std::string& onTrack, std::int64_t start,
                        std::int64_t length) {
        const EntityID<Clip> id{Uuid::random()};
        Clip c;
        c.id = id;
        c.name = name;
        c.durationSamples = length;
        c.channelCount = 1;
        for (auto* p : {&job.original, &job.edited}) {
            p->clips[id] = c;
            named(*p, onTrack).clips.push_back({id, start});
        }
        return id;
    }
    // The clip placed on the named track in the edit instead.
    void moveTo(const EntityID<Clip>& clip, const std::string& track) {
        std::int64_t start = 0;
        for (auto& t : job.edited.tracks)
            std::erase_if(t.clips, [&](const PlacedClip& p) {
                return p.clipID == clip && (start = p.startSample, true);
            });
        named(job.edited, track).clips.push_back({clip, start});
    }

    ImportJob job;

private:
    static Track& named(Project& p, const std::string& name) {
        return *std::find_if(p.tracks.begin(), p.tracks.end(),
                             [&](const Track& t) { return t.proToolsName == name; });
    }
};

} // namespace kadro::testing
