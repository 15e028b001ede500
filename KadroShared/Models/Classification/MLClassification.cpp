#include "KadroShared/Models/Classification/MLClassification.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const MLClassification& c) {
    e("category", c.category);
    e.optional("subcategoryID", c.subcategoryID);
    e("confidence", c.confidence);
    e.optional("stemMasses", c.stemMasses);
}

void decodeFields(const KeyedDecoder& d, MLClassification& c) {
    c.category = d.required<ClipCategory>("category");
    c.subcategoryID = d.optional<std::string>("subcategoryID");
    c.confidence = d.required<double>("confidence");
    c.stemMasses = d.optional<std::map<ClipCategory, double>>("stemMasses");
}

} // namespace kadro
