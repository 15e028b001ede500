/*
 * Names the daemon's error codes as text constants, in a form that PanelCodec::errorFrame takes
 * directly as its code argument. The text itself travels in the body, so changing a spelling here
 * changes what the other end receives.
 */
#pragma once
#include <string_view>

namespace quillon {

// The "code" values of the error bodies the daemon sends; each is its own name.
namespace PanelDaemonErrorCode {
inline constexpr std::string_view handshakeRequired = "handshakeRequired";
inline constexpr std::string_view invalidHello = "invalidHello";
inline constexpr std::string_view peerMismatch = "peerMismatch";
inline constexpr std::string_view unexpectedHello = "unexpectedHello";
inline constexpr std::string_view capabilityMissing = "capabilityMissing";
inline constexpr std::string_view reservedOpcode = "reservedOpcode";
// The capital "ID" is part of the value, here and in duplicateRequestID; a comparison of the text
// is sensitive to it.
inline constexpr std::string_view invalidRequestID = "invalidRequestID";
inline constexpr std::string_view duplicateRequestID = "duplicateRequestID";
inline constexpr std::string_view backpressure = "backpressure";
inline constexpr std::string_view cancelled = "cancelled";
inline constexpr std::string_view routerFailure = "routerFailure";
inline constexpr std::string_view resultTooLarge = "resultTooLarge";
inline constexpr std::string_view invalidFrame = "invalidFrame";
inline constexpr std::string_view connectionLimit = "connectionLimit";
inline constexpr std::string_view handshakeTimeout = "handshakeTimeout";
inline constexpr std::string_view frameTimeout = "frameTimeout";
} // namespace PanelDaemonErrorCode

} // namespace quillon
