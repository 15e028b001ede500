/*
 * Keeps a job's journal in memory and mirrors it to a JSON file named by the job's id, so that a
 * later run can read what an interrupted job had noted. Construction writes the file at once, and
 * later changes go through the header's update(), which writes it whole again. The static
 * functions work on a folder instead and need no instance. A failed write or removal is not thrown
 * to the caller.
 */
#include "KadroApp/Pipeline/JobJournalFile.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Config/AppSupportLocation.h"
#include "KadroShared/Core/Utils/AtomicFile.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kadro {

namespace fs = std::filesystem;

fs::path JobJournalFile::folder() {
    return AppSupportLocation::directory() / "Jobs";
}

fs::path JobJournalFile::pathOf(const fs::path& folder, const Uuid& jobID) {
    return folder / (jobID.text() + ".json");
}

JobJournalFile::JobJournalFile(JobJournal journal, fs::path folder)
    : journal_(std::move(journal)), path_(pathOf(folder, journal_.jobID)) {
    save();
}

void JobJournalFile::save() {
    try {
        fs::create_directories(path_.parent_path());
        // The content is flushed; the name reaches the disk with the folder's next flush.
        AtomicFile file(path_, 0600);
        file.append(jsonText(encode(journal_), -1));
        file.commit(AtomicFile::Flush::content);
    } catch (const std::exception& e) {
        // The flag stays set even after a later save succeeds, so one instance logs at most one
        // failure.
        if (std::exchange(failedOnce_, true)) return;
        Log::general().error("[Import] Could not write the job's journal " + Log::quoted(path_.string()) +
                             ": " + e.what());
    }
}

void JobJournalFile::discard() noexcept {
    std::error_code ignored;
    fs::remove(path_, ignored);
}

std::optional<JobJournal> JobJournalFile::find(const fs::path& folder, const Uuid& jobID) {
    // Goes by the id inside the files and parses the whole folder, whereas forget() goes by the
    // file name alone.
    for (auto& journal : all(folder))
        if (journal.jobID == jobID) return std::move(journal);
    return std::nullopt;
}

std::vector<JobJournal> JobJournalFile::all(const fs::path& folder) {
    std::vector<JobJournal> out;
    std::error_code error;
    // A missing folder sets the error and gives an empty list; an error further on ends the loop
    // and keeps what was read.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto& path = it->path();
        if (path.extension() != ".json" || path.filename().string().starts_with(".")) continue;
        try {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            out.push_back(decode<JobJournal>(parseJsonText(text.str())));
        } catch (const std::exception& e) {
            Log::general().error("[Import] Unreadable job journal " + Log::quoted(path.string()) + ": " +
                                 e.what());
        }
    }
    // A directory is listed in no set order, so the order by start time is made here.
    std::sort(out.begin(), out.end(),
              [](const JobJournal& a, const JobJournal& b) { return a.started < b.started; });
    return out;
}

void JobJournalFile::forget(const fs::path& folder, const Uuid& jobID) noexcept {
    std::error_code ignored;
    fs::remove(pathOf(folder, jobID), ignored);
}

} // namespace kadro
