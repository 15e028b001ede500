/*
 * Queues analytics events and posts them in batches, with at most one delivery pass at a time.
 * Public calls build the properties and hand them to enqueue, which stamps the event, appends it
 * under the mutex and starts a pass if none is under way. The pass loops through linger, nextBatch
 * and send until nextBatch finds nothing to do. The mutex guards the queue, the ids, the super
 * properties and the stopping and delivering flags. The destructor waits for the delivering flag
 * to clear, because the pass uses the client until then.
 */
#include "NorviAnalyticsKit/Client/PostHogClient.h"

#include "NorviAnalyticsKit/Client/AnalyticsLog.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Network/HttpTransport.h"
#include "KadroShared/Core/Network/HttpTransportError.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <limits>
#include <memory>
#include <mutex>

namespace norvi::analytics {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();

std::string anonymousIdIn(kadro::UserDefaults& defaults) {
    // An empty stored id counts as missing. The new id is stored at once, so the next client on
    // these defaults starts with the same one.
    if (auto stored = defaults.string(PostHogClient::anonymousIdKey); stored && !stored->empty())
        return *stored;
    std::string fresh = kadro::Uuid::random().text();
    defaults.set(PostHogClient::anonymousIdKey, Json(fresh));
    return fresh;
}

Json propertiesJson(const AnalyticsProperties& properties) {
    Json out = Json::object();
    for (const auto& [key, value] : properties)
        out[key] = value;
    return out;
}

} // namespace

PostHogClient::PostHogClient(std::string apiKey, AnalyticsHost host, kadro::UserDefaults& defaults,
                             Tuning tuning)
    : apiKey_(std::move(apiKey)), host_(std::move(host)), defaults_(defaults), tuning_(tuning),
      anonymousId_(anonymousIdIn(defaults)), abortAtTicks_(never), clock_(kadro::ContinuousClock::shared()),
      strand_(asio::make_strand(kadro::WorkerPool::shared())),
      lingerEnds_(std::make_shared<asio::cancellation_signal>()) {
    // Without a stored user id the client is anonymous, so this needs anonymousId_ to be set
    // already.
    distinctId_ = defaults_.string(distinctIdKey).value_or(anonymousId_);
}

// Waits for the delivery pass, which sends what is queued until the exit deadline.
PostHogClient::~PostHogClient() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    // Set under the same lock as stopping_, since nextBatch judges the deadline by both.
    abortAtTicks_ = (Clock::now() + tuning_.exitFlushTimeout).time_since_epoch().count();
    if (!queue_.empty()) scheduleDelivery();
    // A pass asleep in its linger would otherwise hold up the exit for the rest of that wait.
    endLinger();
    // A request still in flight at the deadline is abandoned.
    if (!idle_.wait_for(lock, tuning_.exitFlushTimeout, [this] { return !delivering_; })) exitAbort_.request_stop();
    // Waits again, now without a limit: the pass still uses this object until nextBatch clears
    // delivering_, even after its request was abandoned.
    idle_.wait(lock, [this] { return !delivering_; });
    if (!queue_.empty())
        analyticsLog().notice("analytics: " + std::to_string(queue_.size()) + " events not sent before exit");
}

void PostHogClient::capture(const std::string& event, const AnalyticsProperties& properties) {
    enqueue(event, propertiesJson(properties), distinctId());
}

void PostHogClient::screen(const std::string& name, const AnalyticsProperties& properties) {
    Json json = propertiesJson(properties);
    json["$screen_name"] = name;
    enqueue("$screen", std::move(json), distinctId());
}

void PostHogClient::identify(const std::string& userID, const AnalyticsProperties& userProperties) {
    std::string anonymous;
    {
        std::lock_guard lock(mutex_);
        anonymous = anonymousId_;
        distinctId_ = userID;
    }
    // The constructor reads this key, so a later client starts as the same user.
    defaults_.set(distinctIdKey, Json(userID));
    Json json = Json::object();
    json["$set"] = propertiesJson(userProperties);
    // Lets the service link the events sent under the anonymous id to this user.
    json["$anon_distinct_id"] = anonymous;
    enqueue("$identify", std::move(json), userID);
}

void PostHogClient::reset() {
    const std::string fresh = kadro::Uuid::random().text();
    {
        std::lock_guard lock(mutex_);
        anonymousId_ = distinctId_ = fresh;
    }
    defaults_.set(anonymousIdKey, Json(fresh));
    // With the user id gone, the next client falls back to the anonymous id just stored.
    defaults_.remove(distinctIdKey);
}

void PostHogClient::registerProperties(const AnalyticsProperties& properties) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : properties)
        superProperties_[key] = value;
}

std::string PostHogClient::distinctId() const {
    std::lock_guard lock(mutex_);
    return distinctId_;
}

