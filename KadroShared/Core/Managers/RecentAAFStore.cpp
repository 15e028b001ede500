/*
 * Loads the list of opened files, checks on a worker pool which still exist, and publishes the
 * rest. While the check runs, unpruned_ holds the list and recents_ stays empty; afterwards
 * unpruned_ is empty and recents_ holds it. record works on whichever is in force and saves in
 * both cases, so a file opened during the check is not lost. The check reaches the store through a
 * weak pointer to lifeline_, so its result is dropped when the store is gone.
 */
#include "KadroShared/Core/Managers/RecentAAFStore.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Core/Utils/Log.h"

#include <fmt/format.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cmath>
#include <regex>

namespace kadro {
namespace {

void cut(std::vector<RecentAAF>& list) {
    if (list.size() > RecentAAFStore::limit) list.resize(RecentAAFStore::limit);
}

// The paths that are empty or whose files do not exist, asking once per non-empty path.
std::set<std::string> missingPaths(const std::vector<std::string>& paths, const RecentAAFStore::FileExists& fileExists) {
    std::set<std::string> missing;
    for (const auto& path : paths)
        if (path.empty() || !fileExists(path)) missing.insert(path);
    return missing;
}

// "yyyy-MM-dd'T'HH:mm:ss" with ".SSSSSS" or ".SSS", read as a wall-clock time of `timeZone`.
std::optional<Date> localDate(std::string_view text, const std::string& timeZone) {
    static const std::regex pattern(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{6}|\d{3}))?)");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(text.begin(), text.end(), m, pattern)) return std::nullopt;
    // The pattern admits at most six digits in a group, so stoi can neither fail nor overflow.
    auto number = [&](int group) { return std::stoi(m[group].str()); };
    const int month = number(2), day = number(3), hour = number(4), minute = number(5), second = number(6);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)), status);
    // Makes an impossible date such as 2023-02-30, which passes the range test above, fail in
    // getTime instead of rolling into March.
    calendar.setLenient(false);
    // A new calendar starts at the current time. Without this its milliseconds would remain, since
    // set leaves them untouched.
    calendar.clear();
    // ICU counts months from zero, so January is 0.
    calendar.set(number(1), month - 1, day, hour, minute, second);
    const UDate millis = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    std::int64_t micros = 0;
    // The fraction becomes microseconds: ".123" gives 123 * 1000 = 123000, and ".123456" gives
    // 123456 as it stands.
    if (m[7].matched) micros = m[7].length() == 6 ? number(7) : number(7) * 1000;
    // millis counts from 1970, so the distance to the reference date is taken off, in
    // microseconds, before the fraction is added.
    return Date{static_cast<std::int64_t>(std::llround(millis)) * 1000 - Date::referenceToUnixSeconds * 1'000'000 + micros};
}

} // namespace

RecentAAFStore::RecentAAFStore(const std::filesystem::path& directory, Clock now, FileExists fileExists,
                               Executor pool)
    : fileURL_(directory / fileName), now_(std::move(now)), unpruned_(load(directory)) {
    // The check gets its own copy of the paths, because record may replace unpruned_ on the main
    // thread while the pool is still looking.
    std::vector<std::string> paths;
    for (const auto& entry : *unpruned_)
        paths.push_back(entry.path);
    pruning_ = spawn(MainExecutor::get(), prune(lifeline_, std::move(paths), std::move(fileExists), std::move(pool)),
                     "RecentAAFStore: existence check");
}

Executor RecentAAFStore::defaultPool() { return WorkerPool::shared(); }

// Static, with its parameters taken by value: they live in the coroutine's frame and stay valid
// across the wait even if the store is released.
asio::awaitable<void> RecentAAFStore::prune(std::weak_ptr<RecentAAFStore*> store, std::vector<std::string> paths,
                                            FileExists fileExists, Executor pool) {
    auto check = [paths = std::move(paths), fileExists = std::move(fileExists)] { return missingPaths(paths, fileExists); };
    auto work = runOn(std::move(pool), std::move(check));
    auto missing = co_await std::move(work);
    // Locked after the wait, since the store may have gone in the meantime. Resuming on the main
    // executor, where the store is also released, keeps it alive during the call.
    if (auto alive = store.lock()) (*alive)->finishPruning(missing);
}

