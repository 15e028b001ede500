#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace norvi::protools {

// The RegisterConnection request body; both keys always written.
struct BodyConnection {
    std::string company_name;
    std::string application_name;

    bool operator==(const BodyConnection&) const = default;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyConnection& b) {
    e("company_name", b.company_name);
    e("application_name", b.application_name);
}

} // namespace norvi::protools
