/*
 * Ticks the two links one after the other through `ProToolsMenus::setChecked` and returns those
 * that had to be pressed. A failure on one link is held back until both were tried, whereas an
 * abort ends the run at once.
 */
#include "KadroApp/Automation/ProToolsPreparation.h"

#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/MenuPath.h"
#include "KadroApp/Automation/ProToolsMenus.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <exception>

namespace kadro {

namespace {

const MenuPath& linkPath(ProToolsSelectionLink link) {
    return link == ProToolsSelectionLink::timelineAndEditSelection ? MenuPath::linkTimelineAndEditSelection
                                                                   : MenuPath::linkTrackAndEditSelection;
}

} // namespace

asio::awaitable<std::vector<ProToolsSelectionLink>> ProToolsPreparation::prepare(AXNode application,
                                                                                 ConditionWait wait) {
    std::vector<ProToolsSelectionLink> switchedOn;
    std::exception_ptr firstError;
    for (const auto link :
         {ProToolsSelectionLink::timelineAndEditSelection, ProToolsSelectionLink::trackAndEditSelection}) {
        try {
            auto ticking = ProToolsMenus::setChecked(true, linkPath(link), application, wait);
            const bool pressed = co_await std::move(ticking);
            // False means the link was already ticked, so it is left out of the result; with only
            // the track link unticked, the list holds just that one.
            if (pressed) switchedOn.push_back(link);
        } catch (...) {
            if (isAbortFailure(std::current_exception())) throw; // nothing more pressed after a stop
            // Only the first error is kept; a second one is dropped.
            if (!firstError) firstError = std::current_exception();
        }
    }
    // When this throws, the caller gets no list, even if the other link was switched on and stays
    // so.
    if (firstError) std::rethrow_exception(firstError);
    std::vector<std::string> titles;
    for (const auto link : switchedOn)
        titles.emplace_back(optionTitle(link));
    Log::automation().info("ProToolsPreparation: links ready (switched on: " + AutomationText::list(titles) +
                           ")");
    co_return switchedOn;
}

} // namespace kadro
