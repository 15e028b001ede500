/*
 * Carries an extraction from an opened session to files on disk: tracks and embedded essence are
 * read, linked media stands in when nothing was embedded, merged clips are joined, and clips are
 * cut if asked. File work goes to the pool through kadro::runOn, and each job is awaited before
 * the next stage, so the locals its lambda captures by reference stay alive. The Result that run
 * returns is the input of documentText, payload and extractionWarnings. run neither prepares nor
 * clears the output folder; prepareOutputFolder and discardOutput do that for its caller.
 */
#include "Morvane/Extraction/ExtractionRun.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "Morvane/Extraction/AAFEssenceExtractor.h"
#include "Morvane/Extraction/AAFSessionTrimmer.h"
#include "Morvane/Extraction/OutputFile.h"
#include "Morvane/Models/AAFSessionKeys.h"
#include "Morvane/Session/ClipEssence.h"
#include "Morvane/Session/SessionDocument.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace morvane {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using Tracks = std::vector<AAFClipParser::Track>;

// The linked media, looked for only when nothing is embedded. With trimming, each file is cut to
// the ranges its clips use; positions in it stay those of the source.
asio::awaitable<AAFEssenceExtractor::EssenceMap>
externalEssence(const AAFEssenceExtractor& extractor, const AAFFile& aaf, const MobReferenceMaps& refs,
                const Tracks& tracks, bool trim, std::int64_t sampleRate, kadro::Executor pool) {
    std::set<std::string> clipMobIDs;
    AAFEssenceExtractor::TrimRanges trimRanges;
    for (const auto& track : tracks)
        for (const auto& clip : track.clips) {
            // A clip without a mob ID has nothing to be looked up by. A mob used by two clips is
            // asked for once, but both ranges are kept under its ID.
            if (!clip.mobID) continue;
            clipMobIDs.insert(*clip.mobID);
            if (trim) trimRanges[*clip.mobID].emplace_back(clip.sourceIn, clip.sourceOut);
        }
    auto bringing = extractor.extractExternal(aaf, refs, std::move(clipMobIDs), trim, std::move(trimRanges),
                                              sampleRate, std::move(pool));
    co_return co_await std::move(bringing);
}

// What the run reads from the file before any tool runs.
struct Reading {
    SessionFacts facts;
    Tracks tracks;
    MobReferenceMaps refs;
    AAFEssenceExtractor::EssenceMap embedded;
};

// Gives `each` every audio clip with its place among all tracks and among the audio tracks.
template <class Each> void eachAudioClip(const Tracks& tracks, Each each) {
    std::int64_t audioTrack = 0;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        if (tracks[t].isVideo) continue;
        const auto& clips = tracks[t].clips;
        for (std::size_t i = 0; i < clips.size(); ++i)
            each(clips[i], TrackClip{std::int64_t(t), std::int64_t(i)},
                 TrackClip{audioTrack, std::int64_t(i)});
        ++audioTrack;
    }
}

// The audio clips that play an extracted file, as the document records them.
std::vector<AAFSessionTrimmer::Source> trimSources(const Tracks& tracks, const EssenceContext& context) {
    std::vector<AAFSessionTrimmer::Source> sources;
    eachAudioClip(tracks, [&](const AAFClipParser::Clip& clip, TrackClip place, TrackClip audioPlace) {
        auto file = ClipEssence::resolve(clip, place.track, place.clip, context);
        // A clip without a resolved file has nothing to cut and is left out, so the list can be
        // shorter than the number of audio clips.
        if (!file) return;
        // A list holding a single mob ID does not count as merged.
        const bool merged = clip.mergedMobIDs && clip.mergedMobIDs->size() >= 2;
        sources.push_back({audioPlace, std::move(*file),
                           context.sourceOffset(clip, place), clip.duration,
                           merged});
    });
    return sources;
}

