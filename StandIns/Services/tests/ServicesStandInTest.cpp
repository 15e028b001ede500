// The services stand-in program, run as a child and spoken to over HTTP as the clients speak.
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ChildProcess.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using kadro::testing::ChildProcess;
using kadro::testing::ScratchFolder;

std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program on a free port with the folder `folder`/services, and a client for it.
class Services {
public:
    explicit Services(const ScratchFolder& folder, std::vector<std::string> extra = {},
                      const std::optional<std::map<std::string, std::string>>& environment = std::nullopt)
        : root_(folder.path()), output_(root_ / ("out-" + std::to_string(++runs_))) {
        std::vector<std::string> arguments{"--folder", (root_ / "services").string(), "--anon-key", "anon"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        process_.emplace(kadro::testing::build::servicesProgram, arguments,
                         ChildProcess::Streams{output_, root_ / "errors"}, environment);
        std::smatch found;
        const std::regex address("listening on http://127\\.0\\.0\\.1:([0-9]+)");
        std::string first;
        kadro::testing::waitUntil(
            [&] {
                return std::regex_search(first = contents(output_), found, address) || !process_->running();
            },
            std::chrono::seconds(20), std::chrono::milliseconds(10));
        if (found.empty()) throw std::runtime_error("no address: " + contents(root_ / "errors"));
        port_ = std::stoi(found[1]);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    }
    ~Services() { stop(); }
    void stop() {
        process_->signal(SIGTERM);
        EXPECT_EQ(process_->exitStatus(), 0);
    }

    int port() const { return port_; }
    httplib::Result call(const std::string& method, const std::string& path, const json& body = nullptr,
                         const std::string& bearer = {}, bool keyed = true) {
        httplib::Headers headers;
        if (keyed) headers.emplace("apikey", "anon");
        if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
        const auto text = body.is_null() ? std::string() : body.dump();
        if (method == "GET") return client_->Get(path, headers);
        if (method == "PUT") return client_->Put(path, headers, text, "application/json");
        return client_->Post(path, headers, text, "application/json");
    }
    // The code of the last mail to `email` in the log.
    std::string codeFor(const std::string& email) const {
        std::smatch found;
        const std::regex mail("mail to " + email + ": your sign-up code is ([0-9]{6})");
        std::string log = contents(root_ / "services" / "services.log"), code;
        for (auto it = log.cbegin(); std::regex_search(it, log.cend(), found, mail); it = found.suffix().first)
            code = found[1];
        return code;
    }

private:
    fs::path root_;
    fs::path output_;
    static inline int runs_ = 0;
    std::optional<ChildProcess> process_;
    int port_ = 0;
    std::unique_ptr<httplib::Client> client_;
};

json bodyOf(const httplib::Result& result) { return json::parse(result->body, nullptr, false); }

TEST(ServicesStandIn, SignsUpWithTheLoggedCodeThenRefreshesAndSignsOut) {
    ScratchFolder folder;
    Services services(folder);
    const json signUp = {{"email", "new@example.com"}, {"password", "secret-1"}, {"data", {{"first_name", "Ada"}}}};
    ASSERT_EQ(services.call("POST", "/auth/v1/signup", signUp)->status, 200);
    const auto code = services.codeFor("new@example.com");
    ASSERT_EQ(code.size(), 6u);
    // Before the code the account cannot sign in; a wrong code is refused and keeps the right one.
    EXPECT_EQ(bodyOf(services.call("POST", "/auth/v1/token?grant_type=password", {{"email", "new@example.com"}, {"password", "secret-1"}}))["msg"],
              "Email not confirmed");
    const auto wrong = services.call("POST", "/auth/v1/verify", {{"type", "signup"}, {"email", "new@example.com"}, {"token", code == "000000" ? "111111" : "000000"}});
    EXPECT_EQ(wrong->status, 403);
    const auto verified = services.call("POST", "/auth/v1/verify", {{"type", "signup"}, {"email", "New@Example.com"}, {"token", code}});
    ASSERT_EQ(verified->status, 200) << verified->body;
    const json session = bodyOf(verified);
    EXPECT_EQ(session["user"]["user_metadata"]["first_name"], "Ada");
    const std::string access = session["access_token"], refresh = session["refresh_token"];
    EXPECT_EQ(bodyOf(services.call("GET", "/auth/v1/user", nullptr, access))["email"], "new@example.com");
    EXPECT_EQ(bodyOf(services.call("PUT", "/auth/v1/user", {{"data", {{"product", "kadro"}}}}, access))["user_metadata"],
              json({{"first_name", "Ada"}, {"product", "kadro"}}));

    // A refresh hands out new tokens and spends the old refresh token.
    const auto refreshed = services.call("POST", "/auth/v1/token?grant_type=refresh_token", {{"refresh_token", refresh}});
    ASSERT_EQ(refreshed->status, 200);
    EXPECT_NE(bodyOf(refreshed)["refresh_token"], refresh);
    EXPECT_EQ(services.call("POST", "/auth/v1/token?grant_type=refresh_token", {{"refresh_token", refresh}})->status, 400);

    // Signing out ends every session of the user.
    const std::string newer = bodyOf(refreshed)["access_token"];
    EXPECT_EQ(services.call("POST", "/auth/v1/logout?scope=global", nullptr, newer)->status, 204);
    EXPECT_EQ(services.call("GET", "/auth/v1/user", nullptr, newer)->status, 401);
    EXPECT_EQ(services.call("GET", "/auth/v1/user", nullptr, access)->status, 401);
}

TEST(ServicesStandIn, RefusesAsTheBackEndDoes) {
    ScratchFolder folder;
    Services services(folder, {"--account", "ready@example.com"},
                      std::map<std::string, std::string>{{"KADRO_SERVICES_ACCOUNT_PASSWORD", "ready-pass"}});
    struct Case {
        const char* what;
        std::string path;
        json body;
        bool keyed;
        int status;
        const char* message;
    };
    const std::vector<Case> cases{
        {"no key", "/auth/v1/token?grant_type=password", {{"email", "ready@example.com"}, {"password", "ready-pass"}}, false, 401, nullptr},
        {"wrong password", "/auth/v1/token?grant_type=password", {{"email", "ready@example.com"}, {"password", "nope"}}, true, 400, "Invalid login credentials"},
        {"unknown user", "/auth/v1/token?grant_type=password", {{"email", "who@example.com"}, {"password", "ready-pass"}}, true, 400, "Invalid login credentials"},
        {"taken address", "/auth/v1/signup", {{"email", "READY@example.com"}, {"password", "another"}}, true, 422, "User already registered"},
        {"short password", "/auth/v1/signup", {{"email", "short@example.com"}, {"password", "abc"}}, true, 422, "Password should be at least 6 characters."},
        {"unknown refresh token", "/auth/v1/token?grant_type=refresh_token", {{"refresh_token", "made-up"}}, true, 400, nullptr},
        {"the ready account", "/auth/v1/token?grant_type=password", {{"email", "ready@example.com"}, {"password", "ready-pass"}}, true, 200, nullptr},
    };
    for (const auto& c : cases) {
        const auto result = services.call("POST", c.path, c.body, {}, c.keyed);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
        if (c.message) {
            EXPECT_EQ(bodyOf(result)["msg"], c.message) << c.what;
        }
    }
}

TEST(ServicesStandIn, StateSurvivesARestartWithNoPasswordOrTokenInTheClear) {
    ScratchFolder folder;
    std::string refresh;
    {
        Services services(folder);
        services.call("POST", "/auth/v1/signup", {{"email", "keep@example.com"}, {"password", "keep-secret"}});
        const auto verified = services.call("POST", "/auth/v1/verify", {{"type", "signup"}, {"email", "keep@example.com"}, {"token", services.codeFor("keep@example.com")}});
        ASSERT_EQ(verified->status, 200);
        refresh = bodyOf(verified)["refresh_token"];
        const auto state = contents(folder / "services" / "state.json");
        for (const std::string& secret : {std::string("keep-secret"), refresh, bodyOf(verified)["access_token"].get<std::string>()})
            EXPECT_EQ(state.find(secret), std::string::npos) << secret << " in\n" << state;
    }
    Services again(folder);
    EXPECT_EQ(again.call("POST", "/auth/v1/token?grant_type=refresh_token", {{"refresh_token", refresh}})->status, 200);
    EXPECT_EQ(again.call("POST", "/auth/v1/token?grant_type=password", {{"email", "keep@example.com"}, {"password", "keep-secret"}})->status, 200);

    // A folder whose state file is not the stand-in's is refused, not overwritten.
    std::ofstream(folder / "services" / "state.json", std::ios::trunc) << "[1, 2]";
    again.stop();
    ChildProcess foreign(kadro::testing::build::servicesProgram,
                         {"--folder", (folder / "services").string(), "--anon-key", "anon"}, {folder / "o", folder / "e"});
    EXPECT_EQ(foreign.exitStatus(), 1);
    EXPECT_EQ(contents(folder / "services" / "state.json"), "[1, 2]");
}

TEST(ServicesStandIn, BrowserSignInHandsARefreshTokenToTheLoopbackListener) {
    ScratchFolder folder;
    Services services(folder, {"--account", "web@example.com"},
                      std::map<std::string, std::string>{{"KADRO_SERVICES_ACCOUNT_PASSWORD", "web-pass"}});
    const json rows = bodyOf(services.call("GET", "/rest/v1/utils?select=*&limit=1"));
    const std::string url = rows[0]["dynamic_components"]["login_button"]["url"];
    EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(services.port()) + "/browser-sign-in?app={appname}");
    EXPECT_TRUE(rows[0]["dynamic_components"]["login_button"]["is_active"].get<bool>());

