#include "KadroShared/Models/Classification/ClipVerdict.h"

namespace kadro {

const ClipVerdict& ClipVerdict::syncReference() {
    static const ClipVerdict verdict{ClipCategory::others, std::nullopt, 0, false, true, "pinned:sync-reference",
                                     std::nullopt, {}};
    return verdict;
}

void encodeFields(KeyedEncoder& e, const ClipVerdict& v) {
    e("category", v.category);
    e.optional("subcategoryID", v.subcategoryID);
    e("margin", v.margin);
    e("isAbsolute", v.isAbsolute);
    e("isPinned", v.isPinned);
    e("decidedBy", v.decidedBy);
    e.optional("mlConfidence", v.mlConfidence);
    e("trail", v.trail);
}

void decodeFields(const KeyedDecoder& d, ClipVerdict& v) {
    v.category = d.required<ClipCategory>("category");
    v.subcategoryID = d.optional<std::string>("subcategoryID");
    v.margin = d.required<double>("margin");
    v.isAbsolute = d.required<bool>("isAbsolute");
    v.isPinned = d.required<bool>("isPinned");
    v.decidedBy = d.required<std::string>("decidedBy");
    v.mlConfidence = d.optional<double>("mlConfidence");
    v.trail = d.required<std::vector<std::string>>("trail");
}

} // namespace kadro
