/*
 * Turns a path into a finished check result, timing the work from one start point and announcing
 * four milestones along the way. The normal path opens a byte source, parses the compound file
 * over it, gathers a snapshot and hands that to AAFCheckBuilder. A parse error, or a compound file
 * that yields no snapshot, goes to degraded instead, which builds a result around a single
 * container entry. Both routes report the same four milestones once and in the same order, so a
 * progress display can rely on reaching the last one whenever a result is returned. Exceptions
 * other than AAFParseError raised while parsing pass through to the caller.
 */
#include "Morvane/Checks/AAFCheckRun.h"

#include "Morvane/CFB/CFBFileByteSource.h"
#include "Morvane/Checks/AAFCheckBuilder.h"
#include "Morvane/Domain/AAFSnapshotBuilder.h"
#include "Morvane/Models/AAFParseError.h"

#include <cstdio>

namespace morvane {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point started) {
    return std::chrono::duration<double>(Clock::now() - started).count();
}

// Progress defaults to an empty function, and calling an empty std::function throws, hence the
// test.
void report(const AAFCheckRun::Progress& progress, AAFCheckMilestone milestone) {
    if (progress) progress(milestone);
}

morvane::CheckEntry containerEntry(std::string value, morvane::CheckStatus status, std::string explanation) {
    return {"container_format",     "Container format", std::move(value), status, true,
            std::move(explanation), std::nullopt};
}

morvane::CheckEntry notAContainer() {
    return containerEntry("Not a valid AAF/OMF file", morvane::CheckStatus::fail,
                          "The file isn't a readable AAF or OMF container. Re-export it from your editor.");
}

// A compound file cut short or damaged inside: the check's verdict, with the reason for users.
morvane::CheckEntry damagedContainer(const morvane::AAFParseError& error) {
    return containerEntry("Not a valid/complete AAF file", morvane::CheckStatus::fail, error.userMessage());
}

// A compound file's header alone takes 512 bytes, so a file of 511 or fewer that reads as
// truncated never held one and is judged as no container rather than a damaged one.
bool isNotAContainer(const morvane::AAFParseError& error, std::int64_t size) {
    return error.kind() == morvane::AAFParseError::Case::notCFB ||
           (error.kind() == morvane::AAFParseError::Case::truncated && size <= 511);
}

} // namespace

morvane::AAFCheckResult AAFCheckRun::check(const std::filesystem::path& file, const Progress& progress,
                                           const CFBFile::CancellationCheck& checkCancelled) {
    const auto started = Clock::now();
    report(progress, AAFCheckMilestone::readingContainer);
    std::shared_ptr<const CFBFileByteSource> source;
    // Opening has its own try block, outside the one below, so its failure reaches the caller as
    // an exception and not as a degraded result.
    try {
        source = std::make_shared<const CFBFileByteSource>(file);
    } catch (const std::exception&) {
        throw morvane::AAFParseError::truncated();
    }
    // Read before parsing because the degraded results need the size too.
    const std::int64_t size = source->count();
    std::optional<AAFSnapshot> snapshot;
    bool extracting = false;
    try {
        auto cfb = std::make_shared<const CFBFile>(source, checkCancelled);
        report(progress, AAFCheckMilestone::extractingSessionInfo);
        // Set after the milestone is reported, so the handler below can fill in that report when
        // parsing failed earlier, without sending it twice.
        extracting = true;
        snapshot = AAFSnapshotBuilder::build(cfb, file.filename().string(), size, file, checkCancelled);
    } catch (const morvane::AAFParseError& error) {
        if (!extracting) report(progress, AAFCheckMilestone::extractingSessionInfo);
        return degraded(isNotAContainer(error, size) ? notAContainer() : damagedContainer(error), file, size,
                        started, progress);
    }
    // An empty snapshot without an exception means a sound compound file that holds no AAF
    // content.
    if (!snapshot) return compoundNonAAFResult(file, size, started, progress);
    // Taken before the builders run, so the reported time covers reading and extraction but not
    // the assembly of the report.
    const double analysedSeconds = secondsSince(started);
    report(progress, AAFCheckMilestone::runningChecks);
    auto summary = AAFCheckBuilder::buildSummary(*snapshot);
    auto fileInfo = AAFCheckBuilder::buildFileInfo(*snapshot);
    auto advisory = AAFCheckBuilder::buildAdvisory(*snapshot);
    report(progress, AAFCheckMilestone::assemblingReport);
    // Reads the summary, so it has to come before the summary is moved into the result.
    auto overall = AAFCheckBuilder::buildOverall(summary, analysedSeconds);
    return {std::move(overall), std::move(summary), std::move(fileInfo), std::move(advisory)};
}

morvane::AAFCheckResult AAFCheckRun::compoundNonAAFResult(const std::filesystem::path& file,
                                                          std::int64_t size, Clock::time_point started,
                                                          const Progress& progress) {
    const std::string explanation =
        "This isn't a modern AAF. OMF 2.0 carries a 2 GB per-file limit; prefer AAF "
        "unless a downstream stage specifically needs OMF.";
    // The limit is 2^31 bytes and counts as exceeded when reached: 2147483647 gives a warning,
    // 2147483648 a failure.
    const bool overLimit = size >= 2147483648LL;
    auto entry =
        containerEntry(overLimit ? "OMF (over 2 GB limit)" : "OMF / legacy compound",
                       overLimit ? morvane::CheckStatus::fail : morvane::CheckStatus::warn, explanation);
    return degraded(std::move(entry), file, size, started, progress);
}

morvane::AAFCheckResult AAFCheckRun::degraded(morvane::CheckEntry container,
                                              const std::filesystem::path& file, std::int64_t size,
                                              Clock::time_point started, const Progress& progress) {
    report(progress, AAFCheckMilestone::runningChecks);
    std::vector<morvane::CheckEntry> fileInfo{{"file_name", "File name", file.filename().string(),
                                               morvane::CheckStatus::info, false, std::nullopt, std::nullopt},
                                              {"file_size", "File size", byteCountText(size),
                                               morvane::CheckStatus::info, false, std::nullopt,
                                               std::nullopt}};
    report(progress, AAFCheckMilestone::assemblingReport);
    // The container entry is moved away in the return statement, so its status and value are read
    // before that.
    const bool failed = container.status == morvane::CheckStatus::fail;
    // The trailing numbers count the one container entry: a warning gives 1, 0, 1, 0 and a failure
    // 1, 0, 0, 1.
    morvane::OverallResult overall{failed ? morvane::OverallStatus::fail : morvane::OverallStatus::warning,
                                   "Issues detected",
                                   container.value,
                                   secondsSince(started),
                                   1,
                                   0,
                                   container.status == morvane::CheckStatus::warn ? 1 : 0,
                                   failed ? 1 : 0};
    return {std::move(overall), {std::move(container)}, std::move(fileInfo), {}};
}

std::string AAFCheckRun::byteCountText(std::int64_t size) {
    if (size < 1000) return std::to_string(size) + (size == 1 ? " byte" : " bytes");
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(size) / 1000;
    std::size_t unit = 0;
    // From 999.95 on, one decimal would print as "1000.0", so the next unit takes over: 999949
    // bytes give "999.9 KB" and 999950 give "1.0 MB".
    while (value >= 999.95 && unit + 1 < std::size(units)) {
        value /= 1000;
        ++unit;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

} // namespace morvane
