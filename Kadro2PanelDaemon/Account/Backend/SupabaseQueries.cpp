#include "Kadro2PanelDaemon/Account/Backend/SupabaseQueries.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Config/AppConfig.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <chrono>

namespace kadro {

namespace {

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const std::string* textMember(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

// The refusal's own words from an /auth/v1 error answer.
std::optional<std::string> refusalMessage(const std::string& body) {
    const Json answer = Json::parse(body, nullptr, false);
    for (const char* key : {"msg", "message", "error_description"})
        if (const auto* text = textMember(answer, key)) return *text;
    return std::nullopt;
}

BackendUserSession backendSession(const Json& session, const Json& user) {
    const auto* accessToken = textMember(session, "access_token");
    const auto* refreshToken = textMember(session, "refresh_token");
    const auto* id = textMember(user, "id");
    const auto uuid = id ? Uuid::parse(*id) : std::nullopt;
    if (!accessToken || !refreshToken || !uuid) throw BackendAuthError::unknown();
    BackendUserSession out;
    out.userId = UnicodeText::lowerCased(uuid->text());
    if (const auto* email = textMember(user, "email")) out.email = *email;
    if (user.contains("user_metadata"))
        if (const auto* product = textMember(user["user_metadata"], "product")) out.product = *product;
    out.accessToken = *accessToken;
    out.refreshToken = *refreshToken;
    return out;
}

bool isExpired(const Json& session) {
    const auto found = session.find("expires_at");
    return found != session.end() && found->is_number() && found->get<double>() <= double(nowSeconds());
}

// Runs a blocking operation; every failure that is not the back end's own becomes `unknown`.
template <class Fn> auto mapped(Fn&& fn) {
    try {
        return fn();
    } catch (const BackendAuthError&) {
        throw;
    } catch (const std::exception&) {
        throw BackendAuthError::unknown();
    }
}

} // namespace

// The blocking half: requests and the stored session, touched from worker threads.
class SupabaseQueries::Client {
public:
    Client(const Options& options, std::string_view address, std::string key)
        : http_(address, std::move(key), options.tuning), storage_(options.storageDirectory) {}

    // The answer's JSON for a 2xx status; otherwise the mapped failure.
    Json call(std::string_view method, const std::string& target, const std::optional<Json>& body,
              const std::optional<std::string>& bearer, const CancelToken& cancel) const {
        const auto response = http_.send(method, target, body, bearer, cancel);
        if (response.status >= 200 && response.status < 300) {
            if (response.body.empty()) return nullptr;
            Json answer = Json::parse(response.body, nullptr, false);
            if (answer.is_discarded()) throw BackendAuthError::unknown();
            return answer;
        }
        if (target.starts_with("/auth/v1/"))
            if (auto message = refusalMessage(response.body))
                throw BackendAuthError::rejected(std::move(*message));
        throw BackendAuthError::unknown();
    }

    // Keeps a session answer (with "expires_at" worked out when only "expires_in" came) and describes it.
    BackendUserSession keep(Json answer) {
        auto session = backendSession(answer, answer.value("user", Json()));
        if (!answer.contains("expires_at") && answer.contains("expires_in") &&
            answer["expires_in"].is_number())
            answer["expires_at"] = nowSeconds() + answer["expires_in"].get<std::int64_t>();
        std::lock_guard lock(sessionMutex_);
        storage_.store(storageKey, jsonText(answer, -1));
        return session;
    }

    BackendUserSession tokenGrant(const std::string& grant, const Json& body, const CancelToken& cancel) {
        return keep(call("POST", "/auth/v1/token?grant_type=" + grant, body, std::nullopt, cancel));
    }

    // The stored session, refreshed first when it has expired; a refresh the back end refuses forgets it.
    Json currentSession(const CancelToken& cancel) {
        std::lock_guard lock(refreshMutex_);
        Json session = storedSession().value_or(Json());
        if (!session.is_object()) throw BackendAuthError::unknown();
        if (!isExpired(session)) return session;
        const auto* refreshToken = textMember(session, "refresh_token");
        if (!refreshToken) throw BackendAuthError::unknown();
        try {
            tokenGrant("refresh_token", {{"refresh_token", *refreshToken}}, cancel);
        } catch (const BackendAuthError& error) {
            if (error.kind() == BackendAuthError::Kind::rejected) forget();
            throw;
        }
        return storedSession().value_or(Json());
    }

    // The stored session's access token while it is still valid.
    std::optional<std::string> validAccessToken() const {
        const auto session = storedSession();
        if (!session || isExpired(*session)) return std::nullopt;
        if (const auto* token = textMember(*session, "access_token")) return *token;
        return std::nullopt;
    }

    std::optional<Json> storedSession() const {
        std::lock_guard lock(sessionMutex_);
        const auto text = storage_.retrieve(storageKey);
        if (!text) return std::nullopt;
        Json session = Json::parse(*text, nullptr, false);
        if (!session.is_object()) return std::nullopt;
        return session;
    }

    void forget() {
        std::lock_guard lock(sessionMutex_);
        storage_.remove(storageKey);
    }

