/*
 * Codes a classification request; project, settings and id must all be present to decode.
 */
#include "KadroShared/Models/Panel/PanelClassification.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelClassification>& r) {
    f.required("project", r.project);
    f.required("settings", r.settings);
    f.required("id", r.id);
}
KADRO_RECORD_FIELDS(PanelClassification);

} // namespace kadro
