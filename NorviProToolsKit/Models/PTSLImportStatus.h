#pragma once
#include <cstdint>
#include <string>

namespace norvi::protools {

// One status report of a streamed scripting task: the task-status number as the host sent it (also a
// number outside the known ones) and the progress in percent.
struct PTSLImportStatus {
    std::int32_t status = 0;
    std::int64_t progress = 0;

    bool operator==(const PTSLImportStatus&) const = default;

    // Completed, failed, completed with a bad response, failed with a bad error response: the reports
    // that end the task.
    bool isTerminal() const;
    // The status's name, or "UNRECOGNIZED(<number>)": "inProgress", "UNRECOGNIZED(9)".
    std::string statusName() const;
    // The name, a blank, the progress and "%": "inProgress 40%".
    std::string description() const;
};

} // namespace norvi::protools
