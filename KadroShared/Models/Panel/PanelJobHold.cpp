/*
 * Maps a hold request to its keys; `held` carries both the hold and the release.
 */
#include "KadroShared/Models/Panel/PanelJobHold.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelJobHold>& r) {
    f.required("id", r.id);
    f.required("held", r.held);
}
KADRO_RECORD_FIELDS(PanelJobHold);

} // namespace kadro