// The file read and its essence written: the embedded essence, else the linked media; merged
// clips joined.
asio::awaitable<ExtractionRun::Result> writeEssence(const AAFSessionEngine& engine, const fs::path& outputDir,
                                                    bool trim, const FFmpegRunner& ffmpeg,
                                                    kadro::Executor pool) {
    const AAFEssenceExtractor extractor(engine.aaf().sharedCFB(), engine.fileURL(), outputDir, ffmpeg);
    // The token lets a cancellation reach the embedded extraction while it runs on a pool thread.
    // The lambda refers to the extractor and the engine, which this suspended coroutine and its
    // caller keep alive.
    auto reading = kadro::runOn(pool, [&](kadro::CancelToken token) {
        Reading read;
        read.facts = engine.sessionFacts();
        read.tracks = engine.parseTracks(read.facts, engine.mobMaps());
        read.refs = MobReferenceMaps::build(engine.mobs());
        read.embedded = extractor.extractEmbedded(engine.aaf(), token);
        return read;
    });
    auto read = co_await std::move(reading);

    auto essenceMap = std::move(read.embedded);
    // One embedded entry is enough to skip the linked media altogether; the two sources are never
    // mixed.
    if (essenceMap.empty()) {
        const auto rate =
            read.facts.sampleRate > 0 ? read.facts.sampleRate : 48000; // the rate the tracks were parsed at
        auto bringing = externalEssence(extractor, engine.aaf(), read.refs, read.tracks, trim, rate, pool);
        essenceMap = co_await std::move(bringing);
    }
    // Joining needs the final essence map and the mob references, so it comes before both are
    // moved into the result.
    auto merging = extractor.mergedClipFiles(read.tracks, essenceMap, read.refs);
    auto merged = co_await std::move(merging);
    // The extraction time is left at its default for run to set. The failures are read here, after
    // the last job of the extractor has been awaited.
    co_return ExtractionRun::Result{
        read.facts,
        std::move(read.tracks),
        EssenceContext{
            std::move(essenceMap), outputDir.string(), std::move(read.refs), std::move(merged), {}},
        {},
        extractor.failures().all()};
}

// Each clip cut to its range, where it can be.
asio::awaitable<AAFSessionTrimmer::TrimmedPaths> cutClips(const ExtractionRun::Result& result,
                                                          const fs::path& outputDir,
                                                          const FFmpegRunner& ffmpeg, kadro::Executor pool) {
    auto sourcing = kadro::runOn(pool, [&] { return trimSources(result.tracks, result.essence); });
    auto sources = co_await std::move(sourcing);
    auto trimming =
        AAFSessionTrimmer::trimClips(std::move(sources), result.facts.sampleRate, outputDir, ffmpeg, pool);
    co_return co_await std::move(trimming);
}

