/*
 * Compares the caller's `now` with the time of the last written line, so no timer runs and a count
 * held back waits until another refusal arrives.
 */
#include "NorviQuillonKit/QuillonDaemon/PanelForeignPeerLog.h"

#include "KadroShared/Core/Utils/LogChannel.h"

#include <string>
#include <utility>

namespace quillon {

void PanelForeignPeerLog::refused(const PanelPeerCredentials& peer, kadro::Duration now) {
    if (lastLine_ && now < *lastLine_ + std::chrono::seconds(1)) {
        ++heldBack_;
        return;
    }
    lastLine_ = now;
    std::string line = "refused a connection from another user: uid " + std::to_string(peer.userIdentifier) +
                       ", pid " + std::to_string(peer.processIdentifier);
    // Refusals at 0, 0.2, 0.7 and 1.0 s write two lines, and the second reports 2 more.
    if (const auto held = std::exchange(heldBack_, 0))
        line += " (and " + std::to_string(held) + " more since the last such line)";
    kadro::LogChannel("daemon").emitToSystemLog(kadro::LogChannel::Level::notice, line);
}

} // namespace quillon
