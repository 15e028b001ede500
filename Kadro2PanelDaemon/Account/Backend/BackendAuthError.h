#pragma once
// A failure of the account back end as the rest of the daemon sees it.
#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace kadro {

// rejected: the authentication service refused (credentials, a code) and said why;
// network: the request did not get through; unknown: anything else (decoding, table reads).
enum class BackendAuthFailure { rejected, network, unknown };

template <> struct EnumTexts<BackendAuthFailure> {
    using K = BackendAuthFailure;
    static constexpr auto table =
        textTable<K>({{K::rejected, "rejected"}, {K::network, "network"}, {K::unknown, "unknown"}});
};

// The payload is the service's own words for `rejected`, empty otherwise; the text is the case name,
// for log lines, which never carry the service's words.
class BackendAuthError : public CodedError<BackendAuthFailure, std::string> {
public:
    using Kind = Case;

    static BackendAuthError rejected(std::string message) { return {Kind::rejected, std::move(message)}; }
    static BackendAuthError network() { return {Kind::network, {}}; }
    static BackendAuthError unknown() { return {Kind::unknown, {}}; }

    const std::string& message() const { return payload(); }
    std::string text() const { return what(); }

private:
    BackendAuthError(Kind kind, std::string message)
        : CodedError(kind, std::move(message), std::string(enumText(kind))) {}
};

} // namespace kadro
