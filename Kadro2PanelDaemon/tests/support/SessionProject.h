#pragma once
// Test-only: the open session's tracks and clips as the panel hands them to classification for an organise.
// Positions count from the session start, and the start is labelled as the panel's session read labels
// it: its frame on the session's clock (here the session start itself).
#include "StandIns/ProTools/Session/StandInSession.h"

#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Project/Project.h"

namespace kadro::testing {

inline Project sessionProject(const standin::StandInSession& session) {
    Project project;
    project.name = session.name;
    project.sampleRate = session.sampleRate;
    project.frameRate = 25;
    project.startTimecode = TimecodeLabel::of(session.start, session.sampleRate, project.frameRate).formatted();
    for (const auto& t : session.tracks) {
        if (t.isFolder()) continue;
        Track track;
        track.id = EntityID<Track>{Uuid::random()};
        track.name = track.proToolsName = t.name;
        track.channelCount = t.channels();
        for (const auto& c : session.clips) {
            if (c.track != t.name || c.channel != 1) continue;
            Clip clip;
            clip.id = EntityID<Clip>{Uuid::random()};
            clip.name = c.name;
            clip.durationSamples = c.length();
            clip.channelCount = t.channels();
            clip.originalTrackName = t.name;
            project.clips.emplace(clip.id, clip);
            track.clips.push_back(PlacedClip{clip.id, c.start});
        }
        project.tracks.push_back(std::move(track));
    }
    return project;
}

// The organise of `reel` after a classification: `original` as read, `edited` as classified; without
// template tracks (a caller that matches a template sets them).
inline ImportJob organiseJob(const ProToolsSessionIdentity& reel, const ImportSettings& settings,
                             Project original, Project edited) {
    ImportJob job;
    job.id = Uuid::random();
    job.kind = ImportJob::Kind::zedizove;
    job.targetSession = reel;
    job.importSettings = settings;
    job.importsTemplateTracks = false;
    job.original = std::move(original);
    job.edited = std::move(edited);
    return job;
}

} // namespace kadro::testing
