#pragma once
// The dialogs Pro Tools leaves open that mention automation: each one open now is answered with OK, in
// one pass, without waiting for more.
#include "KadroApp/Automation/AXNode.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace kadro {

class ProToolsAutomationMismatch {
public:
    ProToolsAutomationMismatch() = delete;

    static inline const std::vector<std::string> confirmLabels = {"OK"};

    // How many were answered; the pass's first press error once every dialog was tried.
    static asio::awaitable<std::int64_t> dismiss(AXNode application, ConditionWait wait);
};

} // namespace kadro
