#pragma once
// The session's track names as a set, for steps that go on without them when Pro Tools cannot say.
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include <asio/awaitable.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace kadro {

struct SessionTrackNames {
    // The names now; none when they cannot be read (logged with `purpose`). A stop goes on as thrown.
    static asio::awaitable<std::optional<std::set<std::string>>> readOrNone(ProToolsSessionControlling& session,
                                                                            std::string_view purpose);
};

} // namespace kadro
