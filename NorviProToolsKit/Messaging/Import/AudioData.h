#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLAudioOperation.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMediaDestination.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMediaLocation.h"
#include "NorviProToolsKit/Messaging/Import/LocationData.h"

#include <optional>
#include <string>
#include <vector>

namespace norvi::protools {

// The audio part of an Import: files and where they go; destination and location follow the host version.
struct AudioData {
    std::vector<std::string> file_list;
    PTSLAudioOperation audio_operations; // one token, despite the plural key
    PTSLMediaDestination destination;
    PTSLMediaLocation location;
    std::optional<std::string> destination_path;
    LocationData location_data;
    std::optional<PTSLVersion> hostVersion;
};

inline void encodeFields(kadro::KeyedEncoder& e, const AudioData& a) {
    e("file_list", a.file_list);
    e("audio_operations", a.audio_operations);
    e("destination", std::string(token(a.destination, a.hostVersion)));
    e("location", std::string(token(a.location, a.hostVersion)));
    e.optional("destination_path", a.destination_path);
    e("location_data", encodeObject(a.location_data));
}

} // namespace norvi::protools
