#pragma once
// Test-only: the hosted account back end's REST routes on 127.0.0.1 (ephemeral port). Each route
// ("POST /auth/v1/token?grant_type=password"; query items decoded, in name order) answers as scripted: a
// status and body, after a delay, or by dropping the connection mid-answer. Unscripted routes answer 501
// without a reason. Every request is logged with its headers and JSON body.
#include "KadroShared/Core/Coding/Coding.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace kadro::testing {

class FakeAccountBackend {
public:
    struct Reply {
        Reply(int status = 200, Json body = Json::object(), std::chrono::milliseconds delay = {},
              bool drop = false)
            : status(status), body(std::move(body)), delay(delay), drop(drop) {}
        int status;
        Json body;
        std::chrono::milliseconds delay;
        bool drop; // headers go out, then the connection closes before the body ends
    };
    struct Request {
        std::string method;
        std::string target; // path and query, the query's items decoded and in name order
        std::string apikey;
        std::string authorization;
        std::string contentType;
        Json body; // null when there is none or it is not JSON
    };

    FakeAccountBackend();
    ~FakeAccountBackend();
    FakeAccountBackend(const FakeAccountBackend&) = delete;
    FakeAccountBackend& operator=(const FakeAccountBackend&) = delete;

    // "http://127.0.0.1:<port>"
    std::string url() const;
    void on(const std::string& route, Reply reply);
    std::vector<Request> requests() const;
    // "METHOD target" of each request, in order.
    std::vector<std::string> routes() const;

    // A user object and a session answer in the published interface's shape.
    static Json user(const std::string& id, const std::optional<std::string>& email,
                     Json metadata = Json::object());
    static Json session(Json user, const std::string& accessToken, const std::string& refreshToken,
                        std::int64_t expiresIn = 3600);

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
};

} // namespace kadro::testing
