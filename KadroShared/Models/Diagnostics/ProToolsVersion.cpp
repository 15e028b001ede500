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

void encodeFields(KeyedEncoder& e, const ProToolsVersion& v) {
    e("shortVersion", v.shortVersion);
    e.optional("bundleVersion", v.bundleVersion);
    e("source", v.source);
}

void decodeFields(const KeyedDecoder& d, ProToolsVersion& v) {
    v.shortVersion = d.required<std::string>("shortVersion");
    v.bundleVersion = d.optional<std::string>("bundleVersion");
    v.source = d.required<ProToolsVersion::Source>("source");
}

} // namespace kadro
