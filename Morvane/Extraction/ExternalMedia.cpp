/*
 * Turns the locators stored in an AAF's source mobs into audio files in the output folder. The
 * work runs in stages: findSources pairs mob IDs with files, nameOutputs gives each file its
 * output path, bringOne writes one file per job, and bringIn finally maps the mob IDs to what was
 * written. A file's index in Sources::files ties the stages together, so that list must keep its
 * order once findSources has filled it. LinkedMediaFile::open decides at each stage whether a path
 * counts as media. An ordinary failure costs just the file concerned, while a cancellation leaves
 * bringOne as an exception and ends the run.
 */
#include "Morvane/Extraction/ExternalMedia.h"

#include <map>

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Coding/HexText.h"
#include "KadroShared/Core/Utils/AtomicFile.h"
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/SourceMediaSearch.h"
#include "Morvane/Extraction/AAFEssenceExtractor.h"
#include "Morvane/Extraction/ExtractionCancelled.h"
#include "Morvane/Extraction/LinkedMediaFile.h"
#include "Morvane/Extraction/MobIDTail.h"
#include "Morvane/Extraction/OutputFile.h"
#include "Morvane/Extraction/PCMFileCutter.h"
#include "Morvane/Extraction/ParallelJobs.h"
#include "Morvane/Extraction/ParallelResults.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include "Morvane/Session/AAFSessionEngine.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>

namespace fs = std::filesystem;

