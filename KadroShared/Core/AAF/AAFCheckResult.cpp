/*
 * Maps an AAF check result to and from JSON, with the same four keys in both directions; decode
 * parses the text first and then reads the fields from the parsed value.
 */
#include "KadroShared/Core/AAF/AAFCheckResult.h"

#include "KadroShared/Core/Coding/JsonText.h"

namespace kadro {

AAFCheckResult AAFCheckResult::decode(std::string_view jsonText) {
    return kadro::decode<AAFCheckResult>(kadro::parseJsonText(jsonText));
}

void encodeFields(kadro::KeyedEncoder& e, const AAFCheckResult& r) {
    e("overall", r.overall);
    e("summary", r.summary);
    e("file_info", r.fileInfo);
    e("advisory", r.advisory);
}

void decodeFields(const kadro::KeyedDecoder& d, AAFCheckResult& r) {
    d.field("overall", r.overall);
    d.field("summary", r.summary);
    d.field("file_info", r.fileInfo);
    d.field("advisory", r.advisory);
}

} // namespace kadro
