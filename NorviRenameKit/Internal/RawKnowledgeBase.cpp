#include "NorviRenameKit/Internal/RawKnowledgeBase.h"

namespace norvi::rename {

void decodeFields(const kadro::KeyedDecoder& d, RawInstrument& r) {
    r.category = d.required<std::string>("category");
    d.field("instrument", r.instrument);
    d.field("keep", r.keep);
    d.field("option", r.option);
    d.field("alternatives", r.alternatives);
    d.field("wholeWord", r.wholeWord);
}

void encodeFields(kadro::KeyedEncoder& e, const RawInstrument& r) {
    e("category", r.category);
    e.optional("instrument", r.instrument);
    e.optional("keep", r.keep);
    e.optional("option", r.option);
    e.optional("alternatives", r.alternatives);
    e.optional("wholeWord", r.wholeWord);
}

void decodeFields(const kadro::KeyedDecoder& d, RawGeneralInfo& r) {
    r.category = d.required<std::string>("category");
    d.field("type", r.type);
    d.field("keep", r.keep);
    d.field("alternatives", r.alternatives);
    d.field("wholeWord", r.wholeWord);
}

void encodeFields(kadro::KeyedEncoder& e, const RawGeneralInfo& r) {
    e("category", r.category);
    e.optional("type", r.type);
    e.optional("keep", r.keep);
    e.optional("alternatives", r.alternatives);
    e.optional("wholeWord", r.wholeWord);
}

void decodeFields(const kadro::KeyedDecoder& d, RawKnowledgeBase& r) {
    r.version = d.required<std::int64_t>("version");
    r.instruments = d.required<std::vector<RawInstrument>>("instruments");
    r.generalInfo = d.required<std::vector<RawGeneralInfo>>("generalInfo");
    d.field("adjectives", r.adjectives);
}

void encodeFields(kadro::KeyedEncoder& e, const RawKnowledgeBase& r) {
    e("version", r.version);
    e("instruments", r.instruments);
    e("generalInfo", r.generalInfo);
    e.optional("adjectives", r.adjectives);
}

RawKnowledgeBase RawKnowledgeBase::decode(std::string_view json) {
    kadro::Json document;
    try {
        document = kadro::Json::parse(json);
    } catch (const kadro::Json::parse_error& e) {
        throw kadro::DecodingError("", std::string("not valid JSON: ") + e.what());
    }
    return kadro::decode<RawKnowledgeBase>(document);
}

} // namespace norvi::rename
