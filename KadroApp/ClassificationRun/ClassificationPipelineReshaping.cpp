// The second half of a classification run: context merges, both reorganisation passes and the final
// clean-up that builds the classified project's tracks and clip table.
#include "KadroApp/ClassificationRun/ClassificationPipeline.h"

#include "KadroApp/Classification/ContextResolver.h"
#include "KadroApp/Classification/ProductTrackNames.h"
#include "KadroApp/Classification/TakeBlocks.h"
#include "KadroApp/Project/TrackNameCleanup.h"
#include "KadroApp/Project/TrackOrdering.h"
#include "KadroApp/Reorganisation/SubcategoryNormalizer.h"
#include "KadroApp/Reorganisation/TimelineReorganizer.h"
#include "KadroShared/Core/Utils/RegularExpression.h"

namespace kadro {

namespace {

// A name given by the scene naming wins and is returned exactly as stored, without suffix
// stripping. The other tracks keep their own name minus the ending, so "Boom (Stereo)" becomes
// "Boom". The two patterns are static, so they are built on the first call and reused.
std::string finalName(const Track& track, const ClassificationPipeline::DisplayNames& displayNames) {
    static const RegularExpression stereoSuffix(R"(\s*\(Stereo\)$)");
    static const RegularExpression monoSuffix(R"(\s*\(Mono\)$)");
    if (auto shown = displayNames.find(track.id); shown != displayNames.end()) return shown->second;
    return monoSuffix.replacingAll(stereoSuffix.replacingAll(track.name, ""), "");
}

// The table is built from the placements, so a clip that no track holds any more drops out, and a
// clip placed twice ends up as one entry.
ClassificationPipeline::ClipTable rebuiltClipTable(const std::vector<Track>& tracks,
                                                   const ClassificationPipeline::ClipTable& clips,
                                                   const VerdictMap& verdicts) {
    ClassificationPipeline::ClipTable out;
    for (const auto& track : tracks)
        for (const auto& placed : track.clips) {
            auto at = clips.find(placed.clipID);
            // A placement whose clip is unknown is skipped here and adds no entry; the placement
            // itself stays on its track.
            if (at == clips.end()) continue;
            Clip clip = at->second;
            if (clip.mediaType == MediaType::audio) {
                auto verdict = verdicts.find(clip.id);
                // An audio clip without a verdict has its earlier subcategory cleared, so no stale
                // category survives the run. Clips of other media types keep the one they came
                // with.
                clip.subcategoryID = verdict == verdicts.end() ? std::nullopt : verdict->second.subcategoryID;
            }
            out[clip.id] = std::move(clip);
        }
    return out;
}

// Each merge works on the verdicts the previous one returned, so the order matters. Takes are
// merged first and once more at the end, because the family, run and stereo-twin merges in between
// can change verdicts inside a block. The blocks themselves are the same for both passes.
VerdictMap merged(const std::vector<Track>& tracks, const ContextResolver::Context& context,
                  const std::vector<TakeBlocks::Block>& blocks, VerdictMap verdicts) {
    verdicts = ContextResolver::mergingTakes(blocks, context, std::move(verdicts));
    verdicts = ContextResolver::mergingFamilies(tracks, context, std::move(verdicts));
    verdicts = ContextResolver::mergingRuns(tracks, context, std::move(verdicts));
    verdicts = ContextResolver::mergingStereoTwins(tracks, context, std::move(verdicts));
    return ContextResolver::mergingTakes(blocks, context, std::move(verdicts));
}

} // namespace

ClassificationPipeline::Cleaned ClassificationPipeline::reshaped(const Project& project,
                                                                 const std::vector<Track>& pairedTracks,
                                                                 VerdictMap& verdicts,
                                                                 const ImportSettings& settings,
                                                                 const OwnEvidence& own) {
    const bool renames = settings.trackRenaming == ImportSettings::TrackRenaming::renameAll;
    const ContextResolver::Context context{project.clips, project.sampleRate};
    // Blocks are taken from the paired tracks before voting or reorganisation touches them.
    const auto blocks = TakeBlocks::blocks(pairedTracks, project.clips);
    verdicts = merged(pairedTracks, context, blocks, std::move(verdicts));
    const auto votedTracks = ContextResolver::votingTracks(pairedTracks, context, verdicts, own);
    verdicts = ContextResolver::followingWhatWasHeard(votedTracks, context, own, std::move(verdicts));
    verdicts = ContextResolver::inheritingTrackCategory(votedTracks, std::move(verdicts), own);
    verdicts = ContextResolver::keepingUnbackedClips(votedTracks, context, own, std::move(verdicts));
    verdicts = ContextResolver::followingItsRecording(votedTracks, context, std::move(verdicts));

    // This has to be asked before the planner is built, since the next statement moves the verdict
    // map away.
    auto unguarded = ContextResolver::strongLeavers(votedTracks, context, own, verdicts);
    TimelineReorganizer::Planner planner(votedTracks, project.clips, std::move(verdicts), project.sampleRate);
    // The clips found above are handed over before the strays are collected, and collecting comes
    // before placing.
    planner.unguarded = std::move(unguarded);
    planner.collectStrays();
    planner.placeStrays();
    auto reorganised = planner.result();
    // The caller's map was emptied by the move into the planner; this refills it with the
    // planner's verdicts for the steps below.
    verdicts = std::move(planner.verdicts);

    // Display names are fixed before the renaming and the normaliser pass. They are keyed by track
    // ID, so they still apply after a track's name changes; a track without an entry falls back to
    // its own name in finalName.
    const auto displayNames = TimelineReorganizer::sceneDisplayNames(reorganised, project.clips, renames);
    if (renames) {
        // Reads the verdicts, so it must stay ahead of the normaliser pass, which takes the map
        // over.
        const auto ours = TimelineReorganizer::namedForTheirSubcategory(
            reorganised, verdicts, ProductTrackNames(settings.categorySettings));
        reorganised = TimelineReorganizer::renamingOriginalTracks(std::move(reorganised), ours);
    }

    SubcategoryNormalizer::Pass pass(reorganised, project.clips, std::move(verdicts),
                                     settings.categorySettings, project.sampleRate);
    pass.run(renames);
    const auto normalised = pass.result();
    // The last pass's verdicts go back to the caller through the reference parameter and also
    // supply the subcategories of the rebuilt clip table.
    verdicts = std::move(pass.verdicts);

    return parsedAsV1Did(normalised, displayNames, project.clips, verdicts, settings.categorySettings);
}

ClassificationPipeline::Cleaned ClassificationPipeline::parsedAsV1Did(const std::vector<Track>& tracks,
                                                                      const DisplayNames& displayNames,
                                                                      const ClipTable& clips,
                                                                      const VerdictMap& verdicts,
                                                                      const CategorySettings& settings) {
    std::vector<Track> all, audio;
    for (const auto& track : tracks) {
        // Only audio tracks are renamed and made unique; the others pass through as they are, but
        // still count as placements when the clip table is rebuilt.
        if (track.mediaType != MediaType::audio) {
            all.push_back(track);
            continue;
        }
        Track renamed = track;
        renamed.name = finalName(track, displayNames);
        audio.push_back(std::move(renamed));
    }
    // Deduplication must follow finalName, because dropping the endings can create duplicates:
    // "Boom (Stereo)" and "Boom (Mono)" both arrive here as "Boom". Stereo-base collisions are
    // then resolved on the unique names.
    auto resolved = TrackNameCleanup::resolvingStereoBaseCollisions(
        TrackNameCleanup::deduplicatingProToolsNames(std::move(audio)), clips);
    for (auto& track : resolved.tracks)
        all.push_back(std::move(track));

    Cleaned out;
    // The table is filled before the sort for two reasons: the ordering reads it, and the sort
    // takes the track list by move.
    out.clips = rebuiltClipTable(all, clips, verdicts);
    out.tracks = TrackOrdering::sorted(std::move(all), out.clips, settings);
    return out;
}

} // namespace kadro
