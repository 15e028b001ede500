#include "NorviQuillonKit/QuillonIdentity/PanelAppearance.h"

#include "NorviQuillonKit/QuillonIdentity/PanelIdentityDomainValidator.h"

namespace quillon {

void PanelAppearance::validatedForBuild() const {
    PanelIdentityDomainValidator::validate(*this);
}

void encodeFields(kadro::KeyedEncoder& e, const PanelAppearance& a) {
    e("defaultSize", a.defaultSize);
    e("minimumSize", a.minimumSize);
    e("tabIcon", a.tabIcon);
}

void decodeFields(const kadro::KeyedDecoder& d, PanelAppearance& a) {
    a.defaultSize = d.required<PanelSize>("defaultSize");
    a.minimumSize = d.required<PanelSize>("minimumSize");
    a.tabIcon = d.required<std::string>("tabIcon");
}

} // namespace quillon
