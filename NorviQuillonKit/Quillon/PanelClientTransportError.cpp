#include "NorviQuillonKit/Quillon/PanelClientTransportError.h"

#include <fmt/format.h>

namespace quillon {

namespace {
const char* caseName(PanelClientTransportError::Case kind) {
    switch (kind) {
    case PanelClientTransportError::Case::connectFailed:
        return "connectFailed";
    case PanelClientTransportError::Case::readFailed:
        return "readFailed";
    case PanelClientTransportError::Case::writeFailed:
        return "writeFailed";
    case PanelClientTransportError::Case::connectionClosed:
        return "connectionClosed";
    }
    return "unknown";
}
} // namespace

PanelClientTransportError::PanelClientTransportError(Case kind, std::int32_t systemError)
    : kind_(kind), systemError_(systemError),
      text_(kind == Case::connectionClosed ? std::string(caseName(kind))
                                           : fmt::format("{}(errno {})", caseName(kind), systemError)) {}

} // namespace quillon