// Written beside the essence through a temporary name; a failure leaves no file and is ignored.
void writeSessionFile(const std::string& documentText, const fs::path& outputDir) {
    try {
        const auto text = ExtractionRun::sessionFileText(documentText);
        OutputFile::write(outputDir / std::string(ExtractionRun::sessionFileName),
                          std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception&) {
    }
}

// A path that cannot be examined counts as absent, instead of ending the count of missing files
// with an exception.
bool existsQuietly(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// `inner` lies strictly inside `outer` (both canonical).
bool strictlyWithin(const fs::path& inner, const fs::path& outer) {
    const auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end() && i != inner.end();
}

// Both paths are resolved through symbolic links first, so a link inside the root that leads
// elsewhere is judged by its target. A folder that does not exist cannot be resolved and counts as
// outside.
bool underImportRoot(const fs::path& folder) {
    try {
        std::error_code error;
        const auto root = fs::canonical(kadro::ImportTempFiles::root(), error);
        if (error) return false;
        const auto real = fs::canonical(folder, error);
        return !error && strictlyWithin(real, root);
    } catch (...) {
        return false; // no safe import root: nothing counts as ours
    }
}

// Removes the contents and keeps the folder. If the folder cannot be opened the loop has nothing
// to visit, and an entry that cannot be removed does not stop the removal of the others. Symbolic
// links are removed themselves, not what they point to.
void emptyFolder(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

} // namespace

void ExtractionRun::prepareOutputFolder(const fs::path& folder) {
    std::error_code error;
    // The link itself is examined, not its target, so a symbolic link is never taken for a
    // directory: inside the import root only the link is removed, and elsewhere it is refused.
    const auto status = fs::symlink_status(folder, error);
    if (fs::exists(status)) {
        if (underImportRoot(folder)) {
            // The order of the two tests matters: the import root is checked before anything is
            // deleted, and what lies outside it is accepted only as an empty directory. An error
            // while testing for emptiness counts as not empty.
            if (fs::is_directory(status))
                emptyFolder(folder);
            else
                fs::remove(folder, error); // failures surface when the folder is made
        } else if (!(fs::is_directory(status) && fs::is_empty(folder, error) && !error)) {
            throw fs::filesystem_error(
                "the output folder is not empty and not an import folder; it was left as it is", folder,
                std::make_error_code(std::errc::directory_not_empty));
        }
    }
    // Does nothing for a folder that is already there, and throws when something that could not be
    // removed stands in its place.
    fs::create_directories(folder);
}

void ExtractionRun::discardOutput(const fs::path& folder) {
    emptyFolder(folder);
}

asio::awaitable<ExtractionRun::Result> ExtractionRun::run(const AAFSessionEngine& engine, fs::path outputDir,
                                                          bool trim, FFmpegRunner ffmpeg,
                                                          kadro::Executor pool) {
    auto writing = writeEssence(engine, outputDir, trim, ffmpeg, pool);
    auto result = co_await std::move(writing);
    // Cutting comes after the result is complete because it resolves each clip against the
    // finished essence context. Without trimming, cutFiles stays empty and no session file is
    // written below.
    if (trim) {
        auto cutting = cutClips(result, outputDir, ffmpeg, pool);
        result.essence.cutFiles = co_await std::move(cutting);
    }
    // The time is fixed before the session file is built, so that file and any document made later
    // from this result carry the same one.
    result.extractedAt = SessionDocument::Clock::now();
    if (!result.essence.cutFiles.empty()) {
        auto saving = kadro::runOn(pool, [&] {
            writeSessionFile(
                SessionDocument(engine, result.facts, result.tracks, &result.essence, result.extractedAt).text(),
                outputDir);
        });
        co_await std::move(saving);
    }
    // One flush for the names of every file the run wrote.
    auto flushing = kadro::runOn(pool, [&] { OutputFile::flushFolder(outputDir); });
    co_await std::move(flushing);
    co_return result;
}

// The warnings are counted when this is called, so they reflect the files on disk at that moment.
// The session file saved by run is built without them.
std::string ExtractionRun::documentText(const AAFSessionEngine& engine, const Result& result) {
    const Json members = {
        {AAFSessionKeys::Document::extractionWarnings, extractionWarnings(result.tracks, result.essence)}};
    return SessionDocument(engine, result.facts, result.tracks, &result.essence, result.extractedAt).text(members);
}

AAFSessionPayload ExtractionRun::payload(const AAFSessionEngine& engine, const Result& result) {
    auto payload = SessionDocument(engine, result.facts, result.tracks, &result.essence, result.extractedAt).payload();
    // The document does not supply the write failures; they are copied from the run's result.
    payload.writeFailures = result.failures;
    return payload;
}

// Counts audio clips only. With three clips, one of which points at a deleted file, the totals are
// 3 and 1.
Json ExtractionRun::extractionWarnings(const Tracks& tracks, const EssenceContext& context) {
    std::int64_t total = 0, missing = 0;
    eachAudioClip(tracks, [&](const AAFClipParser::Clip& clip, TrackClip place, TrackClip audioPlace) {
        ++total;
        // A cut file takes precedence even if it has vanished from disk: the clip then counts as
        // missing, with no return to its uncut essence.
        const auto cut = context.cutFiles.find(audioPlace);
        const auto file = cut != context.cutFiles.end()
                              ? std::optional(cut->second)
                              : ClipEssence::resolve(clip, place.track, place.clip, context);
        if (!file || file->empty() || !existsQuietly(*file)) ++missing;
    });
    return {{"total_clips", total}, {"clips_without_essence", missing}};
}

std::string ExtractionRun::sessionFileText(const std::string& plain) {
    std::string text;
    // Leaves room for one slash in sixteen characters before the string must grow: 1600 characters
    // reserve 1700.
    text.reserve(plain.size() + plain.size() / 16);
    // Outside strings JSON text holds no "/", so every one is inside a string and may be escaped.
    for (const char c : plain) {
        // The backslash goes in front of the slash, so a/b becomes a\/b, which a JSON reader
        // decodes back to a/b.
        if (c == '/') text += '\\';
        text += c;
    }
    return text;
}

} // namespace morvane
