/*
 * Parses JSON text and maps four keys onto an AAFCheckResult; since all four are defaulted, an
 * empty object decodes without an error.
 */
#include "Morvane/Models/AAFCheckResult.h"

#include "KadroShared/Core/Coding/JsonText.h"

namespace morvane {

AAFCheckResult AAFCheckResult::decode(std::string_view jsonText) {
    return kadro::decode<AAFCheckResult>(kadro::parseJsonText(jsonText));
}

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFCheckResult>& r) {
    f.defaulted("overall", r.overall);
    f.defaulted("summary", r.summary);
    f.defaulted("file_info", r.fileInfo);
    f.defaulted("advisory", r.advisory);
}
KADRO_RECORD_FIELDS(AAFCheckResult);

} // namespace morvane
