#include "KadroShared/Models/Settings/AudioOutputDevice.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const AudioOutputDevice& device) {
    e.optional("uid", device.uid);
    e("name", device.name);
}

void decodeFields(const KeyedDecoder& d, AudioOutputDevice& device) {
    device.uid = d.optional<std::string>("uid");
    device.name = d.required<std::string>("name");
}

} // namespace kadro
