/*
 * Codes account replies; a signed-out reply sets no field, so it has no keys at all.
 */
#include "KadroShared/Models/Panel/PanelAccountReply.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelAccountReply>& r) {
    f.optional("account", r.account);
    f.optional("needsCode", r.needsCode);
    f.optional("page", r.page);
    f.optional("failure", r.failure);
}
KADRO_RECORD_FIELDS(PanelAccountReply);

} // namespace kadro
