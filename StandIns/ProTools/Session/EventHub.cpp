/*
 * Keeps the session events that connections asked for and queues published events until a reader
 * collects them. subscribe records ids per connection, openFeed gives an open call its own queue,
 * publish fills the queues of subscribed connections, and take empties one. Subscriptions and
 * feeds are separate maps joined by the connection id, so either may come first.
 */
#include "StandIns/ProTools/Session/EventHub.h"

#include <nlohmann/json.hpp>

namespace standin {

bool EventHub::isKnownEvent(const std::string& eventId) {
    return eventId == "EId_SessionOpened" || eventId == "EId_SessionCreated" ||
           eventId == "EId_SessionClosed";
}

EventHub::Subscription EventHub::subscribe(const std::string& connectionId,
                                           const std::vector<std::string>& eventIds) {
    Subscription outcome;
    auto& subscribed = subscriptions_[connectionId];
    for (const auto& id : eventIds) {
        // An id repeated within one request is added the first time and reported as already
        // subscribed the second.
        if (!isKnownEvent(id))
            outcome.unknown.push_back(id);
        else if (!subscribed.insert(id).second)
            outcome.alreadySubscribed.push_back(id);
        else
            outcome.added.push_back(id);
    }
    return outcome;
}

std::uint64_t EventHub::openFeed(const std::string& connectionId) {
    // Ids start at 1 and are not reused after a close.
    feeds_[++issued_] = Feed{connectionId, {}};
    return issued_;
}

void EventHub::closeFeed(std::uint64_t feed) {
    feeds_.erase(feed);
}

void EventHub::publish(const std::string& eventId, const std::string& dataJSON) {
    const auto message =
        nlohmann::json{{"event", {{"event_id", eventId}, {"event_data_json", dataJSON}}}}.dump();
    // Only feeds open at this moment get the message; it is not kept for later ones.
    for (auto& [id, feed] : feeds_) {
        const auto subscribed = subscriptions_.find(feed.connectionId);
        if (subscribed != subscriptions_.end() && subscribed->second.count(eventId))
            feed.messages.push_back(message);
    }
}

std::vector<std::string> EventHub::take(std::uint64_t feed) {
    std::vector<std::string> out;
    if (auto it = feeds_.find(feed); it != feeds_.end()) {
        out.assign(it->second.messages.begin(), it->second.messages.end());
        it->second.messages.clear();
    }
    return out;
}

bool EventHub::hasWaiting(std::uint64_t feed) const {
    const auto it = feeds_.find(feed);
    return it != feeds_.end() && !it->second.messages.empty();
}

// Open feeds stay, with what they have queued, but receive nothing new until their connection
// subscribes again.
void EventHub::forgetAll() {
    subscriptions_.clear();
}

} // namespace standin
