#pragma once
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonConfiguration.h"
#include "NorviQuillonKit/QuillonDaemon/PanelInputBudget.h"
#include "NorviQuillonKit/QuillonDaemon/PanelServerConnection.h"

#include "KadroShared/Core/Async/Clock.h"

#include <optional>
#include <vector>

namespace quillon {

// Who the server takes and reads, over its list of connections: the connection limit (counting
// connections past their HELLO), the budget of those still without one, and the budget of bytes of
// incomplete frames across connections. It picks who gives way; the server refuses them.
// Touched only on the server's strand.
class PanelConnectionAdmission {
public:
    using Connections = std::vector<PanelServerConnectionPtr>;

    PanelConnectionAdmission(const PanelDaemonConfiguration& configuration, const Connections& connections)
        : configuration_(configuration), connections_(connections),
          budget_(configuration.maximumBufferedBytes) {}

    bool atConnectionLimit() const;
    bool atHelloLimit() const;
    // Whether one more refused connection may linger.
    bool mayLinger() const;
    std::size_t lingeringCount() const;

    // A newcomer's room among those without a HELLO: the oldest that has sent nothing at all, else the
    // oldest whose HELLO is not being decoded; none when all are decoding.
    PanelServerConnectionPtr helloGivingWay() const;
    // At the connection limit: the established connection stalled longest; none when none is.
    PanelServerConnectionPtr panelGivingWay(kadro::Duration now) const;

    // After a read: a frame larger than the unclaimed size is read on once its whole length is
    // granted, and the claim goes when the frame completes. Before its HELLO a connection is held to
    // the HELLO's own limit instead. True when its claim now waits (the connection is not read meanwhile).
    bool claim(PanelServerConnection& connection, bool framesCompleted, kadro::Duration now);
    // Gives the connection's claim back; the waiting claims that now fit are granted.
    void release(const PanelServerConnection& connection, kadro::Duration now);
    // While a claim waits: connections stalled on a granted one, which give it up.
    Connections stalledClaims(kadro::Duration now) const;
    // When a granted claim may turn stalled while another waits; none when no claim waits.
    std::optional<kadro::Duration> nextClaimCheck(kadro::Duration now) const;

    // Whether the connection is read now; `atRequestLimit` when the in-flight table is full.
    bool shouldRead(const PanelServerConnection& connection, bool atRequestLimit, bool hasRequests) const;

private:
    std::int64_t countOf(bool (PanelServerConnection::*which)() const) const;
    bool isStalled(const PanelServerConnection& connection, kadro::Duration now) const;
    void grantWaitingClaims(kadro::Duration now);

    const PanelDaemonConfiguration& configuration_;
    const Connections& connections_;
    PanelInputBudget budget_;
};

} // namespace quillon
