/*
 * Maps a split request to its keys; the struct's rate of 0 never replaces a missing one.
 */
#include "KadroShared/Models/Panel/PanelSplitRequest.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelSplitRequest>& r) {
    f.required("output", r.output);
    f.required("sampleRate", r.sampleRate);
}
KADRO_RECORD_FIELDS(PanelSplitRequest);

} // namespace kadro
