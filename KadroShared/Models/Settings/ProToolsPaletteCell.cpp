#include "KadroShared/Models/Settings/ProToolsPaletteCell.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const ProToolsPaletteCell& cell) {
    e("row", cell.row);
    e("column", cell.column);
}

void decodeFields(const KeyedDecoder& d, ProToolsPaletteCell& cell) {
    cell.row = d.required<std::int64_t>("row");
    cell.column = d.required<std::int64_t>("column");
}

} // namespace kadro
