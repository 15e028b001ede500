#pragma once
// What a job that ended before its last step left in the session. Of the tracks it made (those not in
// the session when it started), the ones without clips are deleted again, with the folders and auxiliary
// tracks it made that hold no track that stays, and the ones holding clips stay and are listed: "A1"
// (3 clips), "A2" (1 clip). A stop keeps what is done: the template's tracks the job brought in stay,
// empty or not, and only the job's own empty tracks go; a failure leaves the session as it found it.
// With the job's journal, a track of the start the job renamed is the user's and gets its name back (an
// organising job's keeps the name it was given). The tracks a stop leaves take the naming style, as the
// finished job's do.
#include "KadroShared/Models/Jobs/IssueItem.h"
#include "KadroShared/Models/Jobs/JobJournal.h"

#include <asio/awaitable.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace kadro {

class ImportRunContext;

class JobLeftovers {
public:
    struct Track {
        std::string name;
        std::size_t clips = 0;
        bool operator==(const Track&) const = default;
    };

    std::vector<Track> kept;        // made by the job, holding clips, in session order
    std::vector<std::string> empty; // made by the job without clips and still there (not deletable)

    enum class Ending { stopped, failed };

    // Tidies and reads the session; nothing is touched when the tracks at the job's start are unknown or
    // another session is open now. Fails as the session's calls fail; `journal` may be null.
    static asio::awaitable<JobLeftovers> tidy(ImportRunContext& context, const JobJournal* journal,
                                              Ending ending);

    // "\"A1\" (3 clips), \"A2\" (1 clip)", past five tracks "... and 43 more (4800 clips in all)";
    // empty when nothing is kept. The items list every track.
    std::string keptText() const;
    static constexpr std::size_t keptTextNames = 5;
    // One item per track left: the kept ones, then the empty ones.
    std::vector<IssueItem> items() const;
    // Records what is left as a warning of the outcome, opened by `why` ("Stopped by the user") and closed
    // by `undone` (what the step cut short did not do, when anything); records nothing when the job left
    // nothing and nothing was undone.
    void warn(ImportRunContext& context, const std::string& why, const std::string& undone = {}) const;
};

} // namespace kadro
