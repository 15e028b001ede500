#pragma once
#include "StandIns/ProTools/Wire/WireSchema.h"

namespace standin::wire {

// How a body key that the host's generation lacks is met: an invalid-parameter error, as protobuf's
// parsers do by default, or dropped, as a parser set to ignore unknown fields does.
enum class UnknownKeys { refuse, ignore };

// How replies are printed: every field of the generation written under its field name, or as
// protobuf's printers do (lowerCamelCase JSON names, fields at their default left out).
enum class PrintStyle { allFields, printer };

// The schema a host speaks and how it reads and prints bodies.
struct WireDialect {
    Generation generation = Generation::v2025_10;
    UnknownKeys unknownKeys = UnknownKeys::refuse;
    PrintStyle printStyle = PrintStyle::allFields;
};

} // namespace standin::wire
