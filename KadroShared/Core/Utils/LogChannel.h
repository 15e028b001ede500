#pragma once
// A named log channel. Every message goes to the system log (spdlog on standard error, with syslog
// priority prefixes when standard error is the journal) and, once a sink is attached, to the log file.
// Secrets are masked first (LogRedaction). Callable from any thread; copies write to the same category.
#include <memory>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace kadro {

class LogChannel {
public:
    enum class Level { debug, info, notice, error, fault };

    explicit LogChannel(std::string category);
    // A channel under another subsystem than the product's, such as a library's own identifier.
    LogChannel(std::string_view subsystem, std::string category);

    const std::string& category() const { return category_; }

    void debug(std::string_view message) const { emit(Level::debug, message); }
    void info(std::string_view message) const { emit(Level::info, message); }
    void notice(std::string_view message) const { emit(Level::notice, message); }
    void error(std::string_view message) const { emit(Level::error, message); }
    void fault(std::string_view message) const { emit(Level::fault, message); }

    // To the system log only, never to the file (the file sink reports its own failures this way).
    void emitToSystemLog(Level level, std::string_view message) const;

    // The system log shows this level and above; info by default. The file takes every level.
    static void setSystemLogLevel(Level level);

private:
    void emit(Level level, std::string_view message) const;
    void toSystemLog(Level level, std::string_view redacted) const;

    std::string category_;
    std::shared_ptr<spdlog::logger> logger_;
};

} // namespace kadro
