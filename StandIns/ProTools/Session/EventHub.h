#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace standin {

// Session-event subscriptions per connection, and the open event calls (feeds) that deliver them.
class EventHub {
public:
    struct Subscription {
        std::vector<std::string> added;
        std::vector<std::string> alreadySubscribed;
        std::vector<std::string> unknown;
    };

    static bool isKnownEvent(const std::string& eventId);

    Subscription subscribe(const std::string& connectionId, const std::vector<std::string>& eventIds);
    std::uint64_t openFeed(const std::string& connectionId);
    void closeFeed(std::uint64_t feed);
    std::size_t openFeeds() const { return feeds_.size(); }
    // Queues the event's message body on every feed of a connection that subscribed to it.
    void publish(const std::string& eventId, const std::string& dataJSON);
    // The message bodies waiting on the feed, in order.
    std::vector<std::string> take(std::uint64_t feed);
    bool hasWaiting(std::uint64_t feed) const;
    void forgetAll();

private:
    struct Feed {
        std::string connectionId;
        std::deque<std::string> messages;
    };
    std::map<std::string, std::set<std::string>> subscriptions_;
    std::map<std::uint64_t, Feed> feeds_;
    std::uint64_t issued_ = 0;
};

} // namespace standin
