#pragma once
// The services stand-in's accounts and sessions, kept in one JSON file of its folder and rewritten (in
// one step) after every change. Passwords are kept only as salted PBKDF2 digests and tokens as their
// SHA-256; sign-up codes and tokens are random. Not thread-safe: the server calls it under its own lock.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace standin::services {

class ServicesState {
public:
    struct Session {
        std::string accessToken;
        std::string refreshToken;
        std::int64_t expiresAt = 0;
        nlohmann::json user;
    };
    enum class SignUp { created, alreadyRegistered };
    enum class PasswordCheck { accepted, wrongCredentials, notConfirmed };

    // Reads `file` when it exists; throws std::runtime_error when it holds no state of ours.
    explicit ServicesState(std::filesystem::path file, std::int64_t tokenLifetimeSeconds = 3600);

    // A confirmed account, made or given the password anew.
    void ensureAccount(const std::string& email, const std::string& password);
    // An unconfirmed account and its new code (in `code`); a confirmed one is refused.
    SignUp signUp(const std::string& email, const std::string& password, const nlohmann::json& metadata,
                  std::string& code);
    // A new code for an unconfirmed account; none otherwise.
    std::optional<std::string> resendCode(const std::string& email);
    // Confirms the account when `code` is its current code, and opens a session.
    std::optional<Session> verify(const std::string& email, const std::string& code);

    PasswordCheck checkPassword(const std::string& email, const std::string& password) const;
    Session openSession(const std::string& email);
    // A new session in place of the one `refreshToken` belongs to (the old refresh token is spent).
    std::optional<Session> refresh(const std::string& refreshToken);
    // The user of a live access token.
    std::optional<nlohmann::json> userOf(const std::string& accessToken) const;
    // Merges `data` into the user's metadata; the user as it now stands.
    std::optional<nlohmann::json> updateMetadata(const std::string& accessToken, const nlohmann::json& data);
    // Ends every session of the access token's user.
    bool signOutEverywhere(const std::string& accessToken);

    static std::string randomHex(std::size_t bytes);

private:
    nlohmann::json* account(const std::string& email);
    const nlohmann::json* account(const std::string& email) const;
    nlohmann::json publicUser(const nlohmann::json& account) const;
    void save() const;

    std::filesystem::path file_;
    std::int64_t lifetime_;
    nlohmann::json state_; // {"accounts": {email: {...}}, "sessions": {refresh: {...}}}
};

} // namespace standin::services
