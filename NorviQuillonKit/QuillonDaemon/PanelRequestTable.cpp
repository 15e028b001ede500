/*
 * Tracks each request in a map keyed by connection and request id. A frame is checked with
 * refusal(), entered with open(), given its task with attach() and taken out with end().
 * Cancelling only marks the entry answered, which also stops its progress; until end() removes it,
 * the request keeps its id in use and counts towards the limit.
 */
#include "NorviQuillonKit/QuillonDaemon/PanelRequestTable.h"

#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"

namespace quillon {

namespace ErrorCode = PanelDaemonErrorCode;

std::optional<PanelRequestTable::Refusal> PanelRequestTable::refusal(const PanelFrame& frame,
                                                                     std::uint64_t connection) const {
    if (PanelOpcode::reservedByKit().contains(frame.opcode))
        return Refusal{ErrorCode::reservedOpcode, "That opcode is reserved by the kit."};
    if (frame.requestId == 0)
        return Refusal{ErrorCode::invalidRequestID, "Request identifier 0 cannot correlate a response."};
    if (entries_.contains({connection, frame.requestId}))
        return Refusal{ErrorCode::duplicateRequestID, "That request identifier is already in flight."};
    if (atLimit()) return Refusal{ErrorCode::backpressure, "The daemon is at its in-flight limit."};
    return std::nullopt;
}

void PanelRequestTable::attach(Key key, kadro::TaskHandle task) {
    // Looked up with find, since operator[] would bring an ended request back as an entry that
    // takes up a place.
    if (auto entry = entries_.find(key); entry != entries_.end()) entry->second.task = std::move(task);
}

bool PanelRequestTable::admitsProgress(Key key, const PanelProgress& progress) {
    auto entry = entries_.find(key);
    if (entry == entries_.end() || entry->second.terminalSent) return false;
    const auto& last = entry->second.lastCompleted;
    // Equal values pass: after 5 of 10, another 5 is admitted, but 4 is not, nor is 11 of 10.
    if (progress.total == 0 || progress.completed > progress.total || (last && progress.completed < *last))
        return false;
    entry->second.lastCompleted = progress.completed;
    return true;
}

bool PanelRequestTable::cancel(Key key) {
    auto entry = entries_.find(key);
    if (entry == entries_.end() || entry->second.terminalSent) return false;
    // Set before the cancel, so that whatever the cancel sets off already finds the request
    // answered.
    entry->second.terminalSent = true;
    entry->second.task.cancel();
    return true;
}

void PanelRequestTable::cancelAllOf(std::uint64_t connection) {
    for (auto& [key, entry] : entries_) {
        if (key.connection != connection) continue;
        entry.terminalSent = true;
        entry.task.cancel();
    }
}

bool PanelRequestTable::noteClosed(std::uint64_t connection) {
    // With nothing running, no end() would follow to take the connection out of the set again.
    if (!hasRequestOf(connection)) return false;
    closedWithRequests_.insert(connection);
    return true;
}

std::optional<PanelRequestTable::Ended> PanelRequestTable::end(Key key) {
    auto entry = entries_.find(key);
    if (entry == entries_.end()) return std::nullopt;
    Ended ended{entry->second.terminalSent, false};
    entries_.erase(entry);
    // Checked after the erase, so the leaving request does not count itself. If requests 1 and 2
    // outlive their connection, ending 1 gives false and ending 2 gives true.
    if (closedWithRequests_.contains(key.connection) && !hasRequestOf(key.connection)) {
        closedWithRequests_.erase(key.connection);
        ended.lastOfClosed = true;
    }
    return ended;
}

bool PanelRequestTable::hasRequestOf(std::uint64_t connection) const {
    for (const auto& [key, entry] : entries_)
        if (key.connection == connection) return true;
    return false;
}

} // namespace quillon
