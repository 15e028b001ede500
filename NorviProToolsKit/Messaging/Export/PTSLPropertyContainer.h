#pragma once
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLPropertyValueType.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace norvi::protools {

// One named property of a codec or Dolby Atmos property list; the value travels as text whatever its type.
struct PTSLPropertyContainer {
    std::string container_name;
    PTSLPropertyValueType type;
    std::string value;
};

inline void encodeFields(kadro::KeyedEncoder& e, const PTSLPropertyContainer& p) {
    e("container_name", p.container_name);
    e("type", p.type);
    e("value", p.value);
}

} // namespace norvi::protools
