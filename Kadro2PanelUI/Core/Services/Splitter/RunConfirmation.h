#pragma once
// What the confirmation before a run shows, and its sentence on where the tracks go.
#include "KadroShared/Models/Splitter/SplitOutput.h"

#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct RunConfirmation {
    std::string title;
    std::string primary; // the confirming button's label
    std::string message; // lines separated by "\n"
    // Off when the job would refuse the run at once: the confirming button is disabled.
    bool canConfirm = true;

    bool operator==(const RunConfirmation&) const = default;

    // One sentence naming the sessions the outputs go to; `openSession` is the open session's name.
    static std::string destination(const std::vector<SplitOutput>& outputs,
                                   const std::optional<std::string>& openSession);
};

} // namespace kadro
