#pragma once
// The process's update check: one store for every panel window, and the updates log channel.
#include "Kadro2PanelUI/Updates/PanelUpdateStore.h"

#include "KadroShared/Core/Utils/LogChannel.h"

namespace kadro {

class PanelUpdates {
public:
    static constexpr const char* product = "kadro";
    static constexpr const char* displayName = "Kadro Panel";

    // Made on first use (main thread): the web service's address, product "kadro", the installed
    // version and the continuous clock.
    static PanelUpdateStore& store();
    // Category "updates".
    static const LogChannel& updatesLog();
};

} // namespace kadro
