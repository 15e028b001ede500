#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

namespace norvi::protools {

// CloseSession; the flag is written also when false.
struct BodyCloseSession {
    bool save_on_close;

    static constexpr std::tuple keys{BodyKey{"save_on_close", &BodyCloseSession::save_on_close}};
};

} // namespace norvi::protools
