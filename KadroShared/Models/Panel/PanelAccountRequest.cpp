/*
 * Codes account requests; just the action is demanded, so a missing text does not show up as a
 * decoding error.
 */
#include "KadroShared/Models/Panel/PanelAccountRequest.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelAccountRequest>& r) {
    f.required("action", r.action);
    f.optional("email", r.email);
    f.optional("password", r.password);
    f.optional("firstName", r.firstName);
    f.optional("lastName", r.lastName);
    f.optional("code", r.code);
}
KADRO_RECORD_FIELDS(PanelAccountRequest);

} // namespace kadro
