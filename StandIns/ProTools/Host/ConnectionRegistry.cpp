#include "StandIns/ProTools/Host/ConnectionRegistry.h"

#include <cstdio>
#include <random>

namespace standin {

std::string ConnectionRegistry::add(const std::string& companyName, const std::string& applicationName) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char id[40];
    std::snprintf(id, sizeof id, "%08llx-%04llx-%016llx", static_cast<unsigned long long>(++issued_),
                  static_cast<unsigned long long>(random() & 0xffff),
                  static_cast<unsigned long long>(random()));
    connections_[id] = Names{companyName, applicationName};
    return id;
}

} // namespace standin
