#include "NorviQuillonKit/QuillonIdentity/PanelDaemonPackaging.h"

#include "NorviQuillonKit/QuillonIdentity/IdentifierRules.h"
#include "NorviQuillonKit/QuillonIdentity/QuillonIdentityError.h"

#include <array>
#include <exception>
#include <utility>

namespace quillon {

using MetadataError = QuillonIdentityError;

PanelDaemonPackaging::PanelDaemonPackaging(std::string productName, std::string displayName,
                                           std::string bundleIdentifier, std::string executableName,
                                           std::string applicationSupportContainerName,
                                           std::string fallbackSocketFileName)
    : productName_(std::move(productName)), displayName_(std::move(displayName)),
      bundleIdentifier_(std::move(bundleIdentifier)), executableName_(std::move(executableName)),
      applicationSupportContainerName_(std::move(applicationSupportContainerName)),
      fallbackSocketFileName_(std::move(fallbackSocketFileName)) {
    const std::array<std::pair<const char*, const std::string*>, 6> all{{
        {"productName", &productName_},
        {"displayName", &displayName_},
        {"bundleIdentifier", &bundleIdentifier_},
        {"executableName", &executableName_},
        {"applicationSupportContainerName", &applicationSupportContainerName_},
        {"fallbackSocketFileName", &fallbackSocketFileName_},
    }};
    for (const auto& [key, value] : all)
        if (value->empty()) throw MetadataError::empty(key);
    for (const auto& [key, value] : all)
        if (value != &bundleIdentifier_ && !isSinglePathComponent(*value))
            throw MetadataError::invalidFileName(key, *value);
    if (!isReverseDNSIdentifier(bundleIdentifier_)) throw MetadataError::invalidBundleIdentifier(bundleIdentifier_);
}

PanelDaemonPackaging PanelDaemonPackaging::derived(const PanelIdentity& identity,
                                                   const std::string& productName,
                                                   const std::optional<std::string>& displayName) {
    const std::string& id = identity.bundleID;
    if (!isReverseDNSIdentifier(id)) throw MetadataError::invalidBundleIdentifier(id);
    if (static_cast<std::int64_t>(id.size()) > derivedContainerNameByteLimit)
        throw MetadataError::derivedValueTooLong("applicationSupportContainerName", id,
                                         derivedContainerNameByteLimit);
    const std::string fallback = id + ".sock";
    if (static_cast<std::int64_t>(fallback.size()) > derivedFallbackSocketFileNameByteLimit)
        throw MetadataError::derivedValueTooLong("fallbackSocketFileName", fallback,
                                         derivedFallbackSocketFileNameByteLimit);
    return PanelDaemonPackaging(productName, displayName.value_or(identity.names.full() + " Helper"),
                                id + ".helper", productName, id, fallback);
}

kadro::Json PanelDaemonPackaging::toJson() const {
    return {{"productName", productName_},
            {"displayName", displayName_},
            {"bundleIdentifier", bundleIdentifier_},
            {"executableName", executableName_},
            {"applicationSupportContainerName", applicationSupportContainerName_},
            {"fallbackSocketFileName", fallbackSocketFileName_}};
}

PanelDaemonPackaging PanelDaemonPackaging::fromJson(const kadro::Json& json, const std::string& path) {
    kadro::KeyedDecoder d(json, path);
    auto text = [&](const char* key) { return d.required<std::string>(key); };
    auto productName = text("productName");
    auto displayName = text("displayName");
    auto bundleIdentifier = text("bundleIdentifier");
    auto executableName = text("executableName");
    auto container = text("applicationSupportContainerName");
    auto fallback = text("fallbackSocketFileName");
    try {
        return PanelDaemonPackaging(productName, displayName, bundleIdentifier, executableName, container,
                                    fallback);
    } catch (const MetadataError& e) {
        std::throw_with_nested(kadro::DecodingError(d.pathOf(e.field()), e.message()));
    }
}

} // namespace quillon
