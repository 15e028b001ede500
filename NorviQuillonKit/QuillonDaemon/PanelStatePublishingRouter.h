#pragma once
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonRouter.h"
#include "NorviQuillonKit/QuillonDaemon/PanelStatePublisher.h"

namespace quillon {

// A router that also publishes state. The server hands it one publisher before its first tick and
// then offers the state-subscription capability.
class PanelStatePublishingRouter : public PanelDaemonRouter {
public:
    virtual asio::awaitable<void> attachStatePublisher(PanelStatePublisher publisher) = 0;
};

} // namespace quillon
