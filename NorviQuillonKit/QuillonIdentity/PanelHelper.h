#pragma once
#include "NorviQuillonKit/QuillonIdentity/PanelDaemonPackaging.h"

#include <optional>
#include <string>

namespace quillon {

// How a panel's daemon is packaged: names derived from the identity, given explicitly, or no daemon.
struct PanelHelper {
    enum class Case { derived, custom, none };

    static PanelHelper derived(std::string productName,
                               std::optional<std::string> displayName = std::nullopt) {
        PanelHelper h;
        h.kind = Case::derived;
        h.productName = std::move(productName);
        h.displayName = std::move(displayName);
        return h;
    }
    static PanelHelper custom(std::string productName, std::string displayName, std::string bundleIdentifier,
                              std::string executableName, std::string applicationSupportContainerName,
                              std::string fallbackSocketFileName) {
        PanelHelper h;
        h.kind = Case::custom;
        h.productName = std::move(productName);
        h.displayName = std::move(displayName);
        h.bundleIdentifier = std::move(bundleIdentifier);
        h.executableName = std::move(executableName);
        h.applicationSupportContainerName = std::move(applicationSupportContainerName);
        h.fallbackSocketFileName = std::move(fallbackSocketFileName);
        return h;
    }
    static PanelHelper none() { return {}; }

    // The packaging for `identity`, none for `none`; throws QuillonIdentityError.
    std::optional<PanelDaemonPackaging> resolved(const PanelIdentity& identity) const;

    Case kind = Case::none;
    std::string productName;
    std::optional<std::string> displayName; // always set for `custom`
    std::string bundleIdentifier;
    std::string executableName;
    std::string applicationSupportContainerName;
    std::string fallbackSocketFileName;

    friend bool operator==(const PanelHelper&, const PanelHelper&) = default;
};

} // namespace quillon
