/*
 * Admits text as a bundle identifier only through make, which checks it first; fromJson takes the
 * same route and turns a refusal into a decoding error that carries the JSON path.
 */
#include "NorviQuillonKit/QuillonWire/PanelBundleIdentifier.h"

#include "NorviQuillonKit/QuillonIdentity/IdentifierRules.h"

namespace quillon {

bool PanelBundleIdentifier::isValid(std::string_view text) {
    return isReverseDNSIdentifier(text);
}

std::optional<PanelBundleIdentifier> PanelBundleIdentifier::make(std::string text) {
    // Checked before the move below, which leaves text unspecified.
    if (!isValid(text)) return std::nullopt;
    return PanelBundleIdentifier(std::move(text));
}

PanelBundleIdentifier PanelBundleIdentifier::fromJson(const kadro::Json& json, const std::string& path) {
    auto id = make(kadro::decode<std::string>(json, path));
    if (!id) throw kadro::DecodingError(path, "Invalid bundle identifier");
    return *id;
}

} // namespace quillon
