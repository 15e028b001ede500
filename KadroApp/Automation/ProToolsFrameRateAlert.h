#pragma once
// The alert Pro Tools may show while it imports session data, about changing the session's frame
// rate: watched for the length of an import on the worker pool and answered with OK each time it is
// found, until the watch is cancelled or its budget runs out; once cancelled, the alerts still open are
// answered until none is (after an import that raised some, looked for once more a press wait's interval on).
#include "KadroApp/Automation/AXNode.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class ProToolsFrameRateAlert {
public:
    ProToolsFrameRateAlert() = delete;

    struct Policy {
        // The longest the watch runs, from its start.
        Duration budget{};
        // The longest sleep between two checks.
        Duration pollInterval{};
        bool operator==(const Policy&) const = default;
    };

    static inline const std::vector<std::string> confirmLabels = {"OK"};
    static constexpr const char* mentioning = "change the session's frame rate";
    // The most alerts answered after the watch is cancelled.
    static constexpr std::int64_t remainingLimit = 4;

    // Moves to the worker pool and answers alerts until cancelled or past the budget, then (when
    // cancelled) those still open, up to `remainingLimit`; how many. A failed press is logged and tried
    // again at the next check; the watch never throws.
    static asio::awaitable<std::int64_t> watch(AXNode application, Policy policy,
                                               std::shared_ptr<Clock> clock, ConditionWait pressWait);
    // True when an alert was open and its OK press confirmed; false when none was open. `pressed` is
    // called once OK is pressed, before its confirmation.
    static asio::awaitable<bool> dismiss(AXNode application, ConditionWait wait,
                                         std::function<void()> pressed = {});
    static asio::awaitable<std::optional<AXNode>> alert(AXNode application);
};

} // namespace kadro
