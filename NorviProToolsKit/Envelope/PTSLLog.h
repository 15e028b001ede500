#pragma once
#include <string_view>

namespace norvi::protools {

// The library's own log channel, category "ptsl": the system log only, never the application's log file.
class PTSLLog {
public:
    static void debug(std::string_view message);
    static void info(std::string_view message);
    static void error(std::string_view message);
};

} // namespace norvi::protools
