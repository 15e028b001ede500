/*
 * Keeps the shared store and log channel in function-local statics, each built on the first call
 * to its function and the same object on every later call.
 */
#include "Kadro2PanelUI/Updates/PanelUpdates.h"

#include "Kadro2PanelUI/PanelVersion.h"
#include "Kadro2PanelUI/Platform/PanelWebBase.h"
#include "Kadro2PanelUI/Updates/HTTPPanelUpdateService.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"

namespace kadro {

PanelUpdateStore& PanelUpdates::store() {
    MainExecutor::require("PanelUpdates::store");
    static PanelUpdateStore shared(
        std::make_shared<HTTPPanelUpdateService>(
            PanelWebBase::address().toString(QUrl::StripTrailingSlash).toStdString(), product),
        PanelVersion::number(), ContinuousClock::shared());
    return shared;
}

const LogChannel& PanelUpdates::updatesLog() {
    // C++ runs this initialisation once even if several threads arrive together, so no main-thread
    // check is needed.
    static const LogChannel channel("updates");
    return channel;
}

} // namespace kadro
