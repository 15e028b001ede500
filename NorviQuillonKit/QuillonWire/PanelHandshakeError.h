/*
 * Carries a handshake failure as a kind plus the data that kind uses. Objects come from the static
 * factories, because the value constructor is private. Read kind first: the two versions are
 * filled in by incompatibleProtocol and the missing set by requiredCapabilityMissing, while the
 * other factory leaves them at zero and at the default.
 */
#pragma once
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"

#include <cstdint>
#include <exception>

namespace quillon {

// A hello or an acknowledgement that fails its check.
class PanelHandshakeError : public std::exception {
public:
    enum class Case {
        incompatibleProtocol,
        requiredCapabilityMissing,
        invalidMagic,
        invalidKitVersion,
        invalidBundleIdentifier,
        invalidBuildVersion,
        invalidProcessIdentifier
    };

    static PanelHandshakeError incompatibleProtocol(std::uint16_t local, std::uint16_t remote) {
        return {Case::incompatibleProtocol, local, remote, {}};
    }
    static PanelHandshakeError requiredCapabilityMissing(PanelCapabilities missing) {
        return {Case::requiredCapabilityMissing, 0, 0, missing};
    }
    // Meant for kinds that have no data of their own; the first two kinds have factories that fill
    // theirs in.
    static PanelHandshakeError make(Case kind) { return {kind, 0, 0, {}}; }

    Case kind() const { return kind_; }
    std::uint16_t local() const { return local_; }
    std::uint16_t remote() const { return remote_; }
    PanelCapabilities missing() const { return missing_; }

    const char* what() const noexcept override;
    // Data counts as well as kind: a clash of versions 1 and 2 differs from one of 1 and 3.
    friend bool operator==(const PanelHandshakeError& a, const PanelHandshakeError& b) {
        return a.kind_ == b.kind_ && a.local_ == b.local_ && a.remote_ == b.remote_ &&
               a.missing_ == b.missing_;
    }

private:
    PanelHandshakeError(Case kind, std::uint16_t local, std::uint16_t remote, PanelCapabilities missing)
        : kind_(kind), local_(local), remote_(remote), missing_(missing) {}

    Case kind_;
    std::uint16_t local_;
    std::uint16_t remote_;
    PanelCapabilities missing_;
};

} // namespace quillon
