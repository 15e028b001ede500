/*
 * Turns each message into redacted text and sends it to spdlog on standard error and to the
 * attached sink. emit masks the text once, hands it to toSystemLog, which applies the level
 * threshold, and then to the sink, which gets every level. emitToSystemLog takes only the first
 * half of that path. All channels share one spdlog sink and one threshold, while each has its own
 * logger carrying its name.
 */
#include "KadroShared/Core/Utils/LogChannel.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/LogRedaction.h"
#include "KadroShared/Core/Utils/LogSink.h"
#include "KadroShared/Core/Utils/ProductIdentifier.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

namespace kadro {

namespace {

// Each of our levels has its own spdlog level, so the console can name it.
spdlog::level::level_enum systemLevel(LogChannel::Level level) {
    switch (level) {
    case LogChannel::Level::debug: return spdlog::level::debug;
    case LogChannel::Level::info: return spdlog::level::info;
    case LogChannel::Level::notice: return spdlog::level::warn;
    case LogChannel::Level::error: return spdlog::level::err;
    case LogChannel::Level::fault: return spdlog::level::critical;
    }
    return spdlog::level::info;
}

// %* : our level name; %& : the syslog priority journald reads from a "<n>" prefix.
class LevelNameFlag : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
        // Indexed by spdlog's level numbers, trace 0 to off 6. A notice travels as warn, number 3,
        // and so reads NOTICE; the entries must change together with systemLevel.
        static constexpr std::string_view names[] = {"DEBUG", "DEBUG", "INFO", "NOTICE", "ERROR", "FAULT", ""};
        const auto name = names[static_cast<int>(msg.level)];
        dest.append(name.data(), name.data() + name.size());
    }
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<LevelNameFlag>(); }
};

class SyslogPriorityFlag : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
        // Same index as the names above: a notice, number 3, gives '5', so its journal line starts
        // with "<5>".
        static constexpr char priorities[] = {'7', '7', '6', '5', '3', '2', '6'};
        dest.push_back(priorities[static_cast<int>(msg.level)]);
    }
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<SyslogPriorityFlag>(); }
};

// Read by every thread that logs while setSystemLogLevel may write it, hence atomic.
std::atomic<LogChannel::Level> systemLogLevel{LogChannel::Level::info};

std::shared_ptr<spdlog::sinks::sink> systemLogSink() {
    static const auto sink = [] {
        // One locking sink for all channels, so lines from different threads do not mix.
        auto s = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        auto formatter = std::make_unique<spdlog::pattern_formatter>();
        formatter->add_flag<LevelNameFlag>('*').add_flag<SyslogPriorityFlag>('&');
        const bool journal = std::getenv("JOURNAL_STREAM") != nullptr; // journald stamps the time itself
        formatter->set_pattern(journal ? "<%&>%n: %*: %v" : "%Y-%m-%dT%H:%M:%S.%e%z %n %*: %v");
        s->set_formatter(std::move(formatter));
        // Lets everything through, since toSystemLog has already filtered.
        s->set_level(spdlog::level::trace);
        return s;
    }();
    return sink;
}

} // namespace

LogChannel::LogChannel(std::string category) : LogChannel(kProductIdentifier, std::move(category)) {}

// logger_ reads category_, not the moved-from parameter, which relies on category_ being declared
// first.
LogChannel::LogChannel(std::string_view subsystem, std::string category)
    : category_(std::move(category)),
      logger_(std::make_shared<spdlog::logger>(std::string(subsystem) + "." + category_, systemLogSink())) {
    logger_->set_level(spdlog::level::trace); // filtered against systemLogLevel at each message
}

void LogChannel::setSystemLogLevel(Level level) { systemLogLevel = level; }

void LogChannel::emitToSystemLog(Level level, std::string_view message) const {
    toSystemLog(level, LogRedaction::redact(message));
}

void LogChannel::toSystemLog(Level level, std::string_view message) const {
    if (level < systemLogLevel.load()) return;
    // The message goes in as an argument, so braces in it are not read as format fields.
    logger_->log(systemLevel(level), "{}", message);
    if (level >= Level::error) logger_->flush();
}

void LogChannel::emit(Level level, std::string_view message) const {
    // Held for the whole call, so an attach on another thread cannot destroy the sink before the
    // write.
    const auto sink = Log::attachedSink();
    if (level < systemLogLevel.load() && !sink) return; // nobody reads it: spare the redaction
    const std::string text = LogRedaction::redact(message);
    toSystemLog(level, text);
    if (sink)
        sink->write(level, category_, text, std::chrono::system_clock::now());
}

} // namespace kadro
