#include "StandIns/Services/ServicesState.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

namespace standin::services {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string hex(const unsigned char* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string digest(const std::string& password, const std::string& salt) {
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), 100000, EVP_sha256(), sizeof out, out) != 1)
        throw std::runtime_error("cannot derive a password digest");
    return hex(out, sizeof out);
}

// Tokens are kept as their SHA-256 only.
std::string tokenDigest(const std::string& token) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(token.data(), token.size(), out, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("cannot digest a token");
    return hex(out, size);
}

bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// A six-digit code, as the e-mail would carry it.
std::string sixDigits() {
    unsigned char bytes[4];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
    const std::uint32_t value = (std::uint32_t(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
    std::string code = std::to_string(value % 1000000);
    return std::string(6 - code.size(), '0') + code;
}

// A random identifier in the 8-4-4-4-12 form.
std::string uuid() {
    std::string h = ServicesState::randomHex(16);
    h[12] = '4';
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

void setPassword(json& account, const std::string& password) {
    account["salt"] = ServicesState::randomHex(16);
    account["digest"] = digest(password, account["salt"].get<std::string>());
}

} // namespace

std::string ServicesState::randomHex(std::size_t size) {
    std::string out;
    unsigned char bytes[64];
    while (size > 0) {
        const std::size_t n = std::min(size, sizeof bytes);
        if (RAND_bytes(bytes, int(n)) != 1) throw std::runtime_error("no random bytes");
        out += hex(bytes, n);
        size -= n;
    }
    return out;
}

ServicesState::ServicesState(fs::path file, std::int64_t tokenLifetimeSeconds)
    : file_(std::move(file)), lifetime_(tokenLifetimeSeconds),
      state_({{"accounts", json::object()}, {"sessions", json::object()}}) {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_);
    json read = json::parse(in, nullptr, false);
    if (!read.is_object() || !read.contains("accounts") || !read["accounts"].is_object() || !read.contains("sessions") ||
        !read["sessions"].is_object())
        throw std::runtime_error(file_.string() + " holds no services stand-in state");
    state_ = std::move(read);
}

json* ServicesState::account(const std::string& email) {
    auto& accounts = state_["accounts"];
    const auto found = accounts.find(lowered(email));
    return found == accounts.end() ? nullptr : &*found;
}

const json* ServicesState::account(const std::string& email) const {
    const auto& accounts = state_["accounts"];
    const auto found = accounts.find(lowered(email));
    return found == accounts.end() ? nullptr : &*found;
}

json ServicesState::publicUser(const json& account) const {
    json user = {{"id", account["id"]},
                 {"aud", "authenticated"},
                 {"role", "authenticated"},
                 {"email", account["email"]},
                 {"user_metadata", account["metadata"]}};
    if (account["confirmed"].get<bool>()) user["email_confirmed_at"] = account["confirmedAt"];
    return user;
}

void ServicesState::ensureAccount(const std::string& email, const std::string& password) {
    json* existing = account(email);
    if (!existing) {
        state_["accounts"][lowered(email)] = {{"id", uuid()}, {"email", lowered(email)}, {"metadata", json::object()}};
        existing = account(email);
    }
    setPassword(*existing, password);
    (*existing)["confirmed"] = true;
    (*existing)["confirmedAt"] = now();
    existing->erase("code");
    save();
}

ServicesState::SignUp ServicesState::signUp(const std::string& email, const std::string& password,
                                            const json& metadata, std::string& code) {
    if (const json* existing = account(email); existing && (*existing)["confirmed"].get<bool>())
        return SignUp::alreadyRegistered;
    json entry = {{"id", uuid()}, {"email", lowered(email)}, {"confirmed", false},
                  {"metadata", metadata.is_object() ? metadata : json::object()}};
    setPassword(entry, password);
    code = sixDigits();
    entry["code"] = code;
    state_["accounts"][lowered(email)] = std::move(entry);
    save();
    return SignUp::created;
}

std::optional<std::string> ServicesState::resendCode(const std::string& email) {
    json* existing = account(email);
    if (!existing || (*existing)["confirmed"].get<bool>()) return std::nullopt;
    const auto code = sixDigits();
    (*existing)["code"] = code;
    save();
    return code;
}

std::optional<ServicesState::Session> ServicesState::verify(const std::string& email, const std::string& code) {
    json* existing = account(email);
    if (!existing || !existing->contains("code") || !sameText((*existing)["code"].get<std::string>(), code))
        return std::nullopt;
    existing->erase("code");
    (*existing)["confirmed"] = true;
    (*existing)["confirmedAt"] = now();
    return openSession(email);
}

ServicesState::PasswordCheck ServicesState::checkPassword(const std::string& email, const std::string& password) const {
    const json* existing = account(email);
    if (!existing || !sameText(digest(password, (*existing)["salt"].get<std::string>()),
                               (*existing)["digest"].get<std::string>()))
        return PasswordCheck::wrongCredentials;
    return (*existing)["confirmed"].get<bool>() ? PasswordCheck::accepted : PasswordCheck::notConfirmed;
}

ServicesState::Session ServicesState::openSession(const std::string& email) {
    const json& owner = *account(email);
    Session session{randomHex(24), randomHex(24), now() + lifetime_, publicUser(owner)};
    state_["sessions"][tokenDigest(session.refreshToken)] = {
        {"email", owner["email"]}, {"access", tokenDigest(session.accessToken)}, {"expiresAt", session.expiresAt}};
    save();
    return session;
}

std::optional<ServicesState::Session> ServicesState::refresh(const std::string& refreshToken) {
    auto& sessions = state_["sessions"];
    const auto found = sessions.find(tokenDigest(refreshToken));
    if (found == sessions.end()) return std::nullopt;
    const std::string email = (*found)["email"];
    sessions.erase(found);
    if (!account(email)) return std::nullopt;
    return openSession(email);
}

std::optional<json> ServicesState::userOf(const std::string& accessToken) const {
    const auto wanted = tokenDigest(accessToken);
    for (const auto& [refresh, session] : state_["sessions"].items()) {
        if (!sameText(session["access"].get<std::string>(), wanted)) continue;
        if (session["expiresAt"].get<std::int64_t>() <= now()) return std::nullopt;
        if (const json* owner = account(session["email"].get<std::string>())) return publicUser(*owner);
    }
    return std::nullopt;
}

std::optional<json> ServicesState::updateMetadata(const std::string& accessToken, const json& data) {
    const auto user = userOf(accessToken);
    if (!user) return std::nullopt;
    json& owner = *account((*user)["email"].get<std::string>());
    if (data.is_object()) owner["metadata"].update(data);
    save();
    return publicUser(owner);
}

bool ServicesState::signOutEverywhere(const std::string& accessToken) {
    const auto user = userOf(accessToken);
    if (!user) return false;
    auto& sessions = state_["sessions"];
    for (auto it = sessions.begin(); it != sessions.end();)
        it = (*it)["email"] == (*user)["email"] ? sessions.erase(it) : std::next(it);
    save();
    return true;
}

void ServicesState::save() const {
    const fs::path staging = file_.string() + ".new";
    {
        std::ofstream out(staging, std::ios::trunc);
        out << state_.dump(2) << '\n';
        if (!out) throw std::runtime_error("cannot write " + staging.string());
    }
    fs::rename(staging, file_);
}

} // namespace standin::services
