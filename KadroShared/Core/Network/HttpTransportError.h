#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

namespace kadro {

// address: the address is not one the transport contacts (not https, http to a host that is not
// loopback, user information, or no address at all); transfer: the exchange did not complete
// (connection, name resolution, TLS, time-out, cancellation, an oversized body). The text says which.
enum class HttpTransportFailure { address, transfer };

class HttpTransportError : public CodedError<HttpTransportFailure> {
public:
    static HttpTransportError address(const std::string& text) { return {Case::address, text}; }
    static HttpTransportError transfer(const std::string& text) { return {Case::transfer, text}; }

private:
    HttpTransportError(Case kind, const std::string& text) : CodedError(kind, text) {}
};

} // namespace kadro
