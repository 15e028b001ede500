#pragma once
// Test-only: a numeric locale whose decimal separator is a comma (German), for the scope's life.
// Built with localedef into a scratch folder when the system has none installed.
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <clocale>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace kadro::testing {

class CommaDecimalLocale {
public:
    CommaDecimalLocale() {
        active_ = tryActivate();
        if (active_) return;
        folder_ = std::make_unique<ScratchFolder>();
        const std::string out = (folder_->path() / "de_DE.UTF-8").string();
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
        pid_t pid = 0;
        if (::posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return;
        int status = 0;
        ::waitpid(pid, &status, 0);
        locpath_.emplace("LOCPATH", folder_->path().c_str());
        active_ = tryActivate();
    }
    ~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, "C"); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // The C library now writes 0.5 as "0,5".
    bool active() const { return active_; }

private:
    static bool tryActivate() {
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return false;
        return std::string(std::localeconv()->decimal_point) == ",";
    }

    bool active_ = false;
    std::unique_ptr<ScratchFolder> folder_;
    std::optional<ScopedEnvironment> locpath_;
};

} // namespace kadro::testing
