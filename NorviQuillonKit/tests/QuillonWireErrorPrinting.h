#pragma once
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include <ostream>

namespace quillon {

// Failed expectations show the error's text.
inline void PrintTo(const QuillonWireError& e, std::ostream* os) {
    *os << e.what();
}

} // namespace quillon
