/*
 * Maps the accessibility permission answer to its one key.
 */
#include "KadroShared/Models/Panel/PanelTrust.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelTrust>& t) {
    f.required("trusted", t.trusted);
}
KADRO_RECORD_FIELDS(PanelTrust);

} // namespace kadro
