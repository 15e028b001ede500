#include "KadroShared/Models/Settings/RecentAAF.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, RecentAAF>& r) {
    f.required("path", r.path);
    f.required("lastOpenedAt", r.lastOpenedAt);
    f.defaulted("trackCount", r.trackCount);
}
KADRO_RECORD_FIELDS(RecentAAF);

} // namespace kadro
