#include "KadroShared/Models/Diagnostics/ProToolsVersion.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

namespace kadro {

bool ProToolsVersion::operator==(const ProToolsVersion& other) const {
    if (source != other.source || bundleVersion.has_value() != other.bundleVersion.has_value()) return false;
    if (bundleVersion && !UnicodeText::canonicallyEqual(*bundleVersion, *other.bundleVersion)) return false;
    return UnicodeText::canonicallyEqual(shortVersion, other.shortVersion);
}

std::string ProToolsVersion::logDescription() const {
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
