/*
 * Maps a row's overrides to stored fields, each optional, so that a switch set to false stays
 * distinct from one left unset.
 */
#include "KadroShared/Models/Settings/CategoryRowSettings.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, CategoryRowSettings>& r) {
    f.optional("name", r.name);
    f.optional("color", r.color);
    f.optional("proToolsColor", r.proToolsColor);
    f.optional("templateTrack", r.templateTrack);
    f.optional("isMonoToStereo", r.isMonoToStereo);
}
KADRO_RECORD_FIELDS(CategoryRowSettings);

} // namespace kadro
