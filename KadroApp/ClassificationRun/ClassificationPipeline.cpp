/*
 * Runs one project through classification: tracks are paired, names recognised, sync references
 * pinned, the remaining audio sent to the model, the evidence weighed and the tracks reshaped. A
 * verdict map carries the state between the steps: pinning fills it first, and the request and
 * weighing steps skip clips already in it. The model may leave clips unanswered; those are weighed
 * without it and counted in the result. The two awaits run one after the other, so the recognised
 * names are complete before listening starts.
 */
#include "KadroApp/ClassificationRun/ClassificationPipeline.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Classification/EvidenceScorer.h"
#include "KadroApp/Classification/KeywordMatcher.h"
#include "KadroApp/Classification/ProductTrackNames.h"
#include "KadroApp/Pipeline/StereoPairing.h"
#include "KadroApp/Project/ClipMediaPath.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/RegularExpression.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <unordered_set>

namespace kadro {

namespace {

using Recognitions = std::unordered_map<std::string, NameRecognition>;

std::vector<Track> audioTracksOf(const std::vector<Track>& tracks) {
    std::vector<Track> out;
    for (const auto& t : tracks)
        if (t.mediaType == MediaType::audio) out.push_back(t);
    return out;
}

std::optional<NameRecognition> recognitionOf(const Recognitions& recognitions, const std::string& name) {
    auto at = recognitions.find(name);
    if (at == recognitions.end()) return std::nullopt;
    return at->second;
}

// Has to run before requests are built and evidence is weighed, since a clip is spared both only
// by already having a verdict.
void pinSyncReferences(const std::vector<Track>& audioTracks, const ClassificationPipeline::ClipTable& clips,
                       VerdictMap& verdicts) {
    for (const auto& track : audioTracks)
        for (const auto& placed : track.clips) {
            auto clip = clips.find(placed.clipID);
            if (clip == clips.end() || !ClassificationPipeline::isSyncReference(clip->second.name)) continue;
            verdicts[clip->first] = ClipVerdict::syncReference();
            Log::general().debug("[Classify] " + Log::quoted(clip->second.name) +
                                 " pinned as sync reference (others, never moved)");
        }
}

std::vector<AudioClassificationRequest> audioRequests(const std::vector<Track>& audioTracks,
                                                      const ClassificationPipeline::ClipTable& clips,
                                                      const VerdictMap& pinned) {
    std::vector<AudioClassificationRequest> requests;
    for (const auto& track : audioTracks)
        for (const auto& placed : track.clips) {
            auto at = clips.find(placed.clipID);
            // Pinned clips are not sent to the model; its answer could not change their verdict.
            if (at == clips.end() || pinned.contains(placed.clipID)) continue;
            const Clip& clip = at->second;
            // Clips without a file or whose media is not audio get no request and are weighed on
            // their other evidence. A clip placed twice is requested twice, once per placement.
            if (!clip.fileURL || clip.mediaType != MediaType::audio) continue;
            requests.push_back(
                {clip.id, ClipMediaPath::of(*clip.fileURL), clip.sourceInSamples, clip.sourceOutSamples});
        }
    return requests;
}

// Logs the requests the model left unanswered; returns how many there are.
std::int64_t reportMissing(const std::vector<AudioClassificationRequest>& requests,
                           const AudioClassifying::Results& results,
                           const ClassificationPipeline::ClipTable& clips) {
    std::int64_t missing = 0;
    std::string names;
    for (const auto& request : requests) {
        if (results.contains(request.clipID)) continue;
        // Counting goes on past five but the names stop there: 7 missing clips log up to five
        // names followed by an ellipsis.
        if (++missing > 5) continue;
        auto clip = clips.find(request.clipID);
        if (clip == clips.end()) continue;
        names += (names.empty() ? "" : ", ") + clip->second.name;
    }
    if (missing == 0) return 0;
    Log::audio().error("KelvrinLight gave no verdict for " + std::to_string(missing) + "/" +
                       std::to_string(requests.size()) + " clips, weighed without the model: " + names +
                       (missing > 5 ? "…" : ""));
    return missing;
}

// The track's name as evidence: one of ours (from the settings) first, then the recogniser's reading,
// then its keywords.
std::optional<NameRecognition> trackRecognition(const Track& track, const Recognitions& recognitions,
                                                const ProductTrackNames& ours) {
    // This order matters to trackClaim, which relies on the result being ours whenever the
    // settings know the name.
    if (auto named = ours.recognition(track.name)) return named;
    return recognitionOf(recognitions, track.name);
}

std::optional<OwnEvidence::Claim> trackClaim(const Track& track,
                                             const std::optional<NameRecognition>& recognised,
                                             const ProductTrackNames& ours) {
    // `recognised` must come from trackRecognition with the same `ours`. It then holds a value
    // whenever this test passes, so it is read without a check.
    if (ours.recognition(track.name))
        return OwnEvidence::Claim{recognised->category, OwnEvidence::productTrackName};
    // An editor's name weighs 1.0 whether the recogniser or the keywords read it, against 2.0 for
    // a name of ours. Keywords are tried only when nothing else recognised the name.
    if (recognised) return OwnEvidence::Claim{recognised->category, OwnEvidence::editorTrackName};
    if (auto signal = KeywordMatcher::trackSignal(track.name))
        return OwnEvidence::Claim{signal->category, OwnEvidence::editorTrackName};
    return std::nullopt;
}

// Keeps other categories out of the own evidence, where claims by track names and heard groups are
// limited to these three.
bool isNamedCategory(ClipCategory c) {
    return c == ClipCategory::speech || c == ClipCategory::music || c == ClipCategory::sfx;
}

// Fills in the verdicts still missing and returns the evidence behind them: what each track's name
// claims, what each clip claims for itself and what the model heard.
OwnEvidence weighEvidence(const std::vector<Track>& audioTracks, const Project& project,
                          const Recognitions& recognitions, const ProductTrackNames& ours,
                          const AudioClassifying::Results& modelResults, VerdictMap& verdicts) {
    OwnEvidence own;
    for (const auto& track : audioTracks) {
        const auto recognised = trackRecognition(track, recognitions, ours);
        // A claim outside the three categories is not recorded for the track, though the
        // recognition itself still goes into the scorer's input below.
        if (auto claim = trackClaim(track, recognised, ours); claim && isNamedCategory(claim->category))
            own.tracks[track.id] = *claim;
        for (const auto& placed : track.clips) {
            // Covers pinned clips and clips already weighed: one placed on two tracks keeps the
            // verdict and claim formed with the first track's name.
            if (verdicts.contains(placed.clipID)) continue;
            auto clip = project.clips.find(placed.clipID);
            if (clip == project.clips.end()) continue;
            // The model's slot starts empty and is filled only if an answer exists, so the scorer
            // can be given a clip that was never heard.
            EvidenceScorer::Input input{clip->second,
                                        track.name,
                                        project.sampleRate,
                                        std::nullopt,
                                        recognitionOf(recognitions, clip->second.name),
                                        recognised,
                                        track.stereoPairID.has_value()};
            if (auto ml = modelResults.find(placed.clipID); ml != modelResults.end()) {
                input.ml = ml->second;
                // Recorded next to the verdict rather than taken from it, so a later step can
                // still see what the model heard when names decided otherwise.
                if (isNamedCategory(ml->second.category)) own.heard[placed.clipID] = ml->second.category;
            }
            verdicts[placed.clipID] = EvidenceScorer::verdict(input);
            // Both calls read the same input, so the model's answer must be filled in before them.
            if (auto claim = EvidenceScorer::ownClaim(input)) own.clips[placed.clipID] = *claim;
        }
    }
    return own;
}

// Says how many clips are weighed on their names alone because no audio reached the model for them.
void reportWithoutAudio(const std::vector<Track>& audioTracks,
                        const std::vector<AudioClassificationRequest>& requests, const VerdictMap& pinned) {
    std::int64_t clips = 0;
    for (const auto& track : audioTracks)
        for (const auto& placed : track.clips)
            if (!pinned.contains(placed.clipID)) ++clips;
    // Both sides count placements, so they can be subtracted: 10 unpinned placements and 7
    // requests leave 3. A placement whose clip is not in the table counts among the 3.
    const auto withoutAudio = clips - static_cast<std::int64_t>(requests.size());
    if (withoutAudio <= 0) return;
    Log::general().info("[Classify] " + std::to_string(withoutAudio) + "/" + std::to_string(clips) +
                        " clips have no audio to listen to: weighed on names and metadata alone");
}

} // namespace

ClassificationPipeline::ClassificationPipeline(std::shared_ptr<AudioClassifying> audioClassifier_,
                                               std::shared_ptr<NameRecognizing> nameRecognizer_)
    : audioClassifier(std::move(audioClassifier_)), nameRecognizer(std::move(nameRecognizer_)) {}

bool ClassificationPipeline::isSyncReference(std::string_view clipName) {
    // An underscore is a word character to \b, so "slate_01" would not match \bslate\b until it
    // reads "slate 01". A run becomes one space: "Bars_&_Tone" turns into "bars tone".
    static const RegularExpression separators(R"([_\-.&+]+)");
    static const RegularExpression pattern(
        R"((2\s?pop)|\bslate\b|\bcountdown\b|\bbars?\b\s*(and\s+)?tone|\b1k(hz)?\s+tone)");
    // The pattern is written in lower case, so the name is lowered first. "2-Pop" is tested as "2
    // pop" and matches, while "translate" does not, as "slate" must be a whole word.
    return pattern.contains(separators.replacingAll(UnicodeText::lowerCased(clipName), " "));
}

std::vector<std::string> ClassificationPipeline::names(const std::vector<Track>& of, const ClipTable& clips) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    auto add = [&](const std::string& name) {
        // The set decides what is new and the vector keeps first-met order, each track's name
        // ahead of those of its clips.
        if (seen.insert(name).second) out.push_back(name);
    };
    for (const auto& track : of) {
        if (track.mediaType != MediaType::audio) continue;
        add(track.name);
        for (const auto& placed : track.clips) {
            auto clip = clips.find(placed.clipID);
            // A placement whose clip is not in the table contributes an empty name, which is added
            // at most once.
            add(clip == clips.end() ? std::string() : clip->second.name);
        }
    }
    return out;
}

