#include "NorviQuillonKit/QuillonIdentity/PanelManifest.h"

namespace quillon {

std::optional<std::string> PanelManifest::unresolvableTypeReason() const {
    if (panelType.find("(unknown context") == std::string::npos) return std::nullopt;
    return "the panel type (" + panelType +
           ") reflects as an anonymous context because it is `private`, `fileprivate`, or nested inside "
           "something "
           "that is, so it has no stable name to record. Declare it `internal` or `public` at file scope.";
}

kadro::Json PanelManifest::toJson() const {
    return {{"identity", kadro::encode(identity)},
            {"appearance", kadro::encode(appearance)},
            {"panelType", panelType}};
}

PanelManifest PanelManifest::fromJson(const kadro::Json& json, const std::string& path) {
    kadro::KeyedDecoder d(json, path);
    return {d.required<PanelIdentity>("identity"), d.required<PanelAppearance>("appearance"),
            d.required<std::string>("panelType")};
}

} // namespace quillon
