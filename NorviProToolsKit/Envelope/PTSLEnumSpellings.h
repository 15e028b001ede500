#pragma once
// The values of the scripting service's enums that the clients read, in every spelling and numbering
// a host may send: a printer writes one declared spelling, a parser takes any alias or the number, and
// most numbers moved up by one in 2025.6.
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>

namespace norvi::protools {

enum class PTSLEnum {
    timeProperties,
    transportState,
    sessionTimeCodeRate,
    basicTimeType,
    bitDepth,
    commandErrorType,
    eventId
};

struct PTSLEnumSpellings {
    // The host's numbering: 2024 hosts number from their first real value, later ones from "…_Unknown".
    enum class Numbering { older, since2025_6 };

    // The value as the clients compare it: the first spelling of the value that `value` names (any of
    // its spellings, or its number in `numbering`). An absent or null value is the numbering's zero
    // value (none when that numbering has no zero of its own). A name no row has comes back as it is,
    // a number no row has as its decimal text; any other JSON is none.
    static std::optional<std::string> read(PTSLEnum of, const kadro::Json* value, Numbering numbering);
};

} // namespace norvi::protools
