#pragma once
#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace norvi::protools {

enum class PTSLFailure {
    connectionFailed,        // any failure of a gRPC call
    timeout,                 // never raised here; registration falls back on it
    commandFailed,           // refused commands, failed statuses, replies that do not decode
    protocolVersionMismatch, // the host refused the request-header version
    noOpenSession,           // the command needs an open session
    notConnected,            // the unavailable transport
};

// The error of the scripting client library; its text is the message.
class PTSLError : public kadro::CodedError<PTSLFailure> {
public:
    using Kind = Case;

    PTSLError(Kind kind, const std::string& message) : CodedError(kind, message) {}

    static PTSLError connectionFailed(const std::string& message) {
        return {Kind::connectionFailed, message};
    }
    static PTSLError timeout(const std::string& message) { return {Kind::timeout, message}; }
    static PTSLError commandFailed(const std::string& message) { return {Kind::commandFailed, message}; }
    static PTSLError protocolVersionMismatch(const std::string& message) {
        return {Kind::protocolVersionMismatch, message};
    }
    static PTSLError noOpenSession(const std::string& message) { return {Kind::noOpenSession, message}; }
    static PTSLError notConnected() { return {Kind::notConnected, "Pro Tools is not reachable"}; }

    std::string message() const { return what(); }
    // "connectionFailed: <message>", as log lines quote it.
    std::string description() const;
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
