#include "KadroShared/Models/Classification/NameRecognition.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const NameRecognition& r) {
    e("category", r.category);
    e("subcategoryID", r.subcategoryID);
    e("confidence", r.confidence);
}

void decodeFields(const KeyedDecoder& d, NameRecognition& r) {
    r.category = d.required<ClipCategory>("category");
    r.subcategoryID = d.required<std::string>("subcategoryID");
    r.confidence = d.required<double>("confidence");
}

} // namespace kadro