    httplib::Client browser("127.0.0.1", services.port());
    const auto page = browser.Get("/browser-sign-in?app=Kadro&loopback=40001&loopback_state=s%22t");
    ASSERT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("value=\"s&quot;t\""), std::string::npos) << page->body;
    const auto form = [&](const std::string& loopback, const std::string& password) {
        return browser.Post("/browser-sign-in", "loopback=" + loopback + "&loopback_state=s%22t&email=web%40example.com&password=" + password,
                            "application/x-www-form-urlencoded");
    };
    const auto signedIn = form("40001", "web-pass");
    ASSERT_EQ(signedIn->status, 302);
    std::smatch found;
    const auto location = signedIn->get_header_value("Location");
    // (the client reads the Location header decoded)
    ASSERT_TRUE(std::regex_match(location, found, std::regex("http://127\\.0\\.0\\.1:40001/signin\\?token=([0-9a-f]+)&state=s\"t")))
        << location;
    EXPECT_EQ(services.call("POST", "/auth/v1/token?grant_type=refresh_token", {{"refresh_token", found[1].str()}})->status, 200);
    EXPECT_EQ(form("40001", "wrong")->status, 401);
    // Only a port of this machine's loopback address is a destination.
    EXPECT_EQ(form("evil.example.com", "web-pass")->status, 400);
}