namespace morvane {
namespace {

// In findFileRecursive the count includes the starting folder, so 5 reaches files up to four
// folders below the AAF's own.
constexpr int searchDepth = 5;

// Returns the path the opened media reports, not the one passed in. findSources compares these
// paths as text to notice that two locators lead to the same file.
std::optional<fs::path> acceptable(const fs::path& path) {
    const auto media = LinkedMediaFile::open(path);
    if (!media) return std::nullopt;
    return media->path();
}

std::string lowerASCII(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which bytes above 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The locator text of a locator object: UTF-16LE without one trailing NUL unit.
std::optional<std::string> locatorText(const AAFObject& locator) {
    const auto bytes = locator.properties().view(pid::networkLocatorURLString);
    if (!bytes) return std::nullopt;
    auto text = AAFObject::decodeName(*bytes);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

// The end of the samples that clips of `clipMobID` use, folded into `end`; empty ranges add nothing.
void foldUsedEnd(std::optional<std::int64_t>& end, const ExternalMedia::TrimRanges& ranges,
                 const std::string& clipMobID) {
    // Only the out points count, because every cut starts at sample 0: ranges 0-480 and 960-1440
    // give an end of 1440. A mob without ranges leaves `end` as it was, and a file whose `end`
    // stays unset is not cut at all.
    const auto found = ranges.find(clipMobID);
    if (found == ranges.end()) return;
    for (const auto& [in, out] : found->second)
        if (out > 0) end = std::max(end.value_or(out), out);
}

// `samples` at `from` Hz as a count at `to` Hz, rounded up so no used sample is cut.
__extension__ typedef __int128 WideInt;

// `from` must be above 0. Adding from - 1 before dividing rounds up: 1000 samples from 48000 to
// 44100 Hz are 918.75, and 44147999 / 48000 gives 919. The product is formed in 128 bits because
// it can exceed 64, and a result too large for the return type is held at its maximum.
std::int64_t rescaledUp(std::int64_t samples, std::int64_t from, std::int64_t to) {
    const WideInt scaled = (WideInt(samples) * to + from - 1) / from;
    return scaled > std::numeric_limits<std::int64_t>::max() ? std::numeric_limits<std::int64_t>::max()
                                                             : std::int64_t(scaled);
}

} // namespace

ExternalMedia::ExternalMedia(fs::path aafURL, fs::path outputDir, FFmpegRunner ffmpeg,
                             std::shared_ptr<ExtractionFailures> failures)
    : aafURL_(std::move(aafURL)), outputDir_(std::move(outputDir)), ffmpeg_(std::move(ffmpeg)),
      failures_(std::move(failures)) {}

asio::awaitable<ExternalMedia::EssenceMap>
ExternalMedia::bringIn(const AAFFile& aaf, const MobReferenceMaps& maps, std::set<std::string> clipMobIDs,
                       std::optional<TrimRanges> trimRanges, std::int64_t sampleRate,
                       kadro::Executor pool) const {
    // The closure refers to this coroutine's own parameters, which stay alive because the result
    // is awaited before the frame ends. A folder that cannot be created throws here, before any
    // job has started.
    auto finding = kadro::runOn(pool, [&] {
        fs::create_directories(outputDir_);
        // Ranges are passed on only with a positive sample rate. This is what lets bringOne and
        // rescaledUp divide by that rate: without it no file gets a usedEnd, and files are brought
        // in whole.
        auto found =
            findSources(aaf, maps, clipMobIDs, sampleRate > 0 && trimRanges ? &*trimRanges : nullptr);
        nameOutputs(found.files);
        return found;
    });
    const auto sources = co_await std::move(finding);
    const auto& files = sources.files;

    // One slot per file, at the file's index. Both passes fill the same slots, since each takes
    // only the files whose isMXF matches it.
    ParallelResults<bool> written(files.size());
    // MXF conversions first, then the copies and cuts; each output is written by one job only.
    for (const bool mxfPass : {true, false}) {
        // The two lists run in parallel: job k of this pass writes to keys[k] and stands for file
        // chosen[k]. With files 0 and 2 being MXF, job 1 of the first pass is file 2.
        std::vector<std::size_t> chosen;
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (files[i].isMXF == mxfPass) {
                chosen.push_back(i);
                keys.push_back(files[i].output.string());
            }
        auto bringing = ParallelJobs::run(keys, [&](std::size_t k) {
            return written.setWhenDone(chosen[k], bringOne(files[chosen[k]], sampleRate, pool));
        });
        co_await std::move(bringing); // each job records its own outcome; only a cancellation ends the run
    }

    // A source whose media opens but whose output could not be written (a full disk) keeps an empty
    // entry: no other mob's file stands in for it.
    auto settling = kadro::runOn(pool, [&] {
        EssenceMap result;
        std::map<std::size_t, bool> unwritable;
        // Records apply in their stored order. A written file replaces whatever its key held
        // before, while the empty path is entered only where the key has no entry yet.
        for (const auto& [key, file] : sources.records) {
            if (written.get(file).value_or(false)) {
                result[key] = files[file].output;
                continue;
            }
            // Remembers the answer per file, so a source shared by many records is opened once
            // here. The test separates media that could not be written from media that no longer
            // opens, which gets no entry.
            const auto [known, added] = unwritable.try_emplace(file, false);
            if (added) known->second = LinkedMediaFile::open(files[file].source).has_value();
            if (known->second) result.try_emplace(key);
        }
        return result;
    });
    co_return co_await std::move(settling);
}

ExternalMedia::Sources ExternalMedia::findSources(const AAFFile& aaf, const MobReferenceMaps& maps,
                                                  const std::set<std::string>& clipMobIDs,
                                                  const TrimRanges* trimRanges) const {
    // One index serves all mobs, so that locators which fail by path need not each walk the folder
    // tree again.
    RecursiveFileIndex index(aafURL_.parent_path(), searchDepth);
    Sources sources;
    std::unordered_map<std::string, std::size_t> fileOfSource;
    for (const auto& mob : aaf.mobsInStorageOrder()) {
        if (mob.classID() != AAFWellKnownIDs::sourceMob) continue;
        const auto descriptor = mob.strongRefChild(pid::sourceMobEssenceDescription);
        if (!descriptor) continue;
        const auto id = mob.properties().view(pid::mobMobID);
        if (!id) continue;
        const auto sourceID = AAFClipParser::mobIDString(*id);

        // The first locator leading to a file no other mob took; else a file shared with one.
        std::optional<std::size_t> own;
        std::optional<std::size_t> shared;
        for (const auto& locator : descriptor->refChildren(pid::essenceDescriptorLocators)) {
            const auto text = locatorText(locator);
            const auto resolved = text ? resolveLocatorURL(*text, aafURL_, &index) : std::nullopt;
            if (!resolved) continue;
            // The index offered is the one the new file will have, so the push below must follow
            // at once whenever the path was new.
            const auto [found, added] = fileOfSource.try_emplace(resolved->string(), sources.files.size());
            if (!added) {
                // Keeps the first shared file but goes on looking. With a.wav already taken, a mob
                // listing a.wav and then b.wav gets b.wav; a mob listing only a.wav shares it.
                shared = shared.value_or(found->second);
                continue;
            }
            sources.files.push_back({*resolved, std::nullopt, false, {}});
            own = found->second;
            break;
        }
        const auto file = own ? own : shared;
        if (!file) continue;

        const auto clipID = matchClipMobID(sourceID, clipMobIDs);
        const auto members = maps.mobsByFileMob.find(sourceID);
        // The order decides which record applies last in bringIn: the mob's own ID, the mobs
        // grouped under it, then the nearby clip ID. An ID listed twice is harmless, as it repeats
        // the same file and the same maximum.
        std::vector<std::string> keys{sourceID};
        if (members != maps.mobsByFileMob.end()) keys.insert(keys.end(), members->second.begin(), members->second.end());
        if (clipID && *clipID != sourceID) keys.push_back(*clipID);
        for (const auto& key : keys) {
            sources.records.emplace_back(key, *file);
            // Every clip that can reach this file keeps what it uses.
            if (trimRanges) foldUsedEnd(sources.files[*file].usedEnd, *trimRanges, key);
        }
    }
    return sources;
}

void ExternalMedia::nameOutputs(std::vector<ExternalFile>& files) const {
    // One name per file: names that sanitize alike get a number.
    std::set<std::string> taken;
    for (auto& file : files) {
        const auto media = LinkedMediaFile::open(file.source);
        // Must be set before bringIn splits the files into passes. A source that no longer opens
        // counts as not MXF and is turned down later by bringOne.
        file.isMXF = media && media->kind() == LinkedMediaFile::Kind::mxf;
        const bool unnamedWAV = media && media->kind() == LinkedMediaFile::Kind::wave && !file.source.has_extension();
        // The name has to announce what will be written: a trimmed take.aif becomes a .wav, while
        // an untrimmed one keeps .aif.
        const auto name = outputName(file.source, file.isMXF || file.usedEnd.has_value() || unnamedWAV);
        // Splits off the extension so that the number goes before it: a second ext_Kick.wav
        // becomes ext_Kick_2.wav, and a third ext_Kick_3.wav. The first four characters are the
        // "ext_" prefix, so a dot is not looked for there.
        const auto dot = name.rfind('.');
        const auto stem = dot == std::string::npos || dot < 4 ? name : name.substr(0, dot);
        const auto extension = name.substr(stem.size());
        // The loop goes on until a name is new to this run, so a number that collides with a
        // file's real name is passed over too. Files already in the folder are not consulted.
        std::string unique = name;
        for (int n = 2; !taken.insert(unique).second; ++n)
            unique = OutputFile::fittedName(stem, "_" + std::to_string(n) + extension);
        file.output = outputDir_ / unique;
    }
}

asio::awaitable<bool> ExternalMedia::bringOne(const ExternalFile& file, std::int64_t sampleRate,
                                              kadro::Executor pool) const {
    std::exception_ptr failure;
    try {
        // Opened again: what is read is checked now, not when it was found.
        const auto media = LinkedMediaFile::open(file.source);
        if (!media) co_return false;
        // Filled by name by ffmpeg or the copy, or through it by the cutter; removed on any failure,
        // the cancellation included.
        kadro::AtomicFile output(file.output);
        const fs::path temporary = output.temporaryPath();
        if (file.isMXF) {
            std::optional<double> duration;
            // ffmpeg takes the end as seconds here: 96000 used samples at 48000 Hz make 2.0.
            // Without a usedEnd the duration stays unset.
            if (file.usedEnd) duration = double(*file.usedEnd) / double(sampleRate);
            auto converting = ffmpeg_.convertMXFToWAV(media->path(), temporary, std::nullopt, duration);
            co_await std::move(converting);
        } else if (file.usedEnd) {
            // Integer PCM is cut here by copying bytes; only what needs decoding goes through ffmpeg.
            const auto pcm = PCMFileCutter::probe(media->path());
            // The end must be counted at the file's own rate, since usedEnd is in session samples.
            // If the file's rate is unknown the session rate stands in, and rescaledUp then
            // returns the count unchanged.
            const auto rate = pcm ? std::int64_t(pcm->sampleRate) : media->sampleRate().value_or(sampleRate);
            const auto end = rescaledUp(*file.usedEnd, sampleRate, rate);
            if (pcm) {
                auto cutting = kadro::runOn(pool, [&](kadro::CancelToken token) {
                    PCMFileCutter::cut(media->path(), *pcm, output, 0, end, token);
                });
                co_await std::move(cutting);
            } else {
                auto trimming = ffmpeg_.trimAudio(media->path(), temporary, 0, end);
                co_await std::move(trimming);
            }
        } else {
            auto copying =
                kadro::runOn(pool, [&](kadro::CancelToken token) { media->copyTo(temporary, token); });
            co_await std::move(copying);
        }
        // An empty output is no audio, however its writer ended.
        if (OutputFile::isEmpty(temporary)) {
            if (failures_) failures_->noteEmpty(file.output);
            co_return false;
        }
        OutputFile::commit(output);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    // A cancellation is passed on without being noted as a failure of this file; anything else is
    // noted and becomes false, so the other jobs carry on.
    if (isCancellation(failure)) std::rethrow_exception(failure);
    if (failures_) failures_->note(file.output, failure);
    co_return false;
}

std::optional<fs::path> ExternalMedia::resolveLocatorURL(const std::string& locator, const fs::path& aafURL,
                                                         RecursiveFileIndex* index) {
    std::string_view rest = locator;
    if (rest.starts_with("file://")) rest.remove_prefix(7);
    if (rest.starts_with("localhost/")) rest.remove_prefix(9);
    const auto text = percentDecode(rest);
    // A NUL would end the path early at the system call and name another file.
    if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
    const auto folder = aafURL.parent_path();
    const auto anchored = [&](const fs::path& p) { return p.is_absolute() ? p : folder / p; };

    fs::path path = text;
    if (!acceptable(anchored(path))) {
        // Without its first folder: another volume's name for the same tree.
        std::vector<fs::path> parts(path.begin(), path.end());
        // Needs the root, a first folder and something after it. /Volumes/Disk/a.wav has the parts
        // "/", "Volumes", "Disk" and "a.wav", and is tried as /Disk/a.wav. The shorter path
        // replaces the original only if media opens there.
        if (parts.size() >= 3 && parts[0] == "/") {
            fs::path stripped = "/";
            for (std::size_t k = 2; k < parts.size(); ++k) stripped /= parts[k];
            if (acceptable(stripped)) path = stripped;
        }
    }
    // Reduces a Windows path to its file name: C:\Media\a.wav becomes a.wav, which is then looked
    // for beside the AAF.
    if (const auto backslash = path.native().rfind('\\'); backslash != std::string::npos)
        path = path.native().substr(backslash + 1);
    if (auto found = acceptable(anchored(path))) return found;

    const auto name = path.filename().string();
    // These names denote no file, and searching folders for them would be pointless.
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    // A nearby match that does not open as media does not end the search; the deeper lookup still
    // follows.
    if (const auto near = SourceMediaSearch::findNear(name, folder))
        if (auto found = acceptable(*near)) return found;
    const auto deeper = index ? index->firstFile(name) : findFileRecursive(name, folder, searchDepth);
    return deeper ? acceptable(*deeper) : std::nullopt;
}

std::string ExternalMedia::percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present: "%41" gives 4 * 16 + 1 = 65, an "A", while a trailing "%4"
        // is kept. Decoded characters are not read again, so "%2541" yields "%41".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = kadro::hexDigitValue(text[i + 1]);
            const int low = kadro::hexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::optional<fs::path> ExternalMedia::findFileRecursive(const std::string& name, const fs::path& under,
                                                         int maxDepth) {
    if (maxDepth < 1) return std::nullopt;
    std::error_code error;
    // The error code keeps an unreadable folder from throwing. It yields nothing, and the caller
    // goes on to the next entry.
    fs::directory_iterator entries(under, error);
    if (error) return std::nullopt;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error) return std::nullopt;
        const auto& entry = *entries;
        std::error_code kindError;
        // Links to folders are not followed, so a loop of links ends the walk.
        if (entry.is_directory(kindError) && !entry.is_symlink(kindError)) {
            // Goes down into a folder as soon as it is met, so a deeper match can win over a file
            // listed later beside that folder. Directory order is unspecified.
            if (auto found = findFileRecursive(name, entry.path(), maxDepth - 1)) return found;
            continue;
        }
        if (entry.path().filename() == name) return entry.path();
    }
    return std::nullopt;
}

std::optional<std::string> ExternalMedia::matchClipMobID(const std::string& sourceMobID,
                                                         const std::set<std::string>& clipMobIDs) {
    if (clipMobIDs.contains(sourceMobID)) return sourceMobID;
    const auto tail = MobIDTail::read(sourceMobID);
    if (!tail) return std::nullopt;
    for (const std::int32_t delta : {-1, -2, 1, 2}) {
        // The unsigned conversion turns -1 into 4294967295, and adding that steps the 32-bit group
        // down by one through wraparound. If both neighbours are in the set, the lower one wins
        // because -1 is tried first.
        auto candidate = MobIDTail::replaced(sourceMobID, *tail + std::uint32_t(delta));
        if (clipMobIDs.contains(candidate)) return candidate;
    }
    return std::nullopt;
}

std::string ExternalMedia::outputName(const fs::path& source, bool producesWAV) {
    auto extension = lowerASCII(source.extension().string());
    // Drops the leading dot, which is put back below only when an extension remains; a source
    // without one gets a bare name unless WAV is produced.
    if (!extension.empty()) extension.erase(0, 1);
    if (producesWAV) extension = "wav";
    return OutputFile::fittedName("ext_" + AAFEssenceExtractor::sanitize(source.stem().string()),
                                  extension.empty() ? "" : "." + extension);
}

} // namespace morvane
