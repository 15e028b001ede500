/*
 * Maps the flat argument set shared by all actions to its keys, so even an action without
 * arguments has the same shape.
 */
#include "KadroShared/Models/Panel/PanelUIAction.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelUIAction>& r) {
    f.required("name", r.name);
    f.required("text", r.text);
    f.required("other", r.other);
    f.required("number", r.number);
    f.required("flag", r.flag);
    f.required("seconds", r.seconds);
}
KADRO_RECORD_FIELDS(PanelUIAction);

} // namespace kadro
