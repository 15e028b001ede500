#pragma once
// Test-only: the maker's web service and the hosted account back end on one loopback port, as the road
// meets them: the onboarding page, no notifications, no update, and the account's password sign-in,
// user and metadata routes for one known user. Every request is logged as "METHOD path".
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace standin::testing {

class RoadServices {
public:
    static constexpr const char* email = "road@example.com";
    static constexpr const char* password = "correct horse";

    RoadServices();
    ~RoadServices();
    RoadServices(const RoadServices&) = delete;
    RoadServices& operator=(const RoadServices&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> requests() const;
    bool received(const std::string& request) const;

private:
    void log(const std::string& request);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

} // namespace standin::testing
