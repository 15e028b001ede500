/*
 * Codes the released folders; the key must be present.
 */
#include "KadroShared/Models/Panel/PanelAudioRelease.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelAudioRelease>& r) {
    f.required("folders", r.folders);
}
KADRO_RECORD_FIELDS(PanelAudioRelease);

} // namespace kadro