std::size_t PostHogClient::droppedCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void PostHogClient::enqueue(const std::string& event, Json properties, const std::string& distinctId) {
    {
        std::lock_guard lock(mutex_);
        // Events that arrive during the exit are discarded without counting in dropped_.
        if (stopping_) return;
        // The event's own value wins over a super property with the same key.
        for (const auto& [key, value] : superProperties_.items())
            if (!properties.contains(key)) properties[key] = value;
        Json entry = {{"event", event},
                      {"distinct_id", distinctId},
                      {"properties", std::move(properties)},
                      {"timestamp", kadro::Date::now().iso8601()}};
        // With a bound of 1000 and 1000 events queued, the front one goes and the new one takes
        // the last place.
        if (queue_.size() >= tuning_.maxQueuedEvents) {
            queue_.pop_front();
            ++dropped_;
        }
        queue_.push_back(std::move(entry));
        // Still under the lock, so a pass that is just ending cannot miss the new event: it either
        // sees it in the queue or has already cleared delivering_.
        scheduleDelivery();
        // With a batch size of 50, the 49th event leaves the linger running and the 50th ends it.
        if (queue_.size() < tuning_.batchSize) return;
    }
    endLinger();
}

// The signal outlives the client: a post may run after the last delivery pass.
void PostHogClient::endLinger() {
    // A cancellation signal is not thread-safe, so it is emitted on the strand where the linger
    // binds its slot.
    asio::post(strand_, [signal = lingerEnds_] { signal->emit(asio::cancellation_type::terminal); });
}

void PostHogClient::scheduleDelivery() {
    // Tests and sets the flag in one step; nextBatch is what clears it.
    if (std::exchange(delivering_, true)) return;
    kadro::spawn(strand_, deliver(), "analytics delivery");
}

asio::awaitable<void> PostHogClient::deliver() {
    for (;;) {
        co_await linger();
        auto batch = nextBatch();
        if (!batch) co_return; // the client may be gone from here on
        // send blocks on the network, so it runs on the pool and leaves the strand free for
        // endLinger. Its result is not used: a failed batch is logged and does not go back into
        // the queue.
        co_await kadro::runOn(kadro::WorkerPool::shared(), [this, &batch] { return send(*batch); });
    }
}

// Waits up to the linger for a full batch; not at all when one is there or the client is closing.
asio::awaitable<void> PostHogClient::linger() {
    {
        std::lock_guard lock(mutex_);
        // An empty queue also returns at once, so that nextBatch can end the pass without a wait.
        if (stopping_ || queue_.empty() || queue_.size() >= tuning_.batchSize) co_return;
    }
    // The sleep runs as a coroutine of its own, which binds the signal to it alone and not to the
    // whole pass.
    co_await asio::co_spawn(strand_, clock_->sleep(tuning_.linger),
                            asio::bind_cancellation_slot(lingerEnds_->slot(), asio::use_awaitable));
}

// Ends the pass under the lock when there is nothing more to send, so an event queued meanwhile starts
// the next pass and the destructor goes on only once this one touches nothing more.
std::optional<Json> PostHogClient::nextBatch() {
    std::lock_guard lock(mutex_);
    // Past the deadline the remaining events stay in the queue, where the destructor counts them
    // for its notice.
    const bool pastExit = stopping_ && Clock::now().time_since_epoch().count() >= abortAtTicks_.load();
    if (queue_.empty() || pastExit) {
        delivering_ = false;
        idle_.notify_all();
        return std::nullopt;
    }
    Json batch = Json::array();
    // With a batch size of 50, 120 queued events leave as 50, 50 and 20.
    while (!queue_.empty() && batch.size() < tuning_.batchSize) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    return batch;
}

bool PostHogClient::send(const Json& batch) {
    kadro::HttpRequest request;
    request.method = "POST";
    request.url = host_.batchURL();
    request.headers = {"Content-Type: application/json"};
    request.body = kadro::jsonText(Json{{"api_key", apiKey_}, {"batch", batch}}, -1);
    request.connectTimeout = request.timeout = tuning_.requestTimeout;
    kadro::HttpResponse response;
    try {
        response = kadro::HttpTransport::perform(request, kadro::CancelToken(exitAbort_.get_token()));
    } catch (const kadro::HttpTransportError& e) {
        analyticsLog().error(std::string("[Analytics] Delivery failed: ") + e.what());
        return false;
    }
    // Only 200 to 299 count as delivered: 299 passes and 300 fails.
    if (response.status < 200 || response.status >= 300) {
        analyticsLog().error("[Analytics] Delivery failed: HTTP " + std::to_string(response.status));
        return false;
    }
    return true;
}

} // namespace norvi::analytics
