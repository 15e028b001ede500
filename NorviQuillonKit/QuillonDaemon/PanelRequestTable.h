#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"
#include "NorviQuillonKit/QuillonWire/PanelProgress.h"

#include "KadroShared/Core/Async/TaskHandle.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quillon {

// The server's requests in flight, by connection and request id: which may be admitted, which
// progress may go out, and when a closed connection's last request has ended. Touched only on the
// server's strand.
class PanelRequestTable {
public:
    struct Key {
        std::uint64_t connection = 0;
        std::uint64_t request = 0;
        bool operator==(const Key&) const = default;
    };
    using Refusal = std::pair<std::string_view, std::string_view>; // code, message
    // How a request left the table.
    struct Ended {
        bool answered = false;     // its final frame was sent already (cancelled, or its connection lost)
        bool lastOfClosed = false; // the last request of a connection that closed meanwhile
    };

    explicit PanelRequestTable(std::int64_t limit) : limit_(limit) {}

    // Why the frame's request is not admitted on `connection`; none when it is.
    std::optional<Refusal> refusal(const PanelFrame& frame, std::uint64_t connection) const;
    void open(Key key) { entries_[key] = Entry{}; }
    // The request's task, unless it has ended already.
    void attach(Key key, kadro::TaskHandle task);
    // Whether this progress goes out: after no larger one, within its total; noted when it does.
    bool admitsProgress(Key key, const PanelProgress& progress);
    // Marks the request answered and cancels its task; false when it is not running or answered.
    bool cancel(Key key);
    // Its requests end quietly: marked answered and cancelled.
    void cancelAllOf(std::uint64_t connection);
    // The connection closed: true when requests of its still run (the last to end says so).
    bool noteClosed(std::uint64_t connection);
    // Takes the request out; none when it was not in the table.
    std::optional<Ended> end(Key key);

    bool hasRequestOf(std::uint64_t connection) const;
    bool atLimit() const { return static_cast<std::int64_t>(entries_.size()) >= limit_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept {
            return std::hash<std::uint64_t>()(k.connection * 0x9E3779B97F4A7C15ull ^ k.request);
        }
    };
    struct Entry {
        kadro::TaskHandle task;
        bool terminalSent = false;
        std::optional<std::uint64_t> lastCompleted;
    };

    const std::int64_t limit_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    // Connections past their HELLO that closed while requests of theirs still ran.
    std::unordered_set<std::uint64_t> closedWithRequests_;
};

} // namespace quillon
