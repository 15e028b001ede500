#pragma once
// Test-only: a multi-AAF job as the panel hands it to the daemon: corpus AAFs read through the daemon, their
// merged project classified, and the job placing each AAF one after the other.
#include "Kadro2PanelDaemon/tests/support/RoadClassification.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"

#include "KadroApp/Pipeline/MultiAAF/MultiAAFMergedNames.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/Models/AAFSessionPayload.h"
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kadro::testing {

namespace fs = std::filesystem;

struct Reading {
    fs::path aaf;
    morvane::AAFSessionPayload payload;
};

inline Reading readAAFAt(quillon::testing::PanelTestClient& client, std::uint64_t id, const fs::path& aaf) {
    client.command(KadroCommand::readSession, id, PanelPath{aaf.string(), true});
    return {aaf, client.answer(id).value<morvane::AAFSessionPayload>()};
}

inline ClassificationResult classify(quillon::testing::PanelTestClient& client, std::uint64_t id, const Project& project,
                              const ImportSettings& settings) {
    client.command(KadroCommand::classify, id, PanelClassification{project, settings, Uuid::random()});
    return client.answer(id).value<ClassificationResult>();
}

// The AAFs at `aafs` read (requests 10, 11, ...) into `readings` and classified each on its own (requests
// 20, 21, ...), as the panel classifies them; their projects merged into one on a 25 fps timeline from
// 01:00:00:00, their tracks named apart as the panel's merge names them. Each clip carries its AAF's
// index under "closing.entry". The first failure of a classification, if any, is the result's.
inline ClassificationResult readClassifyAndMergeFiles(quillon::testing::PanelTestClient& client,
                                                      const std::vector<fs::path>& aafs, const std::string& name,
                                                      const ImportSettings& settings, std::vector<Reading>& readings) {
    ClassificationResult result;
    auto& merged = result.project;
    merged.name = name;
    merged.sampleRate = 48000;
    merged.frameRate = 25;
    merged.startTimecode = "01:00:00:00";
    std::vector<MultiAAFMergedNames::Source> sources;
    for (std::size_t i = 0; i < aafs.size(); ++i) {
        readings.push_back(readAAFAt(client, 10 + i, aafs[i]));
        auto project = roadProject(readings.back().payload);
        for (auto& [id, clip] : project.clips)
            clip.metadata["closing.entry"] = std::to_string(i);
        auto classified = classify(client, 20 + i, project, settings);
        if (classified.failure && !result.failure) result.failure = classified.failure;
        for (auto& [id, clip] : classified.project.clips)
            merged.clips.emplace(id, clip);
        for (auto& t : classified.project.tracks) {
            sources.push_back({i, t.proToolsName, t.name});
            merged.tracks.push_back(std::move(t));
        }
    }
    const auto names = MultiAAFMergedNames::assign(sources);
    for (std::size_t k = 0; k < names.size(); ++k) {
        merged.tracks[k].proToolsName = names[k].proToolsName;
        merged.tracks[k].name = names[k].name;
    }
    return result;
}

// The corpus AAFs named `aafs`, copied into `folder`, read, classified and merged as
// readClassifyAndMergeFiles does.
inline ClassificationResult readClassifyAndMerge(quillon::testing::PanelTestClient& client,
                                                 const std::vector<std::string>& aafs, const fs::path& folder,
                                                 const std::string& name, const ImportSettings& settings,
                                                 std::vector<Reading>& readings) {
    std::vector<fs::path> copies;
    for (const auto& aaf : aafs) {
        copies.push_back(folder / "corpus" / aaf);
        fs::create_directories(copies.back().parent_path());
        fs::copy_file(corpusDir() / "aaf/libaaf/aaf" / aaf, copies.back());
    }
    return readClassifyAndMergeFiles(client, copies, name, settings, readings);
}

// Two AAFs one after the other on a 25 fps timeline from 01:00:00:00, the second from the first whole
// minute after the first ends; each track joins the merged track of its classified clips' track.
inline ImportJob multiAAFJob(const std::vector<Reading>& readings, const Project& classified,
                            const ImportSettings& settings, const ProToolsSessionIdentity& target) {
    constexpr std::int64_t rate = 48000, hour = rate * 3600, minute = rate * 60;
    MultiAAFManifest manifest;
    manifest.targetSampleRate = rate;
    manifest.targetFrameRate = 25;
    manifest.rebaseBaseSamples = hour;
    std::int64_t start = hour;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const auto& info = readings[i].payload.info;
        MultiAAFManifestEntry entry;
        entry.path = readings[i].aaf.string();
        entry.name = readings[i].aaf.filename().string();
        entry.startSampleTarget = start;
        entry.sourceSampleRate = info.sampleRate;
        entry.scale = info.sampleRate > 0 ? static_cast<double>(rate) / static_cast<double>(info.sampleRate) : 1;
        entry.frameRate = info.timelineFPS.value_or(25);
        entry.startTimecode = info.timecodeStart.value_or("01:00:00:00");
        for (const auto& t : readings[i].payload.tracks) {
            entry.rawTrackNames.push_back(t.name);
            entry.originalTrackNames.push_back(t.name);
            entry.rawIndexByOriginalTrack[t.name] = t.index;
        }
        manifest.entries.push_back(std::move(entry));
        start = (start + std::llround(info.durationSeconds * rate) + minute) / minute * minute;
    }
    ImportJob job;
    job.id = Uuid::random();
    job.kind = ImportJob::Kind::multiAAF;
    job.targetSession = target;
    job.importSettings = settings;
    job.original = job.edited = classified;
    for (const auto& r : readings)
        job.aafPaths.push_back(r.aaf.string());
    // The merged project's clips carry their entry's index under "closing.entry"; each is placed after
    // its entry's start.
    for (auto& t : job.edited.tracks)
        for (auto& placed : t.clips) {
            const auto clip = job.edited.clips.find(placed.clipID);
            if (clip == job.edited.clips.end()) continue;
            const auto tag = clip->second.metadata.find("closing.entry");
            if (tag == clip->second.metadata.end()) continue;
            auto& entry = manifest.entries[static_cast<std::size_t>(std::stoll(tag->second))];
            const auto origin = clip->second.originalTrackName.value_or(t.proToolsName);
            entry.clipOriginTrack[placed.clipID] = origin;
            const auto already = std::find_if(entry.placements.begin(), entry.placements.end(),
                                              [&](const auto& p) { return p.classifiedTrackName == origin; });
            if (already == entry.placements.end()) entry.placements.push_back({origin, t.proToolsName, false});
            placed.startSample += entry.startSampleTarget - manifest.rebaseBaseSamples;
        }
    job.original = job.edited;
    job.multiAAFManifest = manifest;
    return job;
}

// The job the panel hands the daemon for the corpus AAFs `aafs`, copied into `folder`: one read and
// classified as is, several merged one after the other; `failure` says why the reading failed.
struct CorpusRoadJob {
    ImportJob job;
    std::optional<std::string> failure;
};
inline CorpusRoadJob corpusRoadJob(quillon::testing::PanelTestClient& client, const std::vector<std::string>& aafs,
                                   const fs::path& folder, const std::string& name, const ImportSettings& settings,
                                   const ProToolsSessionIdentity& reel) {
    if (aafs.size() == 1) {
        const fs::path copy = folder / "corpus" / aafs.front();
        fs::create_directories(copy.parent_path());
        fs::copy_file(corpusDir() / "aaf/libaaf/aaf" / aafs.front(), copy);
        const auto classified = trustReadAndClassify(client, copy, settings);
        return {roadJob(classified.project, settings, copy, reel), classified.failure};
    }
    client.handshake();
    client.command(KadroCommand::trust, 1, false);
    (void)client.answer(1);
    std::vector<Reading> readings;
    const auto classified = readClassifyAndMerge(client, aafs, folder, name, settings, readings);
    return {multiAAFJob(readings, classified.project, settings, reel), classified.failure};
}

} // namespace kadro::testing
