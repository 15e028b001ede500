/*
 * Compares and codes the environment and writes its two log lines, leaving the text of the second
 * to the Pro Tools version when there is one.
 */
#include "KadroShared/Models/Diagnostics/RuntimeEnvironment.h"

#include "KadroShared/Models/Project/CanonicalFields.h"

namespace kadro {

bool RuntimeEnvironment::operator==(const RuntimeEnvironment& other) const {
    return canonicallyEqualFields(*this, other);
}

std::array<std::string, 2> RuntimeEnvironment::logLines() const {
    // The blank after \xB7 also ends the hex escape; a hex digit there would be read as part of
    // it.
    static constexpr const char* separator = " \xC2\xB7 "; // blank, U+00B7 middle dot, blank
    // The array has two lines in either case, so a missing Pro Tools is stated, not left out.
    return {"Kadro " + appVersion + " (" + appBuild + ")" + separator + macOSVersion + separator + architecture,
            proTools ? proTools->logDescription() : std::string("Pro Tools: no running or installed copy found")};
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, RuntimeEnvironment>& r) {
    f.required("appVersion", r.appVersion);
    f.required("appBuild", r.appBuild);
    f.required("macOSVersion", r.macOSVersion);
    f.required("architecture", r.architecture);
    f.optional("proTools", r.proTools);
}
KADRO_RECORD_FIELDS(RuntimeEnvironment);

} // namespace kadro
