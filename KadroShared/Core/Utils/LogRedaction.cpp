/*
 * Copies a message while replacing secrets with the mask. redact first masks the registered values
 * wherever they stand, then walks the result word by word. A word shaped like a web token is
 * replaced itself; any other is copied and passed to secretAfter, which decides whether a
 * credential or an assigned value follows and returns its range. The registered values are shared
 * by all threads and touched only under secretsMutex.
 */
#include "KadroShared/Core/Utils/LogRedaction.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <vector>

namespace kadro {

namespace {

struct Range {
    std::size_t begin;
    std::size_t end;
};

std::mutex secretsMutex;
std::vector<std::string>& registeredSecrets() {
    static std::vector<std::string> secrets;
    return secrets;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
// Dots and dashes belong to a word so that a web token, or a key such as x-api-key, is taken
// whole.
bool isWordChar(char c) { return isAlnum(c) || c == '_' || c == '-' || c == '.'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isCredentialChar(char c) { return isWordChar(c) || c == '~' || c == '+' || c == '/' || c == '='; }
bool endsValue(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ';' || c == '&' || c == '}' ||
           c == ']' || c == ')' || c == '"' || c == '\'';
}

// Lower-case letters and digits only: "SUPABASE_ANON_KEY" -> "supabaseanonkey".
std::string squeezed(std::string_view key) {
    std::string out;
    for (char c : key)
        if (isAlnum(c)) out.push_back(lower(c));
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

bool looksLikeWebToken(std::string_view word) {
    return word.size() >= 20 && word.substr(0, 3) == "eyJ" && std::count(word.begin(), word.end(), '.') >= 2;
}

// The credential after an authorisation scheme: blanks, then a run of credential characters.
std::optional<Range> credentialAfter(std::string_view text, std::size_t pos) {
    std::size_t p = pos;
    while (p < text.size() && isBlank(text[p])) ++p;
    // At least one blank must separate scheme and credential; "Bearer" at the end of the text
    // yields nothing.
    if (p == pos) return std::nullopt;
    std::size_t end = p;
    while (end < text.size() && isCredentialChar(text[end])) ++end;
    if (end == p) return std::nullopt;
    return Range{p, end};
}

// The value assigned after a key: an optional closing quote, ":" or "=", then a quoted text or a bare run.
std::optional<Range> assignedValueAfter(std::string_view text, std::size_t pos, bool equalsOnly) {
    std::size_t p = pos;
    // Skips the closing quote of a JSON key: in "token":"abc" the scan starts right after the word
    // token.
    if (p < text.size() && (text[p] == '"' || text[p] == '\'')) ++p;
    while (p < text.size() && isBlank(text[p])) ++p;
    if (p >= text.size() || !(text[p] == '=' || (!equalsOnly && text[p] == ':'))) return std::nullopt;
    ++p;
    while (p < text.size() && isBlank(text[p])) ++p;
    if (p >= text.size()) return std::nullopt;
    if (text[p] == '"' || text[p] == '\'') {
        const std::size_t close = text.find(text[p], p + 1);
        // A quoted value that is never closed counts to the end of the text, so a cut-off message
        // still has it masked.
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        if (end == p + 1) return std::nullopt;
        return Range{p + 1, end};
    }
    std::size_t end = p;
    while (end < text.size() && !endsValue(text[end])) ++end;
    if (end == p) return std::nullopt;
    return Range{p, end};
}

std::optional<Range> secretAfter(std::string_view word, std::string_view text, std::size_t end) {
    if (equalsIgnoringCase(word, "bearer") || equalsIgnoringCase(word, "basic")) {
        if (auto credential = credentialAfter(text, end)) return credential;
    }
    // A plain "code" is too common for the colon form: "code: 5" stays readable, "code=abc" is
    // masked.
    if (equalsIgnoringCase(word, "code")) return assignedValueAfter(text, end, true);
    if (!LogRedaction::isSecretKeyName(word)) return std::nullopt;
    auto value = assignedValueAfter(text, end, false);
    // "Authorization: Bearer <credential>": the credential goes with the scheme.
    if (value) {
        // For "Authorization: Bearer abc" the bare value is only "Bearer"; moving its end to that
        // of the credential masks both together.
        const std::string_view scheme = text.substr(value->begin, value->end - value->begin);
        if (equalsIgnoringCase(scheme, "bearer") || equalsIgnoringCase(scheme, "basic"))
            if (auto credential = credentialAfter(text, value->end)) value->end = credential->end;
    }
    return value;
}

std::string withKnownSecretsMasked(std::string_view message) {
    std::string text(message);
    std::lock_guard lock(secretsMutex);
    for (const auto& secret : registeredSecrets()) {
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), LogRedaction::mask);
            // Steps past the mask just written; a secret such as "redacted", which the mask
            // contains, would otherwise be found again without end.
            at += LogRedaction::mask.size();
        }
    }
    return text;
}

} // namespace

bool LogRedaction::isSecretKeyName(std::string_view key) {
    static constexpr std::array<std::string_view, 12> containing = {
        "password", "passwd", "passphrase", "secret", "token", "apikey",
        "anonkey", "privatekey", "accesskey", "credential", "authorization", "cookie"};
    // Matched as a whole name, since short ones occur inside harmless words: "hotplug" contains
    // "otp".
    static constexpr std::array<std::string_view, 11> exactly = {
        "otp", "totp", "otpcode", "passcode", "authcode", "authorizationcode", "verificationcode",
        "onetimecode", "mfacode", "codeverifier", "pwd"};
    const std::string name = squeezed(key);
    if (name.empty()) return false;
    for (auto part : containing)
        if (name.find(part) != std::string::npos) return true;
    return std::find(exactly.begin(), exactly.end(), name) != exactly.end();
}

void LogRedaction::addSecret(std::string value) {
    // Short values would mask ordinary text, and an empty one would match at every position and
    // never let the masking loop end.
    if (value.size() < 8) return;
    std::lock_guard lock(secretsMutex);
    auto& secrets = registeredSecrets();
    if (std::find(secrets.begin(), secrets.end(), value) == secrets.end()) secrets.push_back(std::move(value));
}

std::string LogRedaction::redact(std::string_view message) {
    // Done before the text is split into words, so a secret holding blanks or punctuation is still
    // found whole.
    const std::string text = withKnownSecretsMasked(message);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isWordChar(text[i])) {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isWordChar(text[end])) ++end;
        const std::string_view word(text.data() + i, end - i);
        if (looksLikeWebToken(word)) {
            out += mask;
            i = end;
            continue;
        }
        out += word;
        i = end;
        if (auto secret = secretAfter(word, text, end)) {
            // Keeps the separator and opening quote, then resumes at the value's end. In
            // password="a b" the word ends at 8 and the value runs from 10 to 13, so both quotes
            // stay around the mask.
            out.append(text, end, secret->begin - end);
            out += mask;
            i = secret->end;
        }
    }
    return out;
}

} // namespace kadro
