#pragma once
// The user's session-data options as the Import Session Data request of an AAF import, and what the
// file check says of the AAF's media.
#include "KadroApp/ProTools/ProToolsSessionControlling.h"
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
    // Whether Pro Tools will find the media of the AAF at `importing`: embedded, or every linked file
    // found. Reads the file off the calling thread; never fails.
    static asio::awaitable<ProToolsSessionControlling::ImportedMedia> mediaOf(std::string importing);
};

} // namespace kadro
