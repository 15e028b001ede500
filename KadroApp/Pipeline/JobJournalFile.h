#pragma once
// The on-disk journal of one running job: one "<job id>.json" in the product's "Jobs" folder, written
// again after every change and removed when the job ends. A file still there belongs to a job that was
// cut off (the helper killed). Main thread.
#include "KadroShared/Models/Jobs/JobJournal.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace kadro {

class JobJournalFile {
public:
    // The product's journals, under the application-support folder of the moment.
    static std::filesystem::path folder();

    JobJournalFile(JobJournal journal, std::filesystem::path folder);

    const JobJournal& journal() const { return journal_; }
    // Changes the journal and writes it; a failed write is logged once and the job goes on.
    template <class Change> void update(Change change) {
        change(journal_);
        save();
    }
    // Removes the file: the job ended. Never fails.
    void discard() noexcept;
    // The job ended without knowing what it left (Pro Tools gone): the file stays for the next run.
    void keep() { kept_ = true; }
    bool isKept() const { return kept_; }

    // The journals in `folder`, oldest first; unreadable files are logged and left out. Never fails.
    static std::vector<JobJournal> all(const std::filesystem::path& folder);
    static std::optional<JobJournal> find(const std::filesystem::path& folder, const Uuid& jobID);
    // Removes a job's journal; never fails.
    static void forget(const std::filesystem::path& folder, const Uuid& jobID) noexcept;
    static std::filesystem::path pathOf(const std::filesystem::path& folder, const Uuid& jobID);

private:
    void save();

    JobJournal journal_;
    std::filesystem::path path_;
    bool failedOnce_ = false;
    bool kept_ = false;
};

} // namespace kadro