void RecentAAFStore::finishPruning(const std::set<std::string>& missing) {
    // Needs unpruned_ to be set, which holds because the constructor starts one check and nothing
    // else resets it. Resetting before publish means observers already find isChecking false.
    std::vector<RecentAAF> list = std::move(*unpruned_);
    unpruned_.reset();
    if (!missing.empty())
        Log::general().info(
            fmt::format("RecentAAFStore: {} recent(s) no longer on disk, not shown", missing.size()));
    // The check may have looked at a path before record noted it, so a path in both sets is kept.
    std::erase_if(list, [&](const RecentAAF& entry) {
        return missing.contains(entry.path) && !recordedWhileChecking_.contains(entry.path);
    });
    recordedWhileChecking_.clear();
    // Cut after the erasure, so that twelve loaded entries with one file gone still give ten.
    cut(list);
    // The shortened list is not saved here. Hidden entries stay in the file until a later record
    // writes the list without them, so a file that is back at the next start is shown again.
    publish(std::move(list));
}

std::vector<RecentAAF> RecentAAFStore::load(const std::filesystem::path& directory) {
    auto text = SettingsFiles::read(directory / fileName);
    // The first version is consulted when there is no text at all. Text that does not decode ends
    // in an empty list below, without this fallback.
    if (!text) {
        auto firstVersion = SettingsFiles::read(directory / firstVersionFileName);
        if (!firstVersion) return {};
        auto list = migrated(*firstVersion, RecentAAF::currentTimeZone());
        Log::general().info(fmt::format("RecentAAFStore: carrying {} recent(s) over from V1's {}", list.size(),
                                        firstVersionFileName));
        return list;
    }
    try {
        return decode<std::vector<RecentAAF>>(parseJsonText(*text));
    } catch (const DecodingError& e) {
        Log::general().info(fmt::format("RecentAAFStore: {} unreadable, no recents ({}: {})", fileName,
                                        e.keyPath(), e.problem()));
        return {};
    }
}

std::vector<RecentAAF> RecentAAFStore::migrated(const std::string& firstVersionText, const std::string& timeZone) {
    // Parsing without exceptions: malformed text gives a discarded value, which is not an array
    // and so leads to an empty list.
    const Json json = Json::parse(firstVersionText, nullptr, false);
    std::vector<RecentAAF> list;
    if (!json.is_array()) return list;
    std::set<std::string> seen;
    for (const Json& element : json) {
        if (!element.is_object()) continue;
        auto path = element.find("filepath"), date = element.find("lastOpenedAt"), count = element.find("trackCount");
        if (path == element.end() || !path->is_string() || date == element.end() || !date->is_string() ||
            count == element.end() || !count->is_number_integer())
            continue;
        auto opened = dartDate(date->get_ref<const std::string&>(), timeZone);
        // The date is tested before the path is marked as seen, so an entry with an unreadable
        // date does not shut out a later, readable one of the same path.
        if (!opened || seen.contains(path->get<std::string>())) continue;
        seen.insert(path->get<std::string>());
        list.push_back(RecentAAF{path->get<std::string>(), *opened, count->get<std::int64_t>()});
    }
    return list;
}

std::optional<Date> RecentAAFStore::dartDate(std::string_view text, const std::string& timeZone) {
    if (text.ends_with('Z')) return Date::fromIso8601(text);
    return localDate(text, timeZone);
}

// An error while looking, such as a folder that may not be searched, counts as not there and does
// not throw.
bool RecentAAFStore::defaultFileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void RecentAAFStore::record(const std::filesystem::path& file, std::int64_t trackCount) {
    // Entries are compared by this text, so "/a/../b.aaf" and "/b.aaf" share one entry. Links are
    // not resolved.
    std::string path = file.lexically_normal().string();
    if (path.empty()) return;
    // Whole seconds, as the file keeps them.
    Date opened = now_();
    // The fraction is cut, not rounded: 12,700,000 becomes 12,000,000.
    opened.microsSinceReference -= opened.microsSinceReference % 1'000'000;
    std::vector<RecentAAF> list{RecentAAF{path, opened, trackCount}};
    for (const auto& entry : unpruned_ ? *unpruned_ : recents_)
        if (entry.path != path) list.push_back(entry);
    cut(list);
    if (unpruned_) {
        // The running check works on the paths copied at construction, so finishPruning has to be
        // told of this one.
        recordedWhileChecking_.insert(path);
        unpruned_ = list;
    } else {
        publish(list);
    }
    save(list);
    Log::general().info(
        fmt::format("RecentAAFStore: {} recorded with {} tracks", file.filename().string(), trackCount));
}

void RecentAAFStore::publish(std::vector<RecentAAF> list) {
    // Comes before the assignment: an observer that reads recents() during the call still sees the
    // old list.
    objectWillChange();
    recents_ = std::move(list);
}

void RecentAAFStore::save(const std::vector<RecentAAF>& list) const {
    MainExecutor::require("RecentAAFStore");
    SettingsWriter::shared().write(fileURL_, encode(list), SettingsWriter::logFailure("RecentAAFStore", fileName));
}

} // namespace kadro
