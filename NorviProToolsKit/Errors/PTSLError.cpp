#include "NorviProToolsKit/Errors/PTSLError.h"

namespace norvi::protools {

PTSLError::PTSLError(Kind kind, std::string message)
    : std::runtime_error(message), kind_(kind), message_(std::move(message)) {}

std::string PTSLError::description() const {
    return std::string(kadro::enumText(kind_)) + ": " + message_;
}

} // namespace norvi::protools
