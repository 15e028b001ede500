/*
 * Lists the finished plan's fields for coding; a member added to the struct stays uncoded until it
 * is listed here.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangePlan.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFArrangePlan>& r) {
    f.required("entries", r.entries);
    f.required("importMode", r.importMode);
    f.required("targetFrameRate", r.targetFrameRate);
    f.required("targetSampleRate", r.targetSampleRate);
}
KADRO_RECORD_FIELDS(MultiAAFArrangePlan);

} // namespace kadro
