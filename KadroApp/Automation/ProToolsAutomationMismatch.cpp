/*
 * Runs the general confirmation pass with a fixed text and label, and logs a line when something
 * was answered.
 */
#include "KadroApp/Automation/ProToolsAutomationMismatch.h"

#include "KadroApp/Automation/ProToolsConfirmations.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

asio::awaitable<std::int64_t> ProToolsAutomationMismatch::dismiss(AXNode application, ConditionWait wait) {
    auto pass = ProToolsConfirmations::acceptAll("automation", confirmLabels, application, wait);
    // A press error leaves from here, so the count is returned only when no press failed.
    const std::int64_t answered = co_await std::move(pass);
    if (answered > 0)
        Log::automation().info("ProToolsAutomationMismatch: answered OK to " + std::to_string(answered) +
                               " automation dialog(s)");
    co_return answered;
}

} // namespace kadro
