/*
 * Binds a user's two strings to coded keys, both of them required.
 */
#include "Kadro2PanelDaemon/Account/UserProfile.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, UserProfile>& r) {
    f.required("id", r.id);
    f.required("email", r.email);
}
KADRO_RECORD_FIELDS(UserProfile);

} // namespace kadro