asio::awaitable<ClassificationResult>
ClassificationPipeline::classify(Project project, ImportSettings settings, Progress progress) {
    // The callback may be empty, so each call goes through this check.
    auto report = [&progress](const ClassificationProgress& p) {
        if (progress) progress(p);
    };
    report(ClassificationProgress::pairingTracks());
    // Pairs are detected on the tracks that channel pairing returns, and the detection is taken
    // before those tracks are moved into the last step.
    auto paired = StereoPairing::pairingByChannel(project.tracks, project.clips);
    auto detection = StereoPairing::detectPairs(paired, project.clips);
    const auto pairedTracks = StereoPairing::applying(detection, std::move(paired));
    // Copied after pairing, so these tracks carry the pair IDs the weighing reads. The full list,
    // with tracks of other media, is kept for reshaping.
    const auto audioTracks = audioTracksOf(pairedTracks);

    report(ClassificationProgress::recognizingNames());
    auto recognizing = nameRecognizer->recognize(names(audioTracks, project.clips));
    const Recognitions recognitions = co_await std::move(recognizing);

    VerdictMap verdicts;
    pinSyncReferences(audioTracks, project.clips, verdicts);
    auto requests = audioRequests(audioTracks, project.clips, verdicts);
    reportWithoutAudio(audioTracks, requests, verdicts);

    const auto total = static_cast<std::int64_t>(requests.size());
    report(ClassificationProgress::classifyingClips(0, total));
    // Captures the callback by value, unlike `report`, because the classifier may keep it and call
    // it from another thread, beyond the life of this coroutine's locals.
    AudioClassifying::Progress batchProgress = [progress](std::int64_t done, std::int64_t of) {
        if (progress) progress(ClassificationProgress::classifyingClips(done, of));
    };
    // The requests are not moved away: they are needed afterwards to find which ones went
    // unanswered.
    auto listening = audioClassifier->classify(requests, std::move(batchProgress));
    const AudioClassifying::Results modelResults = co_await std::move(listening);
    const std::int64_t missing = reportMissing(requests, modelResults, project.clips);

    report(ClassificationProgress::weighingEvidence());
    const ProductTrackNames ours(settings.categorySettings);
    // Needs both the recognitions and the model's results, and completes the verdict map that
    // reshaping works from.
    const auto own = weighEvidence(audioTracks, project, recognitions, ours, modelResults, verdicts);

    report(ClassificationProgress::reorganizing());
    auto cleaned = reshaped(project, pairedTracks, verdicts, settings, own);

    Log::general().info(
        "Classified " + Log::quoted(project.name) + ": " + std::to_string(project.tracks.size()) + " → " +
        std::to_string(cleaned.tracks.size()) + " tracks, " + std::to_string(cleaned.clips.size()) +
        " clips, " + std::to_string(missing) + " without the model");
    report(ClassificationProgress::finished(static_cast<std::int64_t>(cleaned.clips.size())));

    ClassificationResult result;
    // Clips that reshaping left out lose their verdicts, so each verdict in the result belongs to
    // a clip of the resulting project. The verdicts are moved out, so the map is not used after
    // this.
    for (auto& [id, verdict] : verdicts)
        if (cleaned.clips.contains(id)) result.verdicts.emplace(id, std::move(verdict));
    // The project is moved only now, since reshaping and the log line above still read it. Its
    // other fields pass through unchanged, and tracks and clips are then replaced by the reshaped
    // ones.
    result.project = std::move(project);
    result.project.tracks = std::move(cleaned.tracks);
    result.project.clips = std::move(cleaned.clips);
    result.clipsWithoutModelResult = missing;
    co_return result;
}

} // namespace kadro
