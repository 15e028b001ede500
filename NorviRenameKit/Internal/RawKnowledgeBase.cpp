/*
 * Binds the JSON keys to the record members and decodes a document in two steps, first text to
 * JSON tree, then tree to records. Each fields template is the one list of keys for its record, so
 * a new member needs a line there to be read.
 */
#include "NorviRenameKit/Internal/RawKnowledgeBase.h"

namespace norvi::rename {

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, RawInstrument>& r) {
    f.required("category", r.category);
    f.optional("instrument", r.instrument);
    f.optional("keep", r.keep);
    f.optional("option", r.option);
    f.optional("alternatives", r.alternatives);
    f.optional("wholeWord", r.wholeWord);
}
KADRO_RECORD_FIELDS(RawInstrument);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, RawGeneralInfo>& r) {
    f.required("category", r.category);
    f.optional("type", r.type);
    f.optional("keep", r.keep);
    f.optional("alternatives", r.alternatives);
    f.optional("wholeWord", r.wholeWord);
}
KADRO_RECORD_FIELDS(RawGeneralInfo);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, RawKnowledgeBase>& r) {
    // A document without one of these three keys is rejected, whereas adjectives may be missing.
    f.required("version", r.version);
    f.required("instruments", r.instruments);
    f.required("generalInfo", r.generalInfo);
    f.optional("adjectives", r.adjectives);
}
KADRO_RECORD_FIELDS(RawKnowledgeBase);

RawKnowledgeBase RawKnowledgeBase::decode(std::string_view json) {
    kadro::Json document;
    try {
        document = kadro::Json::parse(json);
    } catch (const kadro::Json::parse_error& e) {
        // Rethrown as DecodingError, so callers handle one exception type for both bad syntax and
        // bad content.
        throw kadro::DecodingError("", std::string("not valid JSON: ") + e.what());
    }
    return kadro::decode<RawKnowledgeBase>(document);
}

} // namespace norvi::rename
