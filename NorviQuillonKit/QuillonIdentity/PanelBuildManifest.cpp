#include "NorviQuillonKit/QuillonIdentity/PanelBuildManifest.h"

#include <exception>

namespace quillon {

std::string PanelBuildManifest::exportedJSON() const {
    // nlohmann objects keep their keys sorted; dump() is compact.
    return toJson().dump(-1, ' ', false, kadro::Json::error_handler_t::strict);
}

kadro::Json PanelBuildManifest::toJson() const {
    kadro::KeyedEncoder e;
    e("schemaVersion", schemaVersion);
    e("panel", panel);
    e.optional("daemon", daemon);
    return std::move(e.json());
}

PanelBuildManifest PanelBuildManifest::fromJson(const kadro::Json& json, const std::string& path) {
    kadro::KeyedDecoder d(json, path);
    PanelBuildManifest m{d.required<std::uint32_t>("schemaVersion"), d.required<PanelManifest>("panel"),
                         d.optional<PanelDaemonPackaging>("daemon")};
    if (m.schemaVersion == currentSchemaVersion) {
        try {
            PanelIdentityDomainValidator::validate(m.panel.identity);
            PanelIdentityDomainValidator::validate(m.panel.appearance);
        } catch (const QuillonIdentityError& e) {
            std::throw_with_nested(kadro::DecodingError(
                path, "the decoded manifest does not satisfy the build rules: " + e.description()));
        }
    }
    return m;
}

} // namespace quillon
