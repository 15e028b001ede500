/*
 * Answers admission questions by scanning the server's own connection list, and keeps one piece of
 * state of its own: the budget of bytes promised to incomplete large frames. After each read claim
 * either lets a connection go on or marks it as waiting; release hands bytes back and at once
 * tries the waiting claims again. The limit checks and the picks of who gives way change nothing,
 * so the caller must act on their answer before the list changes. The picks rely on the list being
 * in order of acceptance.
 */
#include "NorviQuillonKit/QuillonDaemon/PanelConnectionAdmission.h"

#include <algorithm>

namespace quillon {

bool PanelConnectionAdmission::atConnectionLimit() const {
    return countOf(&PanelServerConnection::isEstablished) >= configuration_.maximumConnections;
}

// Waiting connections are measured against the same number but counted apart: with a maximum of 4,
// four established and four awaiting their HELLO can exist together.
bool PanelConnectionAdmission::atHelloLimit() const {
    return countOf(&PanelServerConnection::awaitsHello) >= configuration_.maximumConnections;
}

bool PanelConnectionAdmission::mayLinger() const {
    return countOf(&PanelServerConnection::isLingering) < configuration_.maximumConnections;
}

std::size_t PanelConnectionAdmission::lingeringCount() const {
    return static_cast<std::size_t>(countOf(&PanelServerConnection::isLingering));
}

// Counts afresh on each call, so there are no counters to keep in step when a connection changes
// state.
std::int64_t PanelConnectionAdmission::countOf(bool (PanelServerConnection::*which)() const) const {
    return std::count_if(connections_.begin(), connections_.end(),
                         [which](const auto& c) { return (*c.*which)(); });
}

// So connections that never say HELLO keep no panel out.
PanelServerConnectionPtr PanelConnectionAdmission::helloGivingWay() const {
    PanelServerConnectionPtr oldest;
    for (const auto& connection : connections_) {
        if (!connection->awaitsHello() || connection->helloArrived) continue;
        // The first silent connection in list order is the oldest such one, so it wins at once,
        // even over an older one already remembered.
        if (!connection->socket->hasReceivedAnything()) return connection;
        if (!oldest) oldest = connection;
    }
    return oldest;
}

PanelServerConnectionPtr PanelConnectionAdmission::panelGivingWay(kadro::Duration now) const {
    PanelServerConnectionPtr stalled;
    for (const auto& connection : connections_)
        if (connection->isEstablished() && isStalled(*connection, now) &&
            (!stalled || connection->inputAt < stalled->inputAt))
            stalled = connection;
    return stalled;
}

bool PanelConnectionAdmission::claim(PanelServerConnection& connection, bool framesCompleted,
                                     kadro::Duration now) {
    // The old claim goes before the next frame is looked at; otherwise holds() below would let a
    // new large frame pass on the claim of the finished one.
    if (framesCompleted || connection.socket->partialFrameBytes() == 0) release(connection, now);
    const auto pending = connection.socket->pendingFrameLength();
    if (!connection.handshakeComplete || !pending || budget_.holds(connection.id) ||
        *pending <= PanelFrame::headerLength + PanelDaemonConfiguration::unclaimedFrameLength)
        return false;
    // A granted claim returns false, because the result says whether the connection must wait, not
    // whether it holds bytes.
    if (budget_.claim(connection.id, *pending)) return false;
    connection.awaitsBudget = true;
    return true;
}

void PanelConnectionAdmission::release(const PanelServerConnection& connection, kadro::Duration now) {
    if (budget_.release(connection.id)) grantWaitingClaims(now);
}

// Oldest connection first; a connection granted its claim is read again, its frame's time counted anew.
void PanelConnectionAdmission::grantWaitingClaims(kadro::Duration now) {
    for (const auto& connection : connections_) {
        if (!connection->awaitsBudget) continue;
        const auto pending = connection->socket->pendingFrameLength();
        // A claim that still does not fit is passed over, so a smaller one further on may be
        // granted first. With no pending length left there is nothing to claim and the wait just
        // ends.
        if (pending && !budget_.claim(connection->id, *pending)) continue;
        connection->awaitsBudget = false;
        connection->frameStartedAt = connection->inputAt = now;
        if (connection->readerParked) connection->wake.cancel();
    }
}

PanelConnectionAdmission::Connections PanelConnectionAdmission::stalledClaims(kadro::Duration now) const {
    Connections stalled;
    // With nobody waiting, a stalled claim costs no other connection anything and is left alone.
    if (std::none_of(connections_.begin(), connections_.end(),
                     [](const auto& c) { return c->awaitsBudget && !c->closeAfterFlush; }))
        return stalled;
    for (const auto& connection : connections_)
        if (budget_.holds(connection->id) && isStalled(*connection, now)) stalled.push_back(connection);
    return stalled;
}

// A claim that stays readable is looked at again a little later.
std::optional<kadro::Duration> PanelConnectionAdmission::nextClaimCheck(kadro::Duration now) const {
    if (std::none_of(connections_.begin(), connections_.end(), [](const auto& c) { return c->awaitsBudget; }))
        return std::nullopt;
    std::optional<kadro::Duration> earliest;
    for (const auto& connection : connections_) {
        if (!budget_.holds(connection->id)) continue;
        const kadro::Duration stalledAt = connection->inputAt + PanelDaemonConfiguration::frameStallAllowance;
        // With input last seen at 10 s and an allowance of 2 s, the check falls at 12 s; asked at
        // 13 s with the claim still held, it falls at 13.25 s, so the deadline timer does not
        // spin.
        const kadro::Duration check = stalledAt > now ? stalledAt : now + std::chrono::milliseconds(250);
        earliest = earliest ? std::min(*earliest, check) : check;
    }
    return earliest;
}

bool PanelConnectionAdmission::isStalled(const PanelServerConnection& connection, kadro::Duration now) const {
    // Input that is waiting unread rules out a stall: the delay is then on this side, not the
    // peer's.
    return !connection.isEnding() && connection.socket->partialFrameBytes() > 0 &&
           now >= connection.inputAt + PanelDaemonConfiguration::frameStallAllowance &&
           !connection.socket->hasInputWaiting();
}

bool PanelConnectionAdmission::shouldRead(const PanelServerConnection& connection, bool atRequestLimit,
                                          bool hasRequests) const {
    if (connection.closeAfterFlush || connection.shutdownPending || connection.awaitsBudget) return false;
    // Its input is read to the end, where the connection is dropped.
    if (connection.writesFailed) return true;
    if (!atRequestLimit || !connection.handshakeComplete) return true;
    // At the limit only connections with work in flight are read, for their cancel, ping and shutdown.
    return hasRequests;
}

} // namespace quillon
