/*
 * Compares, describes and codes a Pro Tools version.
 */
#include "KadroShared/Models/Diagnostics/ProToolsVersion.h"

#include "KadroShared/Models/Project/CanonicalFields.h"

namespace kadro {

bool ProToolsVersion::operator==(const ProToolsVersion& other) const {
    // A defaulted comparison would go byte by byte and tell an "é" stored as one code point from
    // an "e" with a combining accent.
    return canonicallyEqualFields(*this, other);
}

std::string ProToolsVersion::logDescription() const {
    // The comma belongs to the build, so without one the parentheses hold just "running" or
    // "installed".
    std::string details = bundleVersion ? *bundleVersion + ", " : std::string();
    details += enumText(source);
    return "Pro Tools " + shortVersion + " (" + details + ")";
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ProToolsVersion>& r) {
    f.required("shortVersion", r.shortVersion);
    f.optional("bundleVersion", r.bundleVersion);
    f.required("source", r.source);
}
KADRO_RECORD_FIELDS(ProToolsVersion);

} // namespace kadro
