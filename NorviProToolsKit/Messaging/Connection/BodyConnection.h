#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>

namespace norvi::protools {

// The RegisterConnection request body; both keys always written.
struct BodyConnection {
    std::string company_name;
    std::string application_name;

    bool operator==(const BodyConnection&) const = default;

    static constexpr std::tuple keys{BodyKey{"company_name", &BodyConnection::company_name},
                                     BodyKey{"application_name", &BodyConnection::application_name}};
};

} // namespace norvi::protools
