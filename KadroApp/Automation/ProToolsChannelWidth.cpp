/*
 * Presses one of two menu items and then hands over to the confirmation loop, whose count becomes
 * the result.
 */
#include "KadroApp/Automation/ProToolsChannelWidth.h"

#include "KadroApp/Automation/MenuPath.h"
#include "KadroApp/Automation/ProToolsMenus.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

asio::awaitable<std::int64_t> ProToolsChannelWidth::change(bool toStereo, AXNode application,
                                                           ProToolsConfirmations::QuietPolicy policy,
                                                           std::shared_ptr<Clock> clock,
                                                           ConditionWait pressWait) {
    // Both constants have static lifetime, so the reference stays valid across the suspensions
    // below.
    const MenuPath& path = toStereo ? MenuPath::changeTrackWidthToStereo : MenuPath::changeTrackWidthToMono;
    auto pressing = ProToolsMenus::press(path, application);
    const bool accepted = co_await std::move(pressing);
    // The menu's answer is logged but does not decide the flow: the loop looks for dialogs either
    // way and returns 0 when none appears in time.
    Log::automation().info("ProToolsChannelWidth: pressed '" + path.text() +
                           "' (accepted=" + (accepted ? "true" : "false") + ")");
    auto answering = ProToolsConfirmations::acceptUntilQuiet(
        confirmationText, confirmationLabels, application, policy, std::move(clock), std::move(pressWait));
    co_return co_await std::move(answering);
}

} // namespace kadro
