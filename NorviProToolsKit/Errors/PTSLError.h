#pragma once
#include "KadroShared/Core/Coding/EnumTexts.h"

#include <stdexcept>
#include <string>

namespace norvi::protools {

// The error of the scripting client library.
class PTSLError : public std::runtime_error {
public:
    enum class Kind {
        connectionFailed,        // any failure of a gRPC call
        timeout,                 // never raised here; registration falls back on it
        commandFailed,           // refused commands, failed statuses, replies that do not decode
        protocolVersionMismatch, // the host refused the request-header version
        noOpenSession,           // the command needs an open session
        notConnected,            // the unavailable transport
    };

    PTSLError(Kind kind, std::string message);

    static PTSLError connectionFailed(std::string message) {
        return {Kind::connectionFailed, std::move(message)};
    }
    static PTSLError timeout(std::string message) { return {Kind::timeout, std::move(message)}; }
    static PTSLError commandFailed(std::string message) { return {Kind::commandFailed, std::move(message)}; }
    static PTSLError protocolVersionMismatch(std::string message) {
        return {Kind::protocolVersionMismatch, std::move(message)};
    }
    static PTSLError noOpenSession(std::string message) { return {Kind::noOpenSession, std::move(message)}; }
    static PTSLError notConnected() { return {Kind::notConnected, "Pro Tools is not reachable"}; }

    Kind kind() const noexcept { return kind_; }
    const std::string& message() const noexcept { return message_; }
    // "connectionFailed: <message>", as log lines quote it.
    std::string description() const;

    bool operator==(const PTSLError& other) const {
        return kind_ == other.kind_ && message_ == other.message_;
    }

private:
    Kind kind_;
    std::string message_;
};

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLError::Kind> {
    using K = norvi::protools::PTSLError::Kind;
    static constexpr auto table = kadro::textTable<K>({
        {K::connectionFailed, "connectionFailed"},
        {K::timeout, "timeout"},
        {K::commandFailed, "commandFailed"},
        {K::protocolVersionMismatch, "protocolVersionMismatch"},
        {K::noOpenSession, "noOpenSession"},
        {K::notConnected, "notConnected"},
    });
};
