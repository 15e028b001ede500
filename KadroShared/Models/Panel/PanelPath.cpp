#include "KadroShared/Models/Panel/PanelPath.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const PanelPath& p) {
    e("path", p.path);
    e("extracts", p.extracts);
}

void decodeFields(const KeyedDecoder& d, PanelPath& p) {
    p.path = d.required<std::string>("path");
    p.extracts = d.required<bool>("extracts");
}

} // namespace kadro
