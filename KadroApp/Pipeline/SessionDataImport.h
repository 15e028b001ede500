#pragma once
// The user's session-data options as the Import Session Data request of an AAF import.
#include "NorviProToolsKit/Models/PTSLSessionImport.h"

#include "KadroShared/Models/Settings/SessionData.h"

#include <optional>
#include <string>

namespace kadro {

class SessionDataImport {
public:
    // Every option copied as chosen; incoming tracks always match existing tracks by name, and an
    // offline-satellite video choice links to the source.
    static norvi::protools::PTSLSessionImport request(std::string importing, const SessionData& with);
    // The session label the source's start is mapped to; none unless the mapping maps the start.
    static std::optional<std::string> mappedStart(const SessionData& with);
};

} // namespace kadro
