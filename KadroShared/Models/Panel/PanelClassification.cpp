#include "KadroShared/Models/Panel/PanelClassification.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const PanelClassification& c) {
    e("project", c.project);
    e("settings", c.settings);
    e("id", c.id);
}

void decodeFields(const KeyedDecoder& d, PanelClassification& c) {
    c.project = d.required<Project>("project");
    c.settings = d.required<ImportSettings>("settings");
    c.id = d.required<Uuid>("id");
}

} // namespace kadro
