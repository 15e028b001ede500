#include "NorviQuillonKit/QuillonWire/PanelProgress.h"

namespace quillon {

void encodeFields(kadro::KeyedEncoder& e, const PanelProgress& p) {
    e("completed", p.completed);
    e("total", p.total);
    e("detail", p.detail);
}

void decodeFields(const kadro::KeyedDecoder& d, PanelProgress& p) {
    d.field("completed", p.completed);
    d.field("total", p.total);
    d.field("detail", p.detail);
}

} // namespace quillon
