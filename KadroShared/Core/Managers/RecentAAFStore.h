#pragma once
// Keeps the recently opened AAF files, newest first and at most ten, in "recentAafs-v2.json" of its
// folder, taking over the first version's "recentAafs.json" while the current file is missing. Entries
// whose files are gone are hidden once a check on the worker pool has looked; until then nothing is
// shown. Single-threaded: the panel creates, uses and releases it on its main thread.
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Managers/RecentAAFsManaging.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace kadro {

// Bound to the main thread: create it with `makeMainBound` so its release always happens there.
class RecentAAFStore final : public RecentAAFsManaging {
public:
    static constexpr const char* fileName = "recentAafs-v2.json";
    static constexpr const char* firstVersionFileName = "recentAafs.json";
    static constexpr std::size_t limit = 10;
    using Clock = std::function<Date()>;
    // Callable from any thread; it may block (slow or network volumes).
    using FileExists = std::function<bool(const std::string& path)>;

    // Loads the list at once, writes nothing, and starts the existence check on `pool`, whose result
    // comes back on the main executor.
    RecentAAFStore(const std::filesystem::path& directory, Clock now = Date::now,
                   FileExists fileExists = defaultFileExists, Executor pool = defaultPool());
    RecentAAFStore(const RecentAAFStore&) = delete;
    RecentAAFStore& operator=(const RecentAAFStore&) = delete;

    const std::vector<RecentAAF>& recents() const override { return recents_; }
    // The new entry goes first; an older entry of the same path goes; the list is cut to ten and saved.
    // While the check runs the list is saved at once and shown when the check ends.
    void record(const std::filesystem::path& file, std::int64_t trackCount) override;
    const std::filesystem::path& fileURL() const { return fileURL_; }
    // True until the existence check has finished.
    bool isChecking() const { return unpruned_.has_value(); }

    // The stored list as it is on disk, or the first version's converted; empty when neither can be
    // read (an unreadable current file is logged).
    static std::vector<RecentAAF> load(const std::filesystem::path& directory);
    // The first version's entries in file order: elements without a path, a readable date or a whole
    // track count are skipped, and so is a path seen before. Dates read in `timeZone` unless they end
    // in "Z".
    static std::vector<RecentAAF> migrated(const std::string& firstVersionText, const std::string& timeZone);
    // A first-version date: ISO 8601 in UTC when it ends in "Z", else local time in `timeZone` with
    // six, three or no fractional digits.
    static std::optional<Date> dartDate(std::string_view text, const std::string& timeZone);
    static bool defaultFileExists(const std::string& path);

private:
    static Executor defaultPool();
    static asio::awaitable<void> prune(std::weak_ptr<RecentAAFStore*> store, std::vector<std::string> paths,
                                       FileExists fileExists, Executor pool);
    void finishPruning(const std::set<std::string>& missing);
    void publish(std::vector<RecentAAF> list);
    void save(const std::vector<RecentAAF>& list) const;

    std::vector<RecentAAF> recents_;
    std::filesystem::path fileURL_;
    Clock now_;
    std::optional<std::vector<RecentAAF>> unpruned_;
    // Recorded while the check ran: just analysed, so shown whatever the check found.
    std::set<std::string> recordedWhileChecking_;
    std::shared_ptr<RecentAAFStore*> lifeline_ = std::make_shared<RecentAAFStore*>(this);
    std::optional<TaskHandle> pruning_;
};

} // namespace kadro
