/*
 * Runs an HTTP server on its own thread that logs each POST and answers with a configurable
 * status. One mutex guards the log and the flags, and one condition variable signals both new
 * requests to waiting tests and flag changes to held handlers.
 */
#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include <httplib.h>

#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace norvi::analytics::testing {

using kadro::Json;

FakeAnalyticsService::FakeAnalyticsService() : server_(std::make_unique<httplib::Server>()) {
    // The request is logged before any hold, so a test can see it while its sender still waits.
    // Waiting releases the mutex, and the status is read afterwards, so a status set during the
    // silence applies to the held answer.
    server_->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        Request logged{request.path, request.get_header_value("Content-Type"),
                       Json::parse(request.body, nullptr, false)};
        // With exceptions turned off, a failed parse gives a discarded value, which is stored as
        // null.
        if (logged.body.is_discarded()) logged.body = nullptr;
        requests_.push_back(std::move(logged));
        changed_.notify_all();
        changed_.wait(lock, [&] { return !silent_ || stopping_; });
        response.status = status_;
        response.set_content("{\"status\":1}", "application/json");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the fake analytics service cannot bind a loopback port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing until the listening loop runs, so a quick stop would leave it blocked in accept.
    while (!server_->is_running())
        std::this_thread::yield();
}

// Held handlers are released first; otherwise the server could not finish them and the join would
// block.
FakeAnalyticsService::~FakeAnalyticsService() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    thread_.join();
}

std::string FakeAnalyticsService::host() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<FakeAnalyticsService::Request> FakeAnalyticsService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

namespace {
// Bodies without a "batch" array are skipped, not treated as errors.
std::vector<Json> batchEntries(const std::vector<FakeAnalyticsService::Request>& requests) {
    std::vector<Json> out;
    for (const auto& request : requests)
        if (request.body.is_object() && request.body.contains("batch") && request.body["batch"].is_array())
            for (const auto& entry : request.body["batch"])
                out.push_back(entry);
    return out;
}
} // namespace

std::vector<Json> FakeAnalyticsService::events() const {
    return batchEntries(requests());
}

std::vector<Json> FakeAnalyticsService::waitForEvents(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Works on requests_ directly, because requests() would lock the mutex already held here.
    changed_.wait_for(lock, timeout, [&] { return batchEntries(requests_).size() >= count; });
    return batchEntries(requests_);
}

void FakeAnalyticsService::setStatus(int status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void FakeAnalyticsService::setSilent(bool silent) {
    {
        std::lock_guard lock(mutex_);
        silent_ = silent;
    }
    changed_.notify_all();
}

// Binding to port 0 makes the system choose a free port, which getsockname reads back. The socket
// never listens and is closed before the number is returned.
int unusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free loopback port");
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace norvi::analytics::testing
