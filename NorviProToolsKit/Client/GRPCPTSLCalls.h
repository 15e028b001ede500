#pragma once
#include "KadroShared/Core/Async/AsyncQueue.h"
#include "KadroShared/Core/Async/Clock.h"

#include "Proto/ptsl.pb.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norvi::protools {

// The channel of one client to the scripting service.
struct GRPCPTSLChannelSettings {
    std::int32_t maxReceiveBytes = 4 * 1024 * 1024;
    // Further integer channel arguments by their gRPC names; the runtime's defaults otherwise.
    std::vector<std::pair<std::string, int>> integerArguments;
};

// The gRPC calls of the scripting service over plaintext HTTP/2, on a channel and connection of its
// own made at the first call and kept. Completions are read on one thread of its own and resume the
// caller on its executor. A failed call fails with PTSLError::connectionFailed carrying `failureText`.
// Releasing it cancels calls still in flight, waits for them and stops the thread; it must not happen
// on that thread.
class GRPCPTSLCalls {
public:
    GRPCPTSLCalls(std::string host, std::int64_t port, GRPCPTSLChannelSettings settings);
    ~GRPCPTSLCalls();

    // One unary call, with a time limit when one is given. A cancelled caller cancels its call.
    asio::awaitable<ptsl::Response> send(ptsl::Request request, std::optional<kadro::Duration> timeout);

    // Returns at once the replies of one server-streaming call, each made into a `T` on the calls'
    // thread as it arrives; the stream ends with the call's status. A consumer that stops reading
    // (cancelled or dropped) cancels the call.
    template <class T>
    kadro::AsyncQueue<T> stream(const ptsl::Request& request, std::function<T(const ptsl::Response&)> map) {
        kadro::AsyncQueue<T> queue;
        auto producer = queue.producer();
        StreamSink sink{[producer, map = std::move(map)](const ptsl::Response& r) { producer.push(map(r)); },
                        [producer](std::exception_ptr error) { producer.finish(std::move(error)); }};
        startStream(request, std::move(sink), [producer](std::function<void()> cancel) {
            producer.onTermination([cancel = std::move(cancel)](kadro::QueueTermination why) {
                if (why == kadro::QueueTermination::cancelled) cancel();
            });
        });
        return queue;
    }

    // The text of a failed call: the status message, else "gRPC status " and the code, e.g.
    // "gRPC status unavailable (14)".
    static std::string failureText(int statusCode, const std::string& statusMessage);

    struct Impl;

private:
    struct StreamSink {
        std::function<void(const ptsl::Response&)> push;
        std::function<void(std::exception_ptr)> finish; // null: ended normally
    };
    // Starts the call; `onCancel` receives, before the call starts, the action that cancels it. A call
    // that cannot start finishes the sink with its error.
    void startStream(const ptsl::Request& request, StreamSink sink,
                     const std::function<void(std::function<void()>)>& onCancel);

    std::unique_ptr<Impl> impl_;
};

} // namespace norvi::protools
