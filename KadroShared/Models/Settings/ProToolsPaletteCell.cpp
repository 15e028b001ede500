#include "KadroShared/Models/Settings/ProToolsPaletteCell.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ProToolsPaletteCell>& r) {
    f.required("row", r.row);
    f.required("column", r.column);
}
KADRO_RECORD_FIELDS(ProToolsPaletteCell);

} // namespace kadro

KADRO_RECORD_HASH(kadro::ProToolsPaletteCell);
