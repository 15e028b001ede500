#include "NorviQuillonKit/QuillonIdentity/PanelIdentityDomainValidator.h"

#include "NorviQuillonKit/QuillonIdentity/IdentifierRules.h"

namespace quillon {

using Error = QuillonIdentityError;

namespace {
bool holdsNul(const std::string& s) {
    return s.find('\0') != std::string::npos;
}
} // namespace

void PanelIdentityDomainValidator::reverseDNS(const std::string& value, const std::string& field) {
    if (value.empty()) throw Error::emptyField(field);
    if (!isReverseDNSIdentifier(value)) throw Error::invalidReverseDNSIdentifier(field, value);
}

void PanelIdentityDomainValidator::text(const std::string& value, const std::string& field) {
    if (value.empty()) throw Error::emptyField(field);
    if (holdsNul(value)) throw Error::invalidText(field, value);
}

void PanelIdentityDomainValidator::names(const PanelNames& names, const std::string& field) {
    for (const auto& name : names.ordered())
        text(name, field);
}

void PanelIdentityDomainValidator::fileName(const std::string& value, const std::string& field) {
    if (value.empty()) throw Error::emptyField(field);
    if (!isSinglePathComponent(value)) throw Error::invalidFileName(field, value);
}

void PanelIdentityDomainValidator::validate(const PanelIdentity& identity) {
    reverseDNS(identity.bundleID, "bundleID");
    reverseDNS(identity.logSubsystem, "logSubsystem");
    reverseDNS(identity.preferencesDomain, "preferencesDomain");
    text(identity.manufacturer.name, "manufacturer.name");
    text(identity.panelEffectID(), "panelEffectID");
    text(identity.insertEffectID(), "insertEffectID");
    names(identity.names, "names");
    names(identity.packageNames, "packageNames");
    if (identity.insert) names(identity.insert->name, "insert.name");
}

void PanelIdentityDomainValidator::validate(const PanelAppearance& appearance) {
    fileName(appearance.tabIcon, "tabIcon");
    if (!appearance.defaultSize.isPositiveAndFinite())
        throw Error::invalidSize("defaultSize", appearance.defaultSize);
    if (!appearance.minimumSize.isPositiveAndFinite())
        throw Error::invalidSize("minimumSize", appearance.minimumSize);
    if (appearance.minimumSize.width > appearance.defaultSize.width ||
        appearance.minimumSize.height > appearance.defaultSize.height)
        throw Error::minimumSizeExceedsDefaultSize(appearance.minimumSize, appearance.defaultSize);
}

} // namespace quillon
