#pragma once
// Test-only: the maker's web service on 127.0.0.1. Each path answers as scripted (status, body, a delay,
// or a dropped connection); unscripted paths answer 404. Every request is logged with its headers.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kadro::testing {

class FakeWebService {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
        bool drop = false; // close the connection without an answer
        std::string contentType = "application/json";
    };

    struct Request {
        std::string target; // path and query
        std::multimap<std::string, std::string> headers;
        bool has(const std::string& name) const { return headers.count(name) > 0; }
        std::string header(const std::string& name) const {
            auto found = headers.find(name);
            return found == headers.end() ? std::string() : found->second;
        }
    };

    FakeWebService();
    ~FakeWebService();
    FakeWebService(const FakeWebService&) = delete;
    FakeWebService& operator=(const FakeWebService&) = delete;

    // `target` is the path with its query, as the client sends it.
    void set(const std::string& target, Route route);
    std::vector<Request> requests() const;
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void answer(const httplib::Request& request, httplib::Response& response);

    httplib::Server server_;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<Request> requests_;
    std::atomic<bool> stopping_ = false;
    int port_ = 0;
    std::thread thread_;
};

} // namespace kadro::testing
