#pragma once
// A test double of the outside services the panel and daemon call, on one loopback port: the hosted
// account back end (/auth/v1, /rest/v1), the product-analytics service (/batch/) and the maker's web
// service (onboarding page, notifications, update information, manual). It is not those services.
#include "StandIns/Services/ServicesLog.h"
#include "StandIns/Services/ServicesState.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace standin::services {

struct ServicesOptions {
    std::filesystem::path folder; // holds state.json, services.log and analytics-events.jsonl
    std::string anonKey;          // every account request must carry it as "apikey"
    int port = 0;                 // 0: a free one
    std::int64_t tokenLifetimeSeconds = 3600;
    // A confirmed account made at start.
    std::optional<std::pair<std::string, std::string>> account;
};

class ServicesStandIn {
public:
    // Binds 127.0.0.1; throws std::runtime_error when it cannot, or when the folder's state is not ours.
    explicit ServicesStandIn(ServicesOptions options);
    ~ServicesStandIn();
    ServicesStandIn(const ServicesStandIn&) = delete;
    ServicesStandIn& operator=(const ServicesStandIn&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Serves until stop() (from any thread).
    void serve();
    void stop();

private:
    void addAccountRoutes();
    void addBrowserSignIn();
    void addWebRoutes();
    void addAnalytics();
    // Under the state's lock; answers 401 without the anon key.
    bool keyed(const httplib::Request& request, httplib::Response& response) const;

    ServicesOptions options_;
    ServicesLog log_;
    std::mutex stateMutex_;
    ServicesState state_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
};

} // namespace standin::services
