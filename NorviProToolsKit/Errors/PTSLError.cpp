/*
 * Puts the kind's name in front of the message, as in "timeout: no reply".
 */
#include "NorviProToolsKit/Errors/PTSLError.h"

namespace norvi::protools {

std::string PTSLError::description() const {
    return std::string(kadro::enumText(kind())) + ": " + what();
}

} // namespace norvi::protools
