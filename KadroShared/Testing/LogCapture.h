#pragma once
// Test-only: every log message written while it lives, read back from a log file in a scratch folder.
#include "KadroShared/Core/Services/Diagnostics/LogFileSink.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kadro::testing {

class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<LogFileSink>(folder_.path())) {
        sink_->start(RuntimeEnvironment{"test", "0", "test", "test", std::nullopt}, std::chrono::system_clock::now());
        headerLines_ = lines().size();
        Log::attach(sink_);
    }
    ~LogCapture() { Log::attach(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Messages of `category` that begin with `prefix`, in order, without the line's date and level.
    std::vector<std::string> messages(std::string_view prefix = {}, std::string_view category = "general") const {
        const std::string tag = "[" + std::string(category) + "] ";
        std::vector<std::string> out;
        const auto all = lines();
        for (std::size_t i = headerLines_; i < all.size(); ++i) {
            const std::string& line = all[i];
            auto at = line.find(tag);
            if (at == std::string::npos) continue;
            std::string message = line.substr(at + tag.size());
            if (message.starts_with(prefix)) out.push_back(std::move(message));
        }
        return out;
    }

    // Every line of the log file as written, levels included (the file's header first).
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::ifstream in(folder_.path() / std::string(LogFileSink::fileName));
        for (std::string line; std::getline(in, line);) out.push_back(std::move(line));
        return out;
    }

private:
    std::size_t headerLines_ = 0;
    ScratchFolder folder_;
    std::shared_ptr<LogFileSink> sink_;
};

} // namespace kadro::testing
