#pragma once
// The test-only KADRO_* overrides the daemon reads, checked once at start so that a bad value is
// refused instead of silently replaced by the default.
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

struct DaemonOverrides {
    DaemonOverrides() = delete;

    // The overrides and what each takes, for the program's usage text.
    static const std::string_view description;

    // The line that refuses the first override set (not empty) to a value it does not take: a port
    // outside 1..65535, an idle time that is not a whole number of seconds above 0, a socket folder
    // that is not an absolute path to a private folder of ours. None when every one is good.
    static std::optional<std::string> refusal();
};

} // namespace kadro
