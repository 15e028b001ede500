#include "KadroShared/Models/Settings/SettingsPreset.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const SettingsPreset& p) {
    e("name", p.name);
    e("settings", p.settings);
}

void decodeFields(const KeyedDecoder& d, SettingsPreset& p) {
    p.name = d.required<std::string>("name");
    p.settings = d.required<ImportSettings>("settings");
}

} // namespace kadro
