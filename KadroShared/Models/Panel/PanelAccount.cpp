/*
 * Codes the account; one lacking either key does not decode.
 */
#include "KadroShared/Models/Panel/PanelAccount.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelAccount>& r) {
    f.required("userId", r.userId);
    f.required("email", r.email);
}
KADRO_RECORD_FIELDS(PanelAccount);

} // namespace kadro
