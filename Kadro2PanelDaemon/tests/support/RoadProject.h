#pragma once
// Test-only: what the panel hands the daemon on the organise road: the project it builds from a read AAF
// and a single-AAF job of that project into the session open in the stand-in.
#include "Morvane/Models/AAFSessionPayload.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"
#include "KadroShared/Models/Project/Project.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

namespace kadro::testing {

// One track per audio track, its clips at their timeline samples, the extracted audio as their files.
inline Project roadProject(const morvane::AAFSessionPayload& payload) {
    Project project;
    project.name = payload.info.name.value_or("");
    project.sampleRate = payload.info.sampleRate;
    project.durationSamples =
        std::llround(payload.info.durationSeconds * static_cast<double>(payload.info.sampleRate));
    project.frameRate = payload.info.timelineFPS.value_or(25);
    project.startTimecode = payload.info.timecodeStart.value_or("00:00:00:00");
    for (const auto& t : payload.tracks) {
        Track track;
        track.id = EntityID<Track>{Uuid::random()};
        track.name = track.proToolsName = t.name;
        track.channelCount = t.channelCount.value_or(1);
        track.sourceTrackIndex = t.index;
        for (const auto& c : t.clips) {
            Clip clip;
            clip.id = EntityID<Clip>{Uuid::random()};
            clip.name = c.name;
            if (c.extractedEssencePath) clip.fileURL = "file://" + *c.extractedEssencePath;
            clip.durationSamples = c.durationSamples;
            clip.channelCount = c.channelCount.value_or(1);
            clip.sourceInSamples = c.sourceInSamples;
            clip.sourceOutSamples = c.sourceOutSamples;
            clip.sourceMobID = c.mobID;
            clip.sourceChannel = c.sourceChannel;
            clip.originalTrackName = t.name;
            clip.metadata = c.metadata.value_or(std::map<std::string, std::string>{});
            project.clips.emplace(clip.id, clip);
            track.clips.push_back(PlacedClip{clip.id, c.timelineStartSamples});
        }
        project.tracks.push_back(std::move(track));
    }
    return project;
}

inline ImportJob roadJob(const Project& project, const ImportSettings& settings, const std::filesystem::path& aaf,
                         const ProToolsSessionIdentity& target) {
    ImportJob job;
    job.id = Uuid::random();
    job.kind = ImportJob::Kind::singleAAF;
    job.aafPaths = {aaf.string()};
    job.targetSession = target;
    job.importSettings = settings;
    job.original = job.edited = project;
    return job;
}

} // namespace kadro::testing
