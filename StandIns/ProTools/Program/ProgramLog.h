#pragma once
// The program's log: one line per request and per event, stamped with the UTC time, to standard error
// and, when given, appended to a file. Thread-safe; each line is flushed as it is written.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace standin {

class ProgramLog {
public:
    // Also appends to `file`; throws std::runtime_error when it cannot be opened.
    void alsoTo(const std::filesystem::path& file);
    void line(const std::string& text);

private:
    std::mutex mutex_;
    std::ofstream file_;
};

} // namespace standin
