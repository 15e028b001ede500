#include "KadroShared/Models/Settings/RecentAAF.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const RecentAAF& r) {
    e("path", r.path);
    e("lastOpenedAt", r.lastOpenedAt);
    e("trackCount", r.trackCount);
}

void decodeFields(const KeyedDecoder& d, RecentAAF& r) {
    r.path = d.required<std::string>("path");
    r.lastOpenedAt = d.required<Date>("lastOpenedAt");
    d.field("trackCount", r.trackCount);
}

} // namespace kadro
