#pragma once
// Keeps the recently opened AAF files, newest first and at most ten, in "recentAafs-v2.json" of its
// folder. Single-threaded: the panel creates, uses and releases it on its main thread; entries whose
// files are gone are hidden when the store is created.
#include "KadroShared/Core/Managers/RecentAAFsManaging.h"

#include <functional>
#include <optional>
#include <string>

namespace kadro {

// Bound to the main thread: create it with `makeMainBound` so its release always happens there.
class RecentAAFStore final : public RecentAAFsManaging {
public:
    static constexpr const char* fileName = "recentAafs-v2.json";
    static constexpr std::size_t limit = 10;
    using Clock = std::function<Date()>;
    using FileExists = std::function<bool(const std::string& path)>;

    RecentAAFStore(const std::filesystem::path& directory, Clock now = Date::now,
                   FileExists fileExists = defaultFileExists);

    const std::vector<RecentAAF>& recents() const override { return recents_; }
    // The new entry goes first; an older entry of the same path goes; the list is cut to ten and saved.
    void record(const std::filesystem::path& file, std::int64_t trackCount) override;
    const std::filesystem::path& fileURL() const { return fileURL_; }

    // The stored list as it is on disk; empty when missing or unreadable (logged).
    static std::vector<RecentAAF> load(const std::filesystem::path& directory);
    static bool defaultFileExists(const std::string& path);

private:
    void save(const std::vector<RecentAAF>& list) const;

    std::vector<RecentAAF> recents_;
    std::filesystem::path fileURL_;
    Clock now_;
};

} // namespace kadro
