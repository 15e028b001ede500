/*
 * Runs an HTTP server on a free loopback port in its own thread and answers GET requests from a
 * table of scripted routes. Tests fill the table and read the request log from their thread while
 * handlers use both on server threads, so one mutex guards the two.
 */
#include "Kadro2PanelUI/tests/FakeWebService.h"

namespace kadro::testing {

FakeWebService::FakeWebService() {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        answer(request, response);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Once the constructor returns, a test can connect at once and the destructor's stop() meets a
    // running server.
    while (!server_.is_running())
        std::this_thread::yield();
}

FakeWebService::~FakeWebService() {
    // Set before the join, so a handler still waiting out a long delay gives up within about 10
    // ms.
    stopping_ = true;
    server_.stop();
    thread_.join();
}

void FakeWebService::set(const std::string& target, Route route) {
    std::lock_guard lock(mutex_);
    routes_[target] = std::move(route);
}

std::vector<FakeWebService::Request> FakeWebService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void FakeWebService::answer(const httplib::Request& request, httplib::Response& response) {
    // The route is copied under the lock and the delay runs without it, so a slow answer blocks
    // neither set() nor other requests.
    Route route{404, "", std::chrono::milliseconds(0), false};
    {
        std::lock_guard lock(mutex_);
        Request logged{request.target, {}};
        for (const auto& [name, value] : request.headers)
            logged.headers.emplace(name, value);
        requests_.push_back(std::move(logged));
        if (auto found = routes_.find(request.target); found != routes_.end()) route = found->second;
    }
    const auto end = std::chrono::steady_clock::now() + route.delay;
    while (!stopping_ && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (route.drop) {
        // Headers promise a body that never comes: the connection closes mid-answer.
        response.set_content_provider(1024, "application/json",
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    response.status = route.status;
    response.set_content(route.body, route.contentType);
}

} // namespace kadro::testing
