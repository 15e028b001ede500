#include "KadroShared/Models/Panel/PanelAccount.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const PanelAccount& a) {
    e("userId", a.userId);
    e("email", a.email);
}

void decodeFields(const KeyedDecoder& d, PanelAccount& a) {
    a.userId = d.required<std::string>("userId");
    a.email = d.required<std::string>("email");
}

} // namespace kadro
