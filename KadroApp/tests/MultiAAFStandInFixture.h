#pragma once
// Test-only: multi-AAF jobs over the stand-in. Fixture AAFs are arranged on a target timeline; each
// entry's placements say which merged track its tracks join, and the merged project holds their clips
// where the arrangement puts them (target position less the rebase).
#include "KadroApp/AAF/MorvaneTrackRenamer.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/tests/MultiAAFFixtures.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kadro::testing {

class MultiAAFStandInFixture : public LiveSessionFixture {
protected:
    using WrittenFixture = morvane::fixtures::WrittenFixture;

    static constexpr std::int64_t kHour = 48000LL * 3600;

    MultiAAFStandInFixture() {
        manifest.targetSampleRate = 48000;
        manifest.targetFrameRate = 25;
        manifest.rebaseBaseSamples = kHour;
        job.kind = ImportJob::Kind::multiAAF;
        job.edited.sampleRate = 48000;
        job.edited.frameRate = 25;
    }

    WrittenFixture write(const morvane::fixtures::FixtureScenario& scenario) {
        return morvane::fixtures::FixtureWriter::write(scenario, scratch.path());
    }

    // Arranges `fixture` with its timeline start at `startSampleTarget`; `placements` maps its track
    // names to merged tracks (tracks left out join no merged track); `channels` gives clips of a track
    // another width.
    void arrange(const WrittenFixture& fixture, std::int64_t startSampleTarget,
                 std::vector<std::pair<std::string, std::string>> placements,
                 std::map<std::string, std::int64_t> channels = {}) {
        std::vector<std::string> raw;
        for (const auto& t : fixture.sidecar.tracks)
            raw.push_back(t.name);
        auto entry = entryWith(fixture.aaf.filename().string(), raw, placements);
        entry.path = fixture.aaf.string();
        entry.startSampleTarget = startSampleTarget;
        const auto& rate = fixture.sidecar.rate;
        entry.frameRate = rate.pulledDown ? rate.fps * 1000.0 / 1001 : static_cast<double>(rate.fps);
        entry.startTimecode = fixture.sidecar.startTimecode;
        const auto index = static_cast<std::uint32_t>(manifest.entries.size());
        for (std::size_t t = 0; t < fixture.sidecar.tracks.size(); ++t) {
            const auto& track = fixture.sidecar.tracks[t];
            const auto merged = std::find_if(placements.begin(), placements.end(),
                                             [&](const auto& p) { return p.first == track.name; });
            for (std::size_t c = 0; c < track.clips.size(); ++c) {
                const auto n = index * 1000 + static_cast<std::uint32_t>(t * 100 + c);
                entry.clipOriginTrack[clipNo(n)] = track.name;
                Clip clip;
                clip.name = track.clips[c].name;
                clip.channelCount = channels.contains(track.name) ? channels[track.name] : 1;
                clip.durationSamples = track.clips[c].end - track.clips[c].start;
                job.edited.clips[clipNo(n)] = clip;
                if (merged == placements.end()) continue;
                mergedTrackNamed(merged->second)
                    .clips.push_back(
                        {clipNo(n), startSampleTarget + track.clips[c].start - manifest.rebaseBaseSamples});
            }
        }
        manifest.entries.push_back(entry);
        job.multiAAFManifest = manifest;
    }

    Track& mergedTrackNamed(const std::string& name) {
        for (auto& t : job.edited.tracks)
            if (t.proToolsName == name) return t;
        job.edited.tracks.push_back(
            mergedTrack(static_cast<std::uint32_t>(job.edited.tracks.size() + 1), name, {}));
        return job.edited.tracks.back();
    }

    // Where the fixture's clips of `track` land when its timeline starts at `start` (session samples).
    static std::vector<std::pair<std::string, std::int64_t>>
    expectedClips(const WrittenFixture& fixture, const std::string& track, std::int64_t start) {
        std::vector<std::pair<std::string, std::int64_t>> out;
        for (const auto& c : fixture.sidecar.track(track).clips)
            out.emplace_back(c.name, start + c.start);
        return out;
    }
    // (clip name, start) of a session track's clips, in time order.
    std::vector<std::pair<std::string, std::int64_t>> clipsOn(const std::string& track) {
        std::vector<std::pair<std::string, std::int64_t>> out;
        for (const auto& c : session().clips)
            if (c.track == track) out.emplace_back(c.name, c.start);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return out;
    }

    std::unique_ptr<ImportRunContext> contextFor(ProToolsSessionControlling& live) {
        job.multiAAFManifest = manifest;
        auto context = std::make_unique<ImportRunContext>(
            job, live, [this](ImportRow, const std::string& detail) { details.push_back(detail); }, clock);
        context->currentRow = ImportRow::importingAAFs;
        return context;
    }

    std::shared_ptr<const AAFTrackRenaming> renamer = std::make_shared<MorvaneTrackRenamer>();
    MultiAAFManifest manifest;
    ImportJob job;
    std::vector<std::string> details;
    ScratchFolder scratch;
};

} // namespace kadro::testing
