#pragma once
// The services stand-in's log: one line per request and per mail it would send, to standard error and
// to a file of its folder, each line flushed. Safe from any thread.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace standin::services {

class ServicesLog {
public:
    explicit ServicesLog(const std::filesystem::path& file);
    void line(const std::string& text);

private:
    std::mutex mutex_;
    std::ofstream file_;
};

} // namespace standin::services
