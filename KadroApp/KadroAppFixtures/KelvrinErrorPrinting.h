#pragma once
// Test failures show a classifier error by its text.
#include "KadroApp/Classification/Kelvrin/KelvrinError.h"

#include <ostream>

namespace kadro {

inline void PrintTo(const KelvrinError& e, std::ostream* os) {
    *os << e.what();
}

} // namespace kadro
