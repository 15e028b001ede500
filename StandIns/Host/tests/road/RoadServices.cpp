#include "StandIns/Host/tests/road/RoadServices.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace standin::testing {

namespace {

using nlohmann::json;

const char* const onboardingPage =
    "<!doctype html><html><body><h1>Kadro in a few minutes</h1>"
    "<a href=\"kadro://skip_onboarding\">Skip</a></body></html>";

json user() {
    return {{"id", "6d1c2a9e-3b4f-4e5a-9c8d-7e6f5a4b3c2d"},
            {"aud", "authenticated"},
            {"role", "authenticated"},
            {"email", RoadServices::email},
            {"user_metadata", {{"first_name", "Road"}, {"last_name", "Tester"}}}};
}

json session() {
    return {{"access_token", "road-access"},
            {"token_type", "bearer"},
            {"expires_in", 3600},
            {"refresh_token", "road-refresh"},
            {"user", user()}};
}

void answerJson(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

} // namespace

RoadServices::RoadServices() : server_(std::make_unique<httplib::Server>()) {
    auto& server = *server_;
    server.set_logger([this](const httplib::Request& request, const httplib::Response&) {
        log(request.method + " " + request.path);
    });
    server.Get("/static/html/onboarding_kadro/kadro-onboarding.html", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(onboardingPage, "text/html");
    });
    server.Get("/api/app/notifications", [](const httplib::Request&, httplib::Response& response) {
        answerJson(response, 200, json::array());
    });
    server.Post("/auth/v1/token", [](const httplib::Request& request, httplib::Response& response) {
        const auto body = json::parse(request.body, nullptr, false);
        const bool known = request.get_param_value("grant_type") == "password" && body.is_object() &&
                           body.value("email", "") == email && body.value("password", "") == password;
        if (request.get_param_value("grant_type") == "refresh_token" || known)
            answerJson(response, 200, session());
        else
            answerJson(response, 400, {{"error", "invalid_grant"}, {"error_description", "Invalid login credentials"}});
    });
    server.Get("/auth/v1/user", [](const httplib::Request&, httplib::Response& response) { answerJson(response, 200, user()); });
    server.Put("/auth/v1/user", [](const httplib::Request&, httplib::Response& response) { answerJson(response, 200, user()); });
    server.Post("/auth/v1/logout", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([&server] { server.listen_after_bind(); });
}

RoadServices::~RoadServices() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void RoadServices::log(const std::string& request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
}

std::vector<std::string> RoadServices::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool RoadServices::received(const std::string& request) const {
    const auto all = requests();
    return std::find(all.begin(), all.end(), request) != all.end();
}

} // namespace standin::testing
