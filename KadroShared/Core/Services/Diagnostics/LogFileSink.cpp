#include "KadroShared/Core/Services/Diagnostics/LogFileSink.h"

#include "KadroShared/Core/Config/AppSupportLocation.h"
#include "KadroShared/Core/Utils/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kadro {

namespace fs = std::filesystem;

namespace {

std::string flattened(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
        out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return out;
}

// Local time with milliseconds and the offset as "+hhmm", or "Z" at zero offset.
std::string timestamp(LogFileSink::TimePoint date) {
    using namespace std::chrono;
    const auto millis = floor<milliseconds>(date).time_since_epoch().count();
    const std::time_t seconds = static_cast<std::time_t>(millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000));
    const int fraction = static_cast<int>(millis - static_cast<long long>(seconds) * 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    char text[48];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                          tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, fraction);
    const long offset = tm.tm_gmtoff;
    if (offset == 0) {
        std::snprintf(text + n, sizeof text - n, "Z");
    } else {
        const long magnitude = offset < 0 ? -offset : offset;
        std::snprintf(text + n, sizeof text - n, "%c%02ld%02ld", offset < 0 ? '-' : '+', magnitude / 3600,
                      magnitude % 3600 / 60);
    }
    return text;
}

bool writeAll(int fd, const std::string& bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

LogFileSink::LogFileSink(fs::path directory, std::uint64_t maxBytes)
    : directory_(std::move(directory)), maxBytes_(maxBytes) {}

LogFileSink::~LogFileSink() { closeFile(); }

fs::path LogFileSink::defaultDirectory() { return AppSupportLocation::directory() / "Logs"; }

std::string LogFileSink::line(TimePoint date, LogChannel::Level level, std::string_view category,
                              std::string_view message) {
    std::string levelName(enumText(level));
    levelName.resize(5, ' ');
    std::string out = timestamp(date);
    out += ' ';
    out += levelName;
    out += " [";
    out += category;
    out += "] ";
    out += flattened(message);
    out += '\n';
    return out;
}

void LogFileSink::start(const RuntimeEnvironment& environment, TimePoint now) {
    std::lock_guard lock(mutex_);
    if (started_) return;
    std::vector<std::string> header{line(now, LogChannel::Level::info, "general", "==== Kadro session start ====")};
    for (const auto& text : environment.logLines())
        header.push_back(line(now, LogChannel::Level::info, "general", text));
    // The header opens the run: it bears the time of the first line held for it, which came earlier.
    if (!pending_.empty()) {
        const auto stamp = pending_.front().substr(0, pending_.front().find(' '));
        for (auto& text : header)
            text.replace(0, text.find(' '), stamp);
    }
    started_ = true;
    std::error_code ec;
    fs::create_directories(directory_, ec);
    const auto size = fs::file_size(directory_ / fileName, ec);
    if (!ec && size > maxBytes_) rotate();
    fd_ = openLogFile(false);
    if (fd_ < 0) return;
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    bytesInFile_ = end < 0 ? 0 : static_cast<std::uint64_t>(end);
    // The header stays with the file that start() kept: a file of exactly maxBytes is appended to.
    for (const auto& text : header) append(text, false);
    std::vector<std::string> held;
    held.swap(pending_);
    for (const auto& text : held) append(text);
}

void LogFileSink::write(LogChannel::Level level, std::string_view category, std::string_view message,
                        TimePoint date) {
    std::string text = line(date, level, category, message);
    std::lock_guard lock(mutex_);
    if (fd_ >= 0)
        append(text);
    else if (pending_.size() < maxPendingLines)
        pending_.push_back(std::move(text));
}

void LogFileSink::append(const std::string& text, bool mayRotate) {
    const std::uint64_t n = text.size();
    if (mayRotate && bytesInFile_ > 0 && bytesInFile_ + n > maxBytes_) {
        closeFile();
        rotate();
        fd_ = openLogFile(true);
        bytesInFile_ = 0;
    }
    if (fd_ < 0) return; // no file after a failed rotation: this line is lost, later ones are held
    int error = 0;
    if (writeAll(fd_, text, error))
        bytesInFile_ += n;
    else
        Log::general().emitToSystemLog(LogChannel::Level::error,
                                       std::string("LogFileSink: write failed \xE2\x80\x94 ") + std::strerror(error));
}

void LogFileSink::rotate() const {
    std::error_code ec;
    fs::remove(directory_ / rotatedFileName, ec);
    fs::rename(directory_ / fileName, directory_ / rotatedFileName, ec);
}

int LogFileSink::openLogFile(bool truncate) const {
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    return ::open((directory_ / fileName).c_str(), flags, 0600);
}

void LogFileSink::closeFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace kadro
