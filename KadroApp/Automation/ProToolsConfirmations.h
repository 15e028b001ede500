#pragma once
// Pro Tools' confirmation dialogs: windows other than the Edit and Mix windows that offer a button of
// the given labels and whose static text mentions a fragment (curly single quotes read as "'", case
// ignored). Answers them once, or pass after pass until Pro Tools has been quiet for a while.
#include "KadroApp/Automation/AXNode.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <asio/awaitable.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class ProToolsConfirmations {
public:
    ProToolsConfirmations() = delete;

    struct QuietPolicy {
        // How long to wait for the first matching dialog.
        Duration appearTimeout{};
        // The longest sleep between two checks, in both phases.
        Duration pollInterval{};
        // Consecutive passes that pressed nothing, after which answering ends.
        std::int64_t quietRounds = 0;
        // The longest time spent answering, from the first sighting.
        Duration budget{};
        bool operator==(const QuietPolicy&) const = default;
    };

    static constexpr std::array<std::string_view, 2> mainWindowPrefixes = {"Edit:", "Mix:"};

    // The title holds "Edit:" or "Mix:" anywhere (case counts).
    static asio::awaitable<bool> isMainWindow(const AXNode& window);
    // The static texts within four levels, in tree order, joined by a space.
    static asio::awaitable<std::string> text(const AXNode& node);
    // The matching dialogs, in the order of the application's windows.
    static asio::awaitable<std::vector<AXNode>> dialogs(AXNode application, std::string mentioning,
                                                        std::vector<std::string> labels);
    // One pass: presses each dialog listed at its start; the count of confirmed presses, or the
    // pass's first press error once every dialog was tried.
    static asio::awaitable<std::int64_t> acceptAll(std::string mentioning, std::vector<std::string> labels,
                                                   AXNode application, ConditionWait wait);
    // Waits up to `appearTimeout` for a first dialog, then answers pass after pass until `quietRounds`
    // passes in a row pressed nothing or `budget` is spent; the total, or the first press error.
    static asio::awaitable<std::int64_t> acceptUntilQuiet(std::string mentioning,
                                                          std::vector<std::string> labels, AXNode application,
                                                          QuietPolicy policy, std::shared_ptr<Clock> clock,
                                                          ConditionWait pressWait);
};

} // namespace kadro