    std::mutex& refreshMutex() { return refreshMutex_; }

private:
    BackendHttpClient http_;
    PanelSharedSessionStorage storage_;
    mutable std::mutex sessionMutex_; // the storage's session entry
    std::mutex refreshMutex_;         // one refresh or sign-out at a time
};

SupabaseQueries::SupabaseQueries(Options options) : options_(std::move(options)) {}

SupabaseQueries::~SupabaseQueries() = default;

SupabaseQueries::Client& SupabaseQueries::client() {
    if (!client_)
        client_ = std::make_shared<Client>(options_, AppConfig::require("SUPABASE_URL"),
                                           AppConfig::require("SUPABASE_ANON_KEY"));
    return *client_;
}

asio::awaitable<void> SupabaseQueries::signUp(std::string firstName, std::string lastName, std::string email,
                                              std::string password) {
    client();
    Json body = {{"email", std::move(email)},
                 {"password", std::move(password)},
                 {"data", {{"first_name", std::move(firstName)}, {"last_name", std::move(lastName)}}}};
    auto work = [c = client_, body = std::move(body)](CancelToken cancel) {
        mapped([&] { c->call("POST", "/auth/v1/signup", body, std::nullopt, cancel); });
    };
    auto operation = runOn(WorkerPool::shared(), std::move(work));
    co_await std::move(operation);
}

asio::awaitable<std::optional<BackendUserSession>> SupabaseQueries::verifySignUpCode(std::string email,
                                                                                     std::string code) {
    client();
    Json body = {{"type", "signup"}, {"email", std::move(email)}, {"token", std::move(code)}};
    auto work = [c = client_, body = std::move(body)](CancelToken cancel) {
        return mapped([&]() -> std::optional<BackendUserSession> {
            Json answer = c->call("POST", "/auth/v1/verify", body, std::nullopt, cancel);
            if (!textMember(answer, "access_token")) return std::nullopt; // a user without a session
            return c->keep(std::move(answer));
        });
    };
    auto operation = runOn(WorkerPool::shared(), std::move(work));
    co_return co_await std::move(operation);
}

asio::awaitable<void> SupabaseQueries::resendSignUpCode(std::string email) {
    client();
    Json body = {{"type", "signup"}, {"email", std::move(email)}};
    auto work = [c = client_, body = std::move(body)](CancelToken cancel) {
        mapped([&] { c->call("POST", "/auth/v1/resend", body, std::nullopt, cancel); });
    };
    auto operation = runOn(WorkerPool::shared(), std::move(work));
    co_await std::move(operation);
}

asio::awaitable<BackendUserSession> SupabaseQueries::signIn(std::string email, std::string password) {
    client();
    Json body = {{"email", std::move(email)}, {"password", std::move(password)}};
    auto work = [c = client_, body = std::move(body)](CancelToken cancel) {
        return mapped([&] { return c->tokenGrant("password", body, cancel); });
    };
    auto operation = runOn(WorkerPool::shared(), std::move(work));
    co_return co_await std::move(operation);
}

asio::awaitable<BackendUserSession> SupabaseQueries::signInWithRefreshToken(std::string refreshToken) {
    client();
    Json body = {{"refresh_token", std::move(refreshToken)}};
    auto work = [c = client_, body = std::move(body)](CancelToken cancel) {
        return mapped([&] { return c->tokenGrant("refresh_token", body, cancel); });
    };
    auto operation = runOn(WorkerPool::shared(), std::move(work));
    co_return co_await std::move(operation);
}

asio::awaitable<std::optional<BackendUserSession>> SupabaseQueries::verifiedSession() {
    client();
    try {
        auto work = [c = client_](CancelToken cancel) {
            return mapped([&]() -> std::optional<BackendUserSession> {
                const Json session = c->currentSession(cancel);
                const auto* token = textMember(session, "access_token");
                if (!token) throw BackendAuthError::unknown();
                return backendSession(session, c->call("GET", "/auth/v1/user", std::nullopt, *token, cancel));
            });
        };
        auto operation = runOn(WorkerPool::shared(), std::move(work));
        co_return co_await std::move(operation);
    } catch (const BackendAuthError& error) {
        Log::network().info("[Auth] No verified session: " + error.text());
    }
    co_return std::nullopt;
}

asio::awaitable<void> SupabaseQueries::setProductMetadata(std::string product) {
    client();
    Json body = {{"data", {{"product", std::move(product)}}}};
    auto work = [c = client_, body = std::move(body)](CancelToken cancel) {
        mapped([&] {
            const Json session = c->currentSession(cancel);
            const auto* token = textMember(session, "access_token");
            if (!token) throw BackendAuthError::unknown();
            c->call("PUT", "/auth/v1/user", body, *token, cancel);
        });
    };
    auto operation = runOn(WorkerPool::shared(), std::move(work));
    co_await std::move(operation);
}

asio::awaitable<void> SupabaseQueries::signOut() {
    client();
    auto work = [c = client_](CancelToken cancel) {
        std::optional<BackendAuthError> failure;
        try {
            if (c->storedSession()) {
                const Json session = c->currentSession(cancel);
                const auto* token = textMember(session, "access_token");
                if (!token) throw BackendAuthError::unknown();
                c->call("POST", "/auth/v1/logout?scope=global", std::nullopt, *token, cancel);
            }
        } catch (const BackendAuthError& error) {
            failure = error;
        } catch (const std::exception&) {
            failure = BackendAuthError::unknown();
        }
        std::lock_guard lock(c->refreshMutex());
        c->forget();
        if (failure) throw *failure;
    };
    auto operation = runOn(WorkerPool::shared(), std::move(work));
    co_await std::move(operation);
}

asio::awaitable<std::optional<WebLoginButton>> SupabaseQueries::googleLoginButton() {
    client();
    try {
        auto work = [c = client_](CancelToken cancel) {
            return mapped([&] {
                const Json rows = c->call("GET", "/rest/v1/utils?select=*&limit=1", std::nullopt,
                                          c->validAccessToken(), cancel);
                return WebLoginButton::fromUtilsRows(rows);
            });
        };
        auto operation = runOn(WorkerPool::shared(), std::move(work));
        co_return co_await std::move(operation);
    } catch (const BackendAuthError& error) {
        Log::network().info("[Auth] Google button unreadable: " + error.text());
    }
    co_return std::nullopt;
}

} // namespace kadro
