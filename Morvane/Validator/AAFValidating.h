#pragma once
#include "Morvane/Checks/AAFCheckRun.h"
#include "Morvane/Models/AAFCheckResult.h"

#include <asio/awaitable.hpp>
#include <filesystem>

namespace morvane {

// An AAF file checker. Both checks run off the caller's thread and resume it with the result.
class AAFValidating {
public:
    virtual ~AAFValidating() = default;

    virtual asio::awaitable<morvane::AAFCheckResult> check(std::filesystem::path file) const = 0;
    // By default the plain check, never calling `progress`. `progress` may be called from any thread.
    virtual asio::awaitable<morvane::AAFCheckResult> check(std::filesystem::path file,
                                                           AAFCheckRun::Progress progress) const {
        (void)progress;
        return check(std::move(file));
    }
};

} // namespace morvane
