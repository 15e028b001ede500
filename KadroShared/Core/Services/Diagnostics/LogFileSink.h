#pragma once
// The log file: "kadro.log" in one folder, rotated to "kadro.log.1" when the next line would take it
// past `maxBytes`. Each run begins with a header. Lines written before start() are held (at most
// 1000) and flushed after the header. File-system errors are never reported to callers; a failed
// write is reported to the system log only. Thread-safe.
//
// Line format, one per message: "2025-03-07T14:05:09.042+0100 INFO  [general] message\n" (local
// time, "Z" at zero offset; the level cut or padded to five characters; line breaks become blanks).
#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Core/Utils/LogChannel.h"
#include "KadroShared/Core/Utils/LogSink.h"
#include "KadroShared/Models/Diagnostics/RuntimeEnvironment.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

// Bound to the main thread: create it with `makeMainBound` so its release always happens there.
class LogFileSink : public LogSink {
public:
    static constexpr std::uint64_t defaultMaxBytes = 5 * 1024 * 1024;
    static constexpr std::size_t maxPendingLines = 1000;
    static constexpr std::string_view fileName = "kadro.log";
    static constexpr std::string_view rotatedFileName = "kadro.log.1";

    // Idle: touches no file.
    explicit LogFileSink(std::filesystem::path directory, std::uint64_t maxBytes = defaultMaxBytes);
    ~LogFileSink() override;
    LogFileSink(const LogFileSink&) = delete;
    LogFileSink& operator=(const LogFileSink&) = delete;

    // Creates the folder, rotates an oversized file, opens the file, writes the header and the held
    // lines. Without a file (the folder cannot be written) lines stay held. Later calls do nothing.
    void start(const RuntimeEnvironment& environment, TimePoint now);

    void write(LogChannel::Level level, std::string_view category, std::string_view message,
               TimePoint date) override;

    static std::string line(TimePoint date, LogChannel::Level level, std::string_view category,
                            std::string_view message);

    const std::filesystem::path& directory() const { return directory_; }

    // "Logs" in the product's application-support folder: the daemon writes there, the panel exports it.
    static std::filesystem::path defaultDirectory();

private:
    void append(const std::string& line, bool mayRotate = true);
    void rotate() const;
    int openLogFile(bool truncate) const;
    void closeFile();

    const std::filesystem::path directory_;
    const std::uint64_t maxBytes_;

    std::mutex mutex_;
    int fd_ = -1;
    std::uint64_t bytesInFile_ = 0;
    std::vector<std::string> pending_;
    bool started_ = false;
};

// The level names of the file's lines.
template <> struct EnumTexts<LogChannel::Level> {
    static constexpr auto table = textTable<LogChannel::Level>({{LogChannel::Level::debug, "DEBUG"},
                                                                {LogChannel::Level::info, "INFO"},
                                                                {LogChannel::Level::notice, "NOTICE"},
                                                                {LogChannel::Level::error, "ERROR"},
                                                                {LogChannel::Level::fault, "FAULT"}});
};

} // namespace kadro
