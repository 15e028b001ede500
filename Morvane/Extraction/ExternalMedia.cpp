#include "Morvane/Extraction/ExternalMedia.h"

#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Extraction/AAFEssenceExtractor.h"
#include "Morvane/Extraction/LinkedMediaFile.h"
#include "Morvane/Extraction/MobIDTail.h"
#include "Morvane/Extraction/OutputFile.h"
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

constexpr std::uint16_t pidLocators = 0x2F01;
constexpr std::uint16_t pidLocatorURL = 0x4001;
constexpr int searchDepth = 5;

// One linked file to bring in, shared by every mob whose locator leads to it.
struct ExternalFile {
    fs::path source;                    // links resolved
    std::optional<std::int64_t> usedEnd; // last used sample + 1, in session samples, when trimming
    fs::path output;
};

std::optional<fs::path> acceptable(const fs::path& path) {
    const auto media = LinkedMediaFile::open(path);
    if (!media) return std::nullopt;
    return media->path();
}

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string lowerASCII(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The locator text of a locator object: UTF-16LE without one trailing NUL unit.
std::optional<std::string> locatorText(const AAFObject& locator) {
    const auto bytes = locator.properties().view(pidLocatorURL);
    if (!bytes) return std::nullopt;
    auto text = AAFObject::decodeName(*bytes);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

// The end of the samples that clips of `clipMobID` use, folded into `end`.
void foldUsedEnd(std::optional<std::int64_t>& end, const ExternalMedia::TrimRanges& ranges,
                 const std::string& clipMobID) {
    const auto found = ranges.find(clipMobID);
    if (found == ranges.end()) return;
    for (const auto& [in, out] : found->second) end = std::max(end.value_or(out), out);
}

// `samples` at `from` Hz as a count at `to` Hz, rounded up so no used sample is cut.
__extension__ typedef __int128 WideInt;

std::int64_t rescaledUp(std::int64_t samples, std::int64_t from, std::int64_t to) {
    const WideInt scaled = (WideInt(samples) * to + from - 1) / from;
    return scaled > std::numeric_limits<std::int64_t>::max() ? std::numeric_limits<std::int64_t>::max()
                                                             : std::int64_t(scaled);
}

} // namespace

ExternalMedia::ExternalMedia(fs::path aafURL, fs::path outputDir, FFmpegRunner ffmpeg)
    : aafURL_(std::move(aafURL)), outputDir_(std::move(outputDir)), ffmpeg_(std::move(ffmpeg)) {}

ExternalMedia::EssenceMap ExternalMedia::bringIn(const AAFFile& aaf, const MobReferenceMaps& maps,
                                                 const std::set<std::string>& clipMobIDs,
                                                 const TrimRanges* trimRanges, std::int64_t sampleRate) const {
    fs::create_directories(outputDir_);
    RecursiveFileIndex index(aafURL_.parent_path(), searchDepth);
    std::vector<ExternalFile> files;
    std::unordered_map<std::string, std::size_t> fileOfSource;
    std::vector<std::pair<std::string, std::size_t>> records; // in the order they are to be applied
    const bool trimming = trimRanges && !trimRanges->empty() && sampleRate > 0;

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
        for (const auto& locator : descriptor->refChildren(pidLocators)) {
            const auto text = locatorText(locator);
            if (!text) continue;
            const auto resolved = resolveLocatorURL(*text, aafURL_, &index);
            if (!resolved) continue;
            const auto [found, added] = fileOfSource.try_emplace(resolved->string(), files.size());
            if (!added) {
                if (!shared) shared = found->second;
                continue;
            }
            files.push_back({*resolved, std::nullopt, {}});
            own = found->second;
            break;
        }
        const auto file = own ? own : shared;
        if (!file) continue;

        const auto clipID = matchClipMobID(sourceID, clipMobIDs);
        const auto members = maps.mobsByEssenceSource.find(sourceID);
        if (trimming) {
            // Every clip that can reach this file keeps what it uses.
            if (clipID) foldUsedEnd(files[*file].usedEnd, *trimRanges, *clipID);
            if (members != maps.mobsByEssenceSource.end())
                for (const auto& member : members->second) foldUsedEnd(files[*file].usedEnd, *trimRanges, member);
        }
        records.emplace_back(sourceID, *file);
        if (members != maps.mobsByEssenceSource.end())
            for (const auto& member : members->second) records.emplace_back(member, *file);
        if (clipID && *clipID != sourceID) records.emplace_back(*clipID, *file);
    }

    // Output names, one per file: names that sanitize alike get a number.
    std::set<std::string> taken;
    std::vector<bool> isMXF(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto& file = files[i];
        const auto media = LinkedMediaFile::open(file.source);
        isMXF[i] = media && media->kind() == LinkedMediaFile::Kind::mxf;
        if (file.usedEnd && *file.usedEnd <= 0) file.usedEnd.reset();
        const bool unnamedWAV = media && media->kind() == LinkedMediaFile::Kind::wave && !file.source.has_extension();
        const auto name = outputName(file.source, isMXF[i] || file.usedEnd.has_value() || unnamedWAV);
        const auto dot = name.rfind('.');
        const auto stem = dot == std::string::npos || dot < 4 ? name : name.substr(0, dot);
        const auto extension = stem.size() == name.size() ? std::string() : name.substr(stem.size());
        std::string unique = name;
        for (int n = 2; !taken.insert(unique).second; ++n)
            unique = OutputFile::fittedName(stem, "_" + std::to_string(n) + extension);
        file.output = outputDir_ / unique;
    }

    ParallelResults<bool> written(files.size());
    auto bring = [&](std::size_t i) {
        const auto& file = files[i];
        const auto temporary = OutputFile::temporaryFor(file.output);
        try {
            const auto media = LinkedMediaFile::open(file.source);
            if (!media) throw std::runtime_error("linked media no longer acceptable");
            if (isMXF[i]) {
                std::optional<double> duration;
                if (file.usedEnd) duration = double(*file.usedEnd) / double(sampleRate);
                ffmpeg_.convertMXFToWAV(media->path(), temporary, std::nullopt, duration);
            } else if (file.usedEnd) {
                const auto rate = media->sampleRate().value_or(sampleRate);
                ffmpeg_.trimAudio(media->path(), temporary, 0, rescaledUp(*file.usedEnd, sampleRate, rate));
            } else {
                media->copyTo(temporary);
            }
            written.set(i, OutputFile::publish(temporary, file.output));
        } catch (const std::exception&) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            written.set(i, false);
        }
    };
    // MXF conversions first, then the copies and trims; each output is written by one job only.
    for (const bool mxfPass : {true, false}) {
        std::vector<std::size_t> chosen;
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (isMXF[i] == mxfPass) {
                chosen.push_back(i);
                keys.push_back(files[i].output.string());
            }
        try {
            ParallelJobs::run(keys, [&](std::size_t k) { bring(chosen[k]); });
        } catch (const std::exception&) {
            // Each job records its own failure.
        }
    }

    EssenceMap result;
    for (const auto& [key, file] : records)
        if (written.get(file).value_or(false)) result[key] = files[file].output;
    return result;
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
        if (parts.size() >= 3 && parts[0] == "/") {
            fs::path stripped = "/";
            for (std::size_t k = 2; k < parts.size(); ++k) stripped /= parts[k];
            if (acceptable(stripped)) path = stripped;
        }
    }
    if (const auto backslash = path.native().rfind('\\'); backslash != std::string::npos)
        path = path.native().substr(backslash + 1);
    if (auto found = acceptable(anchored(path))) return found;

    const auto name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    if (const auto near = AAFSessionEngine::findSourceMedia(name, folder))
        if (auto found = acceptable(*near)) return found;
    const auto deeper = index ? index->firstFile(name) : findFileRecursive(name, folder, searchDepth);
    return deeper ? acceptable(*deeper) : std::nullopt;
}

std::string ExternalMedia::percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(static_cast<unsigned char>(text[i + 1]));
            const int low = hexValue(static_cast<unsigned char>(text[i + 2]));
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
    fs::directory_iterator entries(under, error);
    if (error) return std::nullopt;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error) return std::nullopt;
        const auto& entry = *entries;
        std::error_code kindError;
        // Links to folders are not followed, so a loop of links ends the walk.
        if (entry.is_directory(kindError) && !entry.is_symlink(kindError)) {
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
        auto candidate = MobIDTail::replaced(sourceMobID, *tail + std::uint32_t(delta));
        if (clipMobIDs.contains(candidate)) return candidate;
    }
    return std::nullopt;
}

std::string ExternalMedia::outputName(const fs::path& source, bool producesWAV) {
    auto extension = lowerASCII(source.extension().string());
    if (!extension.empty()) extension.erase(0, 1);
    if (producesWAV) extension = "wav";
    return OutputFile::fittedName("ext_" + AAFEssenceExtractor::sanitize(source.stem().string()),
                                  extension.empty() ? "" : "." + extension);
}

} // namespace morvane
