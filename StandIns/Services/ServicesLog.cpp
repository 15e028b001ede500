#include "StandIns/Services/ServicesLog.h"

#include <iostream>

namespace standin::services {

ServicesLog::ServicesLog(const std::filesystem::path& file) : file_(file, std::ios::app) {}

void ServicesLog::line(const std::string& text) {
    std::lock_guard lock(mutex_);
    std::cerr << "services: " << text << std::endl;
    file_ << text << std::endl;
}

} // namespace standin::services
