// The maker's web service as the panel reads it (onboarding page, notifications, update information,
// manual, password reset) and the product-analytics service, whose events go to a file of the folder.
#include "StandIns/Services/ServicesStandIn.h"

#include <httplib.h>

#include <fstream>

namespace standin::services {

namespace {

using nlohmann::json;

const char* const doubleNote = "<p><em>Served by the services stand-in, a test double of the maker's web service.</em></p>";

std::string page(const std::string& title, const std::string& content) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>body{font-family:sans-serif;margin:2em;line-height:1.5}</style></head><body>" + doubleNote +
           "<h1>" + title + "</h1>" + content + "</body></html>";
}

const std::string onboarding = page(
    "Kadro in a few minutes",
    "<ol><li>Open the picture editor's AAF from the start screen, or drop it on the panel.</li>"
    "<li>Read the AAF check, then look over the classified tracks in the visualiser.</li>"
    "<li>Choose the session data and import: Kadro builds the tracks in the open session.</li></ol>"
    "<p><a href=\"kadro://skip_onboarding\">Skip the tour</a></p>");

const std::string manual = page("Kadro manual",
                                "<p>The manual is not part of this test double. The README of the project describes "
                                "how the panel runs here.</p>");

const std::string passwordReset =
    page("Reset your password", "<p>This test double sends no mail: sign up again, or use the account that "
                                "<code>scripts/run</code> printed.</p>");

void html(httplib::Server& server, const char* path, const std::string& content) {
    server.Get(path, [&content](const httplib::Request&, httplib::Response& response) {
        response.set_content(content, "text/html; charset=utf-8");
    });
}

void jsonAnswer(httplib::Server& server, const char* path, json body) {
    server.Get(path, [text = body.dump()](const httplib::Request&, httplib::Response& response) {
        response.set_content(text, "application/json");
    });
}

} // namespace

void ServicesStandIn::addWebRoutes() {
    auto& server = *server_;
    html(server, "/static/html/onboarding_kadro/kadro-onboarding.html", onboarding);
    html(server, "/manual", manual);
    html(server, "/reset-password", passwordReset);
    jsonAnswer(server, "/api/app/notifications", {{"notifications", json::array()}});
    jsonAnswer(server, "/api/app/notifications/latest", {{"notification", nullptr}});
    jsonAnswer(server, "/api/downloads/panel", {{"products", json::array()}});
}

void ServicesStandIn::addAnalytics() {
    server_->Post("/batch/", [this](const httplib::Request& request, httplib::Response& response) {
        const json in = json::parse(request.body, nullptr, false);
        if (!in.is_object() || !in.contains("api_key") || !in["api_key"].is_string() || !in.contains("batch") ||
            !in["batch"].is_array()) {
            response.status = 400;
            return response.set_content(R"({"error":"not a batch"})", "application/json");
        }
        std::string names;
        {
            std::lock_guard lock(stateMutex_);
            std::ofstream events(options_.folder / "analytics-events.jsonl", std::ios::app);
            for (const auto& event : in["batch"]) {
                events << event.dump() << '\n';
                if (event.is_object() && event.contains("event") && event["event"].is_string())
                    names += (names.empty() ? "" : ", ") + event["event"].get<std::string>();
            }
        }
        log_.line("analytics: " + std::to_string(in["batch"].size()) + " events (" + names + ")");
        response.set_content(R"({"status":1})", "application/json");
    });
}

} // namespace standin::services
