#include "KadroShared/Models/Diagnostics/RuntimeEnvironment.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

namespace kadro {

bool RuntimeEnvironment::operator==(const RuntimeEnvironment& other) const {
    return UnicodeText::canonicallyEqual(appVersion, other.appVersion) &&
           UnicodeText::canonicallyEqual(appBuild, other.appBuild) &&
           UnicodeText::canonicallyEqual(macOSVersion, other.macOSVersion) &&
           UnicodeText::canonicallyEqual(architecture, other.architecture) && proTools == other.proTools;
}

std::array<std::string, 2> RuntimeEnvironment::logLines() const {
    static constexpr const char* separator = " \xC2\xB7 "; // blank, U+00B7 middle dot, blank
    return {"Kadro " + appVersion + " (" + appBuild + ")" + separator + "macOS " + macOSVersion + separator +
                architecture,
            proTools ? proTools->logDescription() : std::string("Pro Tools not installed")};
}

void encodeFields(KeyedEncoder& e, const RuntimeEnvironment& r) {
    e("appVersion", r.appVersion);
    e("appBuild", r.appBuild);
    e("macOSVersion", r.macOSVersion);
    e("architecture", r.architecture);
    e.optional("proTools", r.proTools);
}

void decodeFields(const KeyedDecoder& d, RuntimeEnvironment& r) {
    r.appVersion = d.required<std::string>("appVersion");
    r.appBuild = d.required<std::string>("appBuild");
    r.macOSVersion = d.required<std::string>("macOSVersion");
    r.architecture = d.required<std::string>("architecture");
    r.proTools = d.optional<ProToolsVersion>("proTools");
}

} // namespace kadro
