#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// One reply as the stand-in sent it.
struct SentReply {
    bool withHeader = true;
    int status = 0;
    std::string body;
    std::string errorJSON;
};

// One request as the stand-in received it, with the replies it sent, for tests to assert on.
struct ReceivedRequest {
    bool streaming = false;
    std::string taskId;
    int command = 0; // the command number on the wire
    std::int32_t version = 0;
    std::int32_t versionMinor = 0;
    std::int32_t versionRevision = 0;
    std::string sessionId;
    std::string body;
    std::string peer;       // the client's address: one per connection
    bool cancelled = false; // the client cancelled the call while it was open
    std::chrono::steady_clock::time_point receivedAt{};
    std::vector<SentReply> replies;
};

} // namespace standin
