// The account back end's routes: sign-up with a code the log carries, password and refresh grants,
// the user, its metadata and sign-out, the "utils" row that configures the browser sign-in, and the
// browser sign-in page, which hands a refresh token to the daemon's loopback listener.
#include "StandIns/Services/ServicesStandIn.h"

#include <httplib.h>

#include <cctype>

namespace standin::services {

namespace {

using nlohmann::json;

void answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& response, int status, const char* code, const std::string& message) {
    answer(response, status, {{"code", status}, {"error_code", code}, {"msg", message}});
}

json sessionBody(const ServicesState::Session& session, std::int64_t lifetime) {
    return {{"access_token", session.accessToken}, {"token_type", "bearer"},    {"expires_in", lifetime},
            {"expires_at", session.expiresAt},     {"refresh_token", session.refreshToken}, {"user", session.user}};
}

json body(const httplib::Request& request) {
    json parsed = json::parse(request.body, nullptr, false);
    return parsed.is_object() ? parsed : json::object();
}

std::string text(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string bearer(const httplib::Request& request) {
    const auto header = request.get_header_value("Authorization");
    return header.starts_with("Bearer ") ? header.substr(7) : std::string();
}

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string signInPage(const std::string& loopback, const std::string& state, const std::string& problem) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in</title></head><body>"
           "<p><em>Services stand-in: a test double of the account back end.</em></p><h1>Sign in to Kadro</h1>" +
           (problem.empty() ? std::string() : "<p role=\"alert\">" + escaped(problem) + "</p>") +
           "<form method=\"post\" action=\"/browser-sign-in\">"
           "<input type=\"hidden\" name=\"loopback\" value=\"" + escaped(loopback) + "\">"
           "<input type=\"hidden\" name=\"loopback_state\" value=\"" + escaped(state) + "\">"
           "<label>Email <input name=\"email\" type=\"email\"></label> "
           "<label>Password <input name=\"password\" type=\"password\"></label> "
           "<button type=\"submit\">Sign In</button></form></body></html>";
}

// `text` as a query value: every byte but the unreserved ones percent-encoded.
std::string queryValue(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// A port number of the daemon's listener, which always lies on 127.0.0.1.
bool isPort(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const int port = std::stoi(text);
    return port > 0 && port < 65536;
}

} // namespace

void ServicesStandIn::addAccountRoutes() {
    auto& server = *server_;
    const auto lifetime = options_.tokenLifetimeSeconds;
    server.Post("/auth/v1/signup", [this](const httplib::Request& request, httplib::Response& response) {
        if (!keyed(request, response)) return;
        const json in = body(request);
        const auto email = text(in, "email"), password = text(in, "password");
        if (email.find('@') == std::string::npos) return refuse(response, 400, "validation_failed", "Unable to validate email address: invalid format");
        if (password.size() < 6) return refuse(response, 422, "weak_password", "Password should be at least 6 characters.");
        std::lock_guard lock(stateMutex_);
        std::string code;
        if (state_.signUp(email, password, in.value("data", json::object()), code) ==
            ServicesState::SignUp::alreadyRegistered)
            return refuse(response, 422, "user_already_exists", "User already registered");
        log_.line("mail to " + email + ": your sign-up code is " + code);
        answer(response, 200, {{"email", email}, {"confirmation_sent_at", "now"}});
    });
    server.Post("/auth/v1/verify", [this, lifetime](const httplib::Request& request, httplib::Response& response) {
        if (!keyed(request, response)) return;
        const json in = body(request);
        std::lock_guard lock(stateMutex_);
        const auto session = text(in, "type") == "signup" ? state_.verify(text(in, "email"), text(in, "token")) : std::nullopt;
        if (!session) return refuse(response, 403, "otp_expired", "Token has expired or is invalid");
        answer(response, 200, sessionBody(*session, lifetime));
    });
    server.Post("/auth/v1/resend", [this](const httplib::Request& request, httplib::Response& response) {
        if (!keyed(request, response)) return;
        const auto email = text(body(request), "email");
        std::lock_guard lock(stateMutex_);
        if (const auto code = state_.resendCode(email)) log_.line("mail to " + email + ": your sign-up code is " + *code);
        answer(response, 200, json::object());
    });
    server.Post("/auth/v1/token", [this, lifetime](const httplib::Request& request, httplib::Response& response) {
        if (!keyed(request, response)) return;
        const json in = body(request);
        const auto grant = request.get_param_value("grant_type");
        std::lock_guard lock(stateMutex_);
        if (grant == "refresh_token") {
            const auto session = state_.refresh(text(in, "refresh_token"));
            if (!session) return refuse(response, 400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
            return answer(response, 200, sessionBody(*session, lifetime));
        }
        if (grant != "password") return refuse(response, 400, "validation_failed", "unsupported grant_type");
        const auto email = text(in, "email");
        switch (state_.checkPassword(email, text(in, "password"))) {
        case ServicesState::PasswordCheck::wrongCredentials:
            return refuse(response, 400, "invalid_credentials", "Invalid login credentials");
        case ServicesState::PasswordCheck::notConfirmed:
            return refuse(response, 400, "email_not_confirmed", "Email not confirmed");
        case ServicesState::PasswordCheck::accepted:
            return answer(response, 200, sessionBody(state_.openSession(email), lifetime));
        }
    });
    server.Get("/auth/v1/user", [this](const httplib::Request& request, httplib::Response& response) {
        if (!keyed(request, response)) return;
        std::lock_guard lock(stateMutex_);
        const auto user = state_.userOf(bearer(request));
        if (!user) return refuse(response, 401, "bad_jwt", "invalid JWT: the session is unknown or expired");
        answer(response, 200, *user);
    });
    server.Put("/auth/v1/user", [this](const httplib::Request& request, httplib::Response& response) {
        if (!keyed(request, response)) return;
        std::lock_guard lock(stateMutex_);
        const auto user = state_.updateMetadata(bearer(request), body(request).value("data", json::object()));
        if (!user) return refuse(response, 401, "bad_jwt", "invalid JWT: the session is unknown or expired");
        answer(response, 200, *user);
    });
    server.Post("/auth/v1/logout", [this](const httplib::Request& request, httplib::Response& response) {
        if (!keyed(request, response)) return;
        std::lock_guard lock(stateMutex_);
        if (!state_.signOutEverywhere(bearer(request)))
            return refuse(response, 401, "bad_jwt", "invalid JWT: the session is unknown or expired");
        response.status = 204;
    });
    server.Get("/rest/v1/utils", [this](const httplib::Request& request, httplib::Response& response) {
        if (!keyed(request, response)) return;
        const json button = {{"url", url() + "/browser-sign-in?app={appname}"}, {"is_active", true},
                             {"button_color", 0xFF2D6CDF}};
        answer(response, 200, json::array({{{"dynamic_components", {{"login_button", button}}}}}));
    });
}

void ServicesStandIn::addBrowserSignIn() {
    auto& server = *server_;
    server.Get("/browser-sign-in", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(signInPage(request.get_param_value("loopback"), request.get_param_value("loopback_state"), {}),
                             "text/html");
    });
    server.Post("/browser-sign-in", [this](const httplib::Request& request, httplib::Response& response) {
        const auto loopback = request.get_param_value("loopback"), state = request.get_param_value("loopback_state");
        const auto email = request.get_param_value("email");
        if (!isPort(loopback) || state.empty()) {
            response.status = 400;
            return response.set_content(signInPage(loopback, state, "This sign-in did not come from Kadro."), "text/html");
        }
        std::lock_guard lock(stateMutex_);
        if (state_.checkPassword(email, request.get_param_value("password")) != ServicesState::PasswordCheck::accepted) {
            response.status = 401;
            return response.set_content(signInPage(loopback, state, "Invalid login credentials"), "text/html");
        }
        const auto session = state_.openSession(email);
        response.set_redirect("http://127.0.0.1:" + loopback + "/signin?token=" + queryValue(session.refreshToken) +
                              "&state=" + queryValue(state));
    });
}

} // namespace standin::services
