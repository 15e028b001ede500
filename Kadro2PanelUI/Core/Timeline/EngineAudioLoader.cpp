#include "Kadro2PanelUI/Core/Timeline/EngineAudioLoader.h"

#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlanner.h"

#include "KadroShared/Core/Utils/Log.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace kadro {

namespace editor = norvi::editor;

namespace {

// The whole text as a C-locale decimal number; none for a leading blank or NUL, or text left over.
std::optional<double> wholeNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, c);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

} // namespace

EngineAudioLoader::EngineAudioLoader() : decoder_(65536, true, nullptr) {}

std::optional<double> EngineAudioLoader::silenceSeconds(const std::filesystem::path& of) {
    // The last three parts: the scheme with its colon, the host and the clip id.
    std::vector<std::string> parts;
    for (const auto& part : of)
        parts.push_back(part.string());
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    if (parts.size() < 3 || parts[parts.size() - 3] != std::string(EngineTimelinePlanner::silenceScheme) + ":")
        return std::nullopt;
    const std::string& host = parts[parts.size() - 2];
    const std::filesystem::path written =
        std::string(EngineTimelinePlanner::silenceScheme) + "://" + host + "/" + parts.back();
    if (of != written && of != editor::MultiTrackEngine::standardizedPath(written)) return std::nullopt;
    return wholeNumber(host);
}

editor::TrackModel EngineAudioLoader::flatModel(double seconds, std::int64_t baseBinSize) {
    if (!std::isfinite(seconds) || seconds > longestSilence) seconds = longestSilence;
    const std::int64_t frameCount = std::max<std::int64_t>(std::int64_t(std::ceil(std::max(seconds, 0.0) * 1000)), 1);
    const std::int64_t bin = std::max<std::int64_t>(baseBinSize, 1);
    const std::int64_t binCount = std::max<std::int64_t>((frameCount + bin - 1) / bin, 1);
    const std::vector<float> zeros(std::size_t(binCount), 0.0f);
    return editor::TrackModel(1000, frameCount, 1, {editor::PeakPyramid(zeros, zeros, {}, bin)});
}

editor::TrackModel EngineAudioLoader::loadTrack(const std::filesystem::path& at, std::int64_t baseBinSize) const {
    {
        std::lock_guard lock(mutex_);
        if (const auto hit = cache_.find(at.string()); hit != cache_.end()) return hit->second;
    }
    editor::TrackModel model;
    if (const auto seconds = silenceSeconds(at)) {
        model = flatModel(*seconds, baseBinSize);
    } else {
        try {
            model = decoder_.loadTrack(at, baseBinSize);
        } catch (const std::exception& error) {
            Log::general().error("[Timeline] Could not decode " + at.filename().string() + ": " + error.what() +
                                 ". Drawing it silent.");
            model = flatModel(longestSilence, baseBinSize);
        }
    }
    std::lock_guard lock(mutex_);
    ++decodes_;
    cache_.insert_or_assign(at.string(), model);
    return model;
}

std::size_t EngineAudioLoader::decodes() const {
    std::lock_guard lock(mutex_);
    return decodes_;
}

void EngineAudioLoader::clearCache() {
    std::unordered_map<std::string, norvi::editor::TrackModel> empty;
    std::lock_guard lock(mutex_);
    cache_.swap(empty);
}

} // namespace kadro
