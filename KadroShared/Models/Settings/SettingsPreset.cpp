/*
 * Gives a preset its two coded keys, both of them required when reading.
 */
#include "KadroShared/Models/Settings/SettingsPreset.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, SettingsPreset>& r) {
    f.required("name", r.name);
    f.required("settings", r.settings);
}
KADRO_RECORD_FIELDS(SettingsPreset);

} // namespace kadro
