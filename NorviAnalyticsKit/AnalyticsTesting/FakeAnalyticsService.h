#pragma once
// Test-only: a product-analytics service on 127.0.0.1 (ephemeral port) that logs every request. It can
// answer with another status or hold requests unanswered ("silent") until told otherwise or destroyed.
#include "KadroShared/Core/Coding/Coding.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace norvi::analytics::testing {

class FakeAnalyticsService {
public:
    struct Request {
        std::string path;
        std::string contentType;
        kadro::Json body; // null when the body is not JSON
    };

    FakeAnalyticsService();
    ~FakeAnalyticsService();
    FakeAnalyticsService(const FakeAnalyticsService&) = delete;
    FakeAnalyticsService& operator=(const FakeAnalyticsService&) = delete;

    // "http://127.0.0.1:<port>"
    std::string host() const;
    int port() const { return port_; }

    std::vector<Request> requests() const;
    // Every entry of every "batch" received, in arrival order.
    std::vector<kadro::Json> events() const;
    // The events once at least `count` have arrived; fewer when `timeout` passes first.
    std::vector<kadro::Json> waitForEvents(std::size_t count,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(10));

    void setStatus(int status);
    void setSilent(bool silent);

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Request> requests_;
    int status_ = 200;
    bool silent_ = false;
    bool stopping_ = false;
};

// A loopback port with nothing listening on it.
int unusedLoopbackPort();

} // namespace norvi::analytics::testing
