/*
 * Asks the automation to prepare Pro Tools and logs the links it had to turn on; an ordinary
 * failure is logged and swallowed, while a cancelled task leaves through endIfCancelled.
 */
#include "KadroApp/ProTools/EditSelectionLinks.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <exception>
#include <string>
#include <vector>

namespace kadro {

asio::awaitable<void> EditSelectionLinks::turnOn(ProToolsUIAutomating& ui) {
    std::exception_ptr failure;
    std::vector<ProToolsSelectionLink> turnedOn;
    try {
        auto preparing = ui.prepareProTools();
        turnedOn = co_await std::move(preparing);
    } catch (const std::exception&) {
        // co_await is not allowed in a catch block, so the exception is kept and dealt with after
        // it.
        failure = std::current_exception();
    }
    if (failure) co_await endIfCancelled(); // a stop is no link left off
    if (failure) {
        Log::automation().error("[PT] Could not make sure the edit selection links are on: " +
                                describeFailure(failure));
        co_return;
    }
    // Nothing had to change, so nothing is logged.
    if (turnedOn.empty()) co_return;
    std::string list;
    for (const auto link : turnedOn)
        list += (list.empty() ? "" : ", ") + std::string(enumText(link));
    Log::automation().info("[PT] Edit selection links turned on: [" + list + "]");
}

} // namespace kadro
