#include "NorviQuillonKit/QuillonIdentity/PanelAppearance.h"

#include "NorviQuillonKit/QuillonIdentity/PanelIdentityDomainValidator.h"

namespace quillon {

void PanelAppearance::validatedForBuild() const {
    PanelIdentityDomainValidator::validate(*this);
}

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, PanelAppearance>& r) {
    f.required("defaultSize", r.defaultSize);
    f.required("minimumSize", r.minimumSize);
    f.required("tabIcon", r.tabIcon);
}
KADRO_RECORD_FIELDS(PanelAppearance);

} // namespace quillon
