/*
 * Writes the three parts in plain decimal, so {2025, 6, 0} gives "PTSL 2025.6.0".
 */
#include "NorviProToolsKit/Envelope/PTSLVersion.h"

namespace norvi::protools {

std::string PTSLVersion::description() const {
    return "PTSL " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

} // namespace norvi::protools
