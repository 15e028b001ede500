#pragma once
// What the processing screen says of a job an earlier helper cut off: where it stopped, what each step
// did, what the session holds of it now, and whether Remove and Keep are offered. Plain view model.
#include "KadroShared/Models/Jobs/JobJournal.h"
#include "KadroShared/Models/Panel/PanelCutJob.h"

#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct CutJobNotice {
    JobJournal journal;
    std::optional<PanelCutJobReply> seen; // the session read against the journal
    std::optional<std::string> problem;   // why that reading or a removal failed
    bool isBusy = false;                  // a reading or removal is under way
    bool holdsJob = false;                // a new import waits for the choice

    std::string title() const;
    std::vector<std::string> lines() const;
    bool canRemove() const;
    bool canKeep() const { return !isBusy; }

    bool operator==(const CutJobNotice&) const = default;
};

} // namespace kadro
