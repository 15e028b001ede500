/*
 * Runs an HTTP server on its own thread and answers from a table of scripted replies keyed by
 * method and target. Server threads and the test share the table and the request log, so one mutex
 * guards both, and readers get copies. The constructor returns once the server is listening; the
 * destructor stops it and joins the thread.
 */
#include "Kadro2PanelDaemon/AccountTesting/FakeAccountBackend.h"

#include <httplib.h>

#include <stdexcept>

namespace kadro::testing {

namespace {

// httplib keeps the parameters in an ordered multimap, so the order they were sent in is lost:
// "/t?b=2&a=1" becomes "/t?a=1&b=2".
std::string targetOf(const httplib::Request& request) {
    std::string target = request.path;
    char separator = '?';
    for (const auto& [name, value] : request.params) {
        target += separator + name + "=" + value;
        separator = '&';
    }
    return target;
}

} // namespace

FakeAccountBackend::FakeAccountBackend() : server_(std::make_unique<httplib::Server>()) {
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        Request logged{request.method,
                       targetOf(request),
                       request.get_header_value("apikey"),
                       request.get_header_value("Authorization"),
                       request.get_header_value("Content-Type"),
                       Json::parse(request.body, nullptr, false)};
        // Parsing without exceptions marks bad or empty input as discarded; null takes its place.
        if (logged.body.is_discarded()) logged.body = nullptr;
        Reply reply{501, Json::object()};
        {
            std::lock_guard lock(mutex_);
            if (auto found = replies_.find(logged.method + " " + logged.target); found != replies_.end())
                reply = found->second;
            // Logged before the delay, so a test can see a request whose answer is still pending.
            requests_.push_back(std::move(logged));
        }
        // Slept outside the lock, so a slow route holds up neither other requests nor the test's
        // own calls.
        std::this_thread::sleep_for(reply.delay);
        response.status = reply.status;
        if (!reply.drop) {
            response.set_content(reply.body.dump(), "application/json");
            return;
        }
        // Sends the first eight bytes of a JSON object, then fails the provider, so the client
        // sees a started body that never completes.
        response.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
            sink.write("{\"access", 8);
            return false; // the connection ends mid-body
        });
    };
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    server_->Put(".*", handle);
    port_ = server_->bind_to_any_port("127.0.0.1");
    // Thrown before the thread starts: a joinable std::thread destroyed by the unwinding would end
    // the process.
    if (port_ <= 0) throw std::runtime_error("the fake account back end cannot bind a loopback port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing until the listening loop runs, so a quick stop would leave it blocked in accept.
    while (!server_->is_running())
        std::this_thread::yield();
}

FakeAccountBackend::~FakeAccountBackend() {
    server_->stop();
    thread_.join();
}

std::string FakeAccountBackend::url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

// Replaces an earlier reply for the same route; a request already past the lookup keeps its copy.
void FakeAccountBackend::on(const std::string& route, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[route] = std::move(reply);
}

std::vector<FakeAccountBackend::Request> FakeAccountBackend::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> FakeAccountBackend::routes() const {
    std::vector<std::string> out;
    for (const auto& request : requests())
        out.push_back(request.method + " " + request.target);
    return out;
}

Json FakeAccountBackend::user(const std::string& id, const std::optional<std::string>& email, Json metadata) {
    Json out = {{"id", id}, {"aud", "authenticated"}, {"role", "authenticated"}, {"user_metadata", metadata}};
    if (email) out["email"] = *email;
    return out;
}

Json FakeAccountBackend::session(Json user, const std::string& accessToken, const std::string& refreshToken,
                                 std::int64_t expiresIn) {
    return {{"access_token", accessToken},
            {"token_type", "bearer"},
            {"expires_in", expiresIn},
            {"refresh_token", refreshToken},
            {"user", std::move(user)}};
}

} // namespace kadro::testing
