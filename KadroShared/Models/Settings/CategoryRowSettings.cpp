#include "KadroShared/Models/Settings/CategoryRowSettings.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const CategoryRowSettings& row) {
    e.optional("name", row.name);
    e.optional("color", row.color);
    e.optional("proToolsColor", row.proToolsColor);
    e.optional("templateTrack", row.templateTrack);
    e.optional("isMonoToStereo", row.isMonoToStereo);
}

void decodeFields(const KeyedDecoder& d, CategoryRowSettings& row) {
    row.name = d.optional<std::string>("name");
    row.color = d.optional<std::uint32_t>("color");
    row.proToolsColor = d.optional<ProToolsPaletteCell>("proToolsColor");
    row.templateTrack = d.optional<std::string>("templateTrack");
    row.isMonoToStereo = d.optional<bool>("isMonoToStereo");
}

} // namespace kadro
