#pragma once
#include "NorviQuillonKit/QuillonIdentity/PanelIdentityDomainValidator.h"
#include "NorviQuillonKit/QuillonIdentity/PanelManifest.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

// What the panel library exports about itself: the panel and, when it has one, its daemon.
struct PanelBuildManifest {
    static constexpr std::uint32_t currentSchemaVersion = 1;

    std::uint32_t schemaVersion = currentSchemaVersion;
    PanelManifest panel;
    std::optional<PanelDaemonPackaging> daemon;

    // Holds the declaration to the identity and appearance build rules, then resolves its helper.
    // Throws QuillonIdentityError or QuillonIdentityError.
    template <PanelDeclaration D> static PanelBuildManifest of() {
        const PanelIdentity identity = D::identity();
        const PanelAppearance appearance = D::appearance();
        PanelIdentityDomainValidator::validate(identity);
        PanelIdentityDomainValidator::validate(appearance);
        return {currentSchemaVersion, PanelManifest::of<D>(), panelHelperOf<D>().resolved(identity)};
    }

    // One compact UTF-8 JSON document, every object's keys sorted.
    std::string exportedJSON() const;

    kadro::Json toJson() const;
    // A version-1 manifest is held to the build rules; other versions are taken as they are.
    static PanelBuildManifest fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelBuildManifest&, const PanelBuildManifest&) = default;
};

} // namespace quillon
