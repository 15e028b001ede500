#pragma once
// The product-analytics client: events go into a bounded queue (the oldest dropped when full) that a
// delivery task on the worker pool sends in batches to "{host}/batch/" as {"api_key", "batch": [{"event",
// "distinct_id", "properties", "timestamp"}]}. No caller waits on the network. Destruction sends what is
// queued within a short deadline, then gives up. Failed deliveries are logged by kind only, never with
// bodies.
#include "NorviAnalyticsKit/Client/AnalyticsHost.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Managers/UserDefaults.h"
#include "KadroShared/Models/Analytics/AnalyticsProperties.h"

#include <asio/awaitable.hpp>
#include <asio/cancellation_signal.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace norvi::analytics {

using kadro::AnalyticsProperties;
using kadro::Json;

// The client's queue and time limits.
struct PostHogTuning {
    std::size_t maxQueuedEvents = 1000;
    std::size_t batchSize = 50;
    std::chrono::milliseconds linger{2000}; // wait for more events before sending a batch
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds exitFlushTimeout{2000}; // the whole flush at destruction
};

class PostHogClient {
public:
    using Tuning = PostHogTuning;

    // The user-defaults key of the anonymous id; a new one is made when it is missing and on reset.
    static constexpr std::string_view anonymousIdKey = "norvi.analytics.anonymousId";
    static constexpr std::string_view distinctIdKey = "norvi.analytics.distinctId";

    PostHogClient(std::string apiKey, AnalyticsHost host, kadro::UserDefaults& defaults, Tuning tuning = {});
    ~PostHogClient();
    PostHogClient(const PostHogClient&) = delete;
    PostHogClient& operator=(const PostHogClient&) = delete;

    void capture(const std::string& event, const AnalyticsProperties& properties);
    void screen(const std::string& name, const AnalyticsProperties& properties);
    // "$identify" with the user properties under "$set"; later events carry `userID`.
    void identify(const std::string& userID, const AnalyticsProperties& userProperties);
    // Forgets the identified user and starts a new anonymous id.
    void reset();
    void registerProperties(const AnalyticsProperties& properties);

    std::string distinctId() const;
    // Events dropped because the queue was full.
    std::size_t droppedCount() const;

private:
    void enqueue(const std::string& event, Json properties, const std::string& distinctId);
    // Starts a delivery pass unless one is on its way; with the lock held.
    void scheduleDelivery();
    // Sends batches until the queue is empty, each after its linger, then marks the client idle.
    asio::awaitable<void> deliver();
    asio::awaitable<void> linger();
    void endLinger();
    // The next batch; nothing, and the pass over, when the queue is empty or the exit flush is past its
    // deadline.
    std::optional<Json> nextBatch();
    bool send(const Json& batch);

    const std::string apiKey_;
    const AnalyticsHost host_;
    kadro::UserDefaults& defaults_;
    const Tuning tuning_;

    mutable std::mutex mutex_;
    std::deque<Json> queue_;
    Json superProperties_ = Json::object();
    std::string anonymousId_;
    std::string distinctId_;
    std::size_t dropped_ = 0;
    bool stopping_ = false;
    bool delivering_ = false; // a delivery pass is queued or running
    std::condition_variable idle_;
    // Steady-clock ticks after which no batch is sent; the maximum until the exit flush.
    std::atomic<std::int64_t> abortAtTicks_;
    // Stopped when the exit flush's deadline passes: a request in flight is abandoned.
    std::stop_source exitAbort_;
    const std::shared_ptr<kadro::Clock> clock_;
    kadro::Strand strand_; // the delivery pass, on the worker pool
    // Emitted on the strand: a full batch or the exit cuts the linger short.
    const std::shared_ptr<asio::cancellation_signal> lingerEnds_;
};

} // namespace norvi::analytics
