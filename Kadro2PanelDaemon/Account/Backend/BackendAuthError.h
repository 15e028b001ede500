#pragma once
// A failure of the account back end as the rest of the daemon sees it.
#include "KadroShared/Core/Coding/EnumTexts.h"

#include <stdexcept>
#include <string>

namespace kadro {

class BackendAuthError : public std::runtime_error {
public:
    // rejected: the authentication service refused (credentials, a code) and said why;
    // network: the request did not get through; unknown: anything else (decoding, table reads).
    enum class Kind { rejected, network, unknown };

    static BackendAuthError rejected(std::string message) { return {Kind::rejected, std::move(message)}; }
    static BackendAuthError network() { return {Kind::network, {}}; }
    static BackendAuthError unknown() { return {Kind::unknown, {}}; }

    Kind kind() const { return kind_; }
    // The service's own words for `rejected`; empty otherwise.
    const std::string& message() const { return message_; }
    // The case name; for log lines, which never carry the service's words.
    std::string text() const;

    bool operator==(const BackendAuthError& other) const {
        return kind_ == other.kind_ && message_ == other.message_;
    }

private:
    BackendAuthError(Kind kind, std::string message);

    Kind kind_;
    std::string message_;
};

template <> struct EnumTexts<BackendAuthError::Kind> {
    using K = BackendAuthError::Kind;
    static constexpr auto table =
        textTable<K>({{K::rejected, "rejected"}, {K::network, "network"}, {K::unknown, "unknown"}});
};

} // namespace kadro
