#include "KadroShared/Models/Panel/PanelTrust.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const PanelTrust& t) { e("trusted", t.trusted); }

void decodeFields(const KeyedDecoder& d, PanelTrust& t) { t.trusted = d.required<bool>("trusted"); }

} // namespace kadro
