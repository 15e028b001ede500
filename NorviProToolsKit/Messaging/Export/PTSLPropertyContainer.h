#pragma once
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLPropertyValueType.h"

#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>

namespace norvi::protools {

// One named property of a codec or Dolby Atmos property list; the value travels as text whatever its type.
struct PTSLPropertyContainer {
    std::string container_name;
    PTSLPropertyValueType type;
    std::string value;

    static constexpr std::tuple keys{
        BodyKey{"container_name", &PTSLPropertyContainer::container_name},
        BodyKey{"type", &PTSLPropertyContainer::type},
        BodyKey{"value", &PTSLPropertyContainer::value},
    };
};

} // namespace norvi::protools
