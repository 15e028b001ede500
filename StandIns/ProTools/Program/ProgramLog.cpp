#include "StandIns/ProTools/Program/ProgramLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <stdexcept>

namespace standin {

namespace {

// "2026-12-18T00:02:56.123Z".
std::string utcStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[40];
    const auto n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

} // namespace

void ProgramLog::alsoTo(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    file_.open(file, std::ios::app);
    if (!file_) throw std::runtime_error("cannot open the log file " + file.string());
}

void ProgramLog::line(const std::string& text) {
    const auto stamped = utcStamp() + " " + text + "\n";
    std::lock_guard lock(mutex_);
    std::cerr << stamped << std::flush;
    if (file_.is_open()) file_ << stamped << std::flush;
}

} // namespace standin
