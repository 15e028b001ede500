#include "KadroShared/Core/Managers/RecentAAFStore.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Core/Utils/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace kadro {
namespace {

void cut(std::vector<RecentAAF>& list) {
    if (list.size() > RecentAAFStore::limit) list.resize(RecentAAFStore::limit);
}

} // namespace

RecentAAFStore::RecentAAFStore(const std::filesystem::path& directory, Clock now, FileExists fileExists)
    : fileURL_(directory / fileName), now_(std::move(now)) {
    auto loaded = load(directory);
    std::set<std::string> missing;
    for (const auto& entry : loaded)
        if (entry.path.empty() || !fileExists(entry.path)) missing.insert(entry.path);
    if (!missing.empty())
        Log::general().info(
            fmt::format("RecentAAFStore: {} recent(s) no longer on disk, not shown", missing.size()));
    std::erase_if(loaded, [&](const RecentAAF& entry) { return missing.contains(entry.path); });
    cut(loaded);
    recents_ = std::move(loaded);
}

std::vector<RecentAAF> RecentAAFStore::load(const std::filesystem::path& directory) {
    auto text = SettingsFiles::read(directory / fileName);
    if (!text) return {};
    try {
        return decode<std::vector<RecentAAF>>(parseJsonText(*text));
    } catch (const DecodingError& e) {
        Log::general().info(fmt::format("RecentAAFStore: {} unreadable, no recents ({}: {})", fileName,
                                        e.keyPath(), e.problem()));
        return {};
    }
}

bool RecentAAFStore::defaultFileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void RecentAAFStore::record(const std::filesystem::path& file, std::int64_t trackCount) {
    std::string path = file.lexically_normal().string();
    if (path.empty()) return;
    // Whole seconds, as the file keeps them.
    Date opened = now_();
    opened.microsSinceReference -= opened.microsSinceReference % 1'000'000;
    std::vector<RecentAAF> list{RecentAAF{path, opened, trackCount}};
    for (const auto& entry : recents_)
        if (entry.path != path) list.push_back(entry);
    cut(list);
    objectWillChange();
    recents_ = list;
    save(list);
    Log::general().info(
        fmt::format("RecentAAFStore: {} recorded with {} tracks", file.filename().string(), trackCount));
}

void RecentAAFStore::save(const std::vector<RecentAAF>& list) const {
    MainExecutor::require("RecentAAFStore");
    SettingsWriter::shared().write(fileURL_, encode(list), SettingsWriter::logFailure("RecentAAFStore", fileName));
}

} // namespace kadro
