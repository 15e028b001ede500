/*
 * Maps a path request to its keys; "extracts" is needed even where it has no effect.
 */
#include "KadroShared/Models/Panel/PanelPath.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelPath>& r) {
    f.required("path", r.path);
    f.required("extracts", r.extracts);
}
KADRO_RECORD_FIELDS(PanelPath);

} // namespace kadro
