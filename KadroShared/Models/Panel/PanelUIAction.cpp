#include "KadroShared/Models/Panel/PanelUIAction.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const PanelUIAction& a) {
    e("name", a.name);
    e("text", a.text);
    e("other", a.other);
    e("number", a.number);
    e("flag", a.flag);
    e("seconds", a.seconds);
}

void decodeFields(const KeyedDecoder& d, PanelUIAction& a) {
    a.name = d.required<std::string>("name");
    a.text = d.required<std::string>("text");
    a.other = d.required<std::string>("other");
    a.number = d.required<std::int64_t>("number");
    a.flag = d.required<bool>("flag");
    a.seconds = d.required<double>("seconds");
}

} // namespace kadro
