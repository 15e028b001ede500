/*
 * Maps an output device to its stored fields, with only the identifier optional.
 */
#include "KadroShared/Models/Settings/AudioOutputDevice.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, AudioOutputDevice>& r) {
    f.optional("uid", r.uid);
    f.required("name", r.name);
}
KADRO_RECORD_FIELDS(AudioOutputDevice);

} // namespace kadro
