/*
 * Maps the template answer to its keys; absent tracks stay distinct from an empty list.
 */
#include "KadroShared/Models/Panel/PanelTemplateReply.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelTemplateReply>& r) {
    f.required("path", r.path);
    f.optional("tracks", r.tracks);
}
KADRO_RECORD_FIELDS(PanelTemplateReply);

} // namespace kadro
