#pragma once
#include "NorviQuillonKit/QuillonWire/PanelPeerCredentials.h"

#include "KadroShared/Core/Async/Clock.h"

#include <cstdint>
#include <optional>

namespace quillon {

// The system-log lines for connections refused as another user's: one a second at most, so that
// another user cannot flood the log; the lines held back are counted in the next.
class PanelForeignPeerLog {
public:
    void refused(const PanelPeerCredentials& peer, kadro::Duration now);

private:
    std::optional<kadro::Duration> lastLine_;
    std::int64_t heldBack_ = 0;
};

} // namespace quillon