TEST(ServicesStandIn, ServesTheWebPagesAndTakesAnalyticsEvents) {
    ScratchFolder folder;
    Services services(folder);
    const auto tour = services.call("GET", "/static/html/onboarding_kadro/kadro-onboarding.html");
    ASSERT_EQ(tour->status, 200);
    EXPECT_NE(tour->body.find("test double"), std::string::npos);
    EXPECT_NE(tour->body.find("kadro://skip_onboarding"), std::string::npos);
    EXPECT_EQ(bodyOf(services.call("GET", "/api/app/notifications?product=kadro&surface=panel&limit=10")), json({{"notifications", json::array()}}));
    EXPECT_EQ(bodyOf(services.call("GET", "/api/app/notifications/latest?product=kadro&surface=panel")), json({{"notification", nullptr}}));
    EXPECT_EQ(bodyOf(services.call("GET", "/api/downloads/panel")), json({{"products", json::array()}}));
    EXPECT_EQ(services.call("GET", "/manual")->status, 200);

    const json batch = {{"api_key", "k"}, {"batch", {{{"event", "app_opened"}}, {{"event", "import_finished"}}}}};
    EXPECT_EQ(services.call("POST", "/batch/", batch, {}, false)->status, 200);
    EXPECT_EQ(services.call("POST", "/batch/", json({{"batch", 3}}), {}, false)->status, 400);
    EXPECT_EQ(contents(folder / "services" / "analytics-events.jsonl"),
              "{\"event\":\"app_opened\"}\n{\"event\":\"import_finished\"}\n");
    EXPECT_NE(contents(folder / "services" / "services.log").find("analytics: 2 events (app_opened, import_finished)"), std::string::npos);
}

} // namespace
