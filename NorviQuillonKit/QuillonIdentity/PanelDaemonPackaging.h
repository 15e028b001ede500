#pragma once
#include "NorviQuillonKit/QuillonIdentity/PanelIdentity.h"
#include "NorviQuillonKit/QuillonIdentity/SelfCoded.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

// The names of the daemon's helper application. Every value holds six non-empty names; all but
// the bundle identifier are single path components and the bundle identifier is reverse-DNS.
class PanelDaemonPackaging {
public:
    static constexpr std::int64_t derivedContainerNameByteLimit = 32;
    static constexpr std::int64_t derivedFallbackSocketFileNameByteLimit = 54;

    // Throws QuillonIdentityError for the first broken rule.
    PanelDaemonPackaging(std::string productName, std::string displayName, std::string bundleIdentifier,
                         std::string executableName, std::string applicationSupportContainerName,
                         std::string fallbackSocketFileName);

    // Names derived from a panel identity: container = bundleID, fallback socket = bundleID +
    // ".sock", helper bundle identifier = bundleID + ".helper", executable = productName, display
    // name = the given one or the identity's full name + " Helper".
    static PanelDaemonPackaging derived(const PanelIdentity& identity, const std::string& productName,
                                        const std::optional<std::string>& displayName = std::nullopt);

    const std::string& productName() const { return productName_; }
    const std::string& displayName() const { return displayName_; }
    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    const std::string& executableName() const { return executableName_; }
    const std::string& applicationSupportContainerName() const { return applicationSupportContainerName_; }
    const std::string& fallbackSocketFileName() const { return fallbackSocketFileName_; }

    kadro::Json toJson() const;
    // Decoded names go through the same rules; a breach is a DecodingError at the named key, with
    // the QuillonIdentityError nested.
    static PanelDaemonPackaging fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelDaemonPackaging&, const PanelDaemonPackaging&) = default;

private:
    std::string productName_;
    std::string displayName_;
    std::string bundleIdentifier_;
    std::string executableName_;
    std::string applicationSupportContainerName_;
    std::string fallbackSocketFileName_;
};

} // namespace quillon
