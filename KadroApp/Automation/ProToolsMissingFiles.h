#pragma once
// Pro Tools' "Missing Files" window: waited for, answered with the first choice it offers in the order
// the preference gives, the radio button read back as selected before OK. Runs on the worker pool.
// The wait for the window ends as soon as Pro Tools shows the import's outcome without it.
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/ProTools/MissingFilesChoice.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <asio/awaitable.hpp>

#include <optional>
#include <vector>

namespace kadro {

class ProToolsMissingFiles {
public:
    ProToolsMissingFiles() = delete;

    // The choice given, or none when no window appeared within `appearWait` or Pro Tools showed the
    // import's outcome without it.
    static asio::awaitable<std::optional<MissingFilesChoice>>
    answer(AXNode application, MissingFilesChoice preferring, ConditionWait appearWait, ConditionWait wait);
    // Relink falls back to Skip All; Skip All has no fallback.
    static std::vector<MissingFilesChoice> candidates(MissingFilesChoice preferring);
    // The radio button of the choice within six levels, titles compared trimmed and with "..." as "…".
    static asio::awaitable<std::optional<AXNode>> button(MissingFilesChoice choice, AXNode window);
};

} // namespace kadro
