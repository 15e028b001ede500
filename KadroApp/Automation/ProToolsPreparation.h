#pragma once
// Ticks Pro Tools' two edit-selection links that are not ticked yet.
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/ProTools/ProToolsSelectionLink.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <asio/awaitable.hpp>

#include <vector>

namespace kadro {

class ProToolsPreparation {
public:
    ProToolsPreparation() = delete;

    // The links this call switched on, timeline link first. Both links are tried; the first error
    // is thrown after the second was tried, and nothing ticked is undone.
    static asio::awaitable<std::vector<ProToolsSelectionLink>> prepare(AXNode application,
                                                                       ConditionWait wait);
};

} // namespace kadro
