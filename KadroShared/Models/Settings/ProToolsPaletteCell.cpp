#include "KadroShared/Models/Settings/ProToolsPaletteCell.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ProToolsPaletteCell>& r) {
    f.required("row", r.row);
    f.required("column", r.column);
}
KADRO_RECORD_FIELDS(ProToolsPaletteCell);

} // namespace kadro
