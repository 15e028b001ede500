#include "NorviRenameKit/InstrumentMatch.h"

namespace norvi::rename {

void encodeFields(kadro::KeyedEncoder& e, const InstrumentMatch& m) {
    e("category", m.category);
    e.optional("instrument", m.instrument);
    e("keyword", m.keyword);
    e("matchedText", m.matchedText);
    e("range", m.range);
    e("confidence", m.confidence);
}

void decodeFields(const kadro::KeyedDecoder& d, InstrumentMatch& m) {
    m.category = d.required<std::string>("category");
    m.instrument = d.optional<std::string>("instrument");
    m.keyword = d.required<std::string>("keyword");
    m.matchedText = d.required<std::string>("matchedText");
    m.range = d.required<std::vector<std::int32_t>>("range");
    m.confidence = d.required<double>("confidence");
}

} // namespace norvi::rename
