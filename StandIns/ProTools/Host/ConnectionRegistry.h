#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace standin {

// The connections the host has registered: connection id to the caller's names. A restart forgets them.
class ConnectionRegistry {
public:
    std::string add(const std::string& companyName, const std::string& applicationName);
    bool knows(const std::string& connectionId) const { return connections_.count(connectionId) != 0; }
    void forgetAll() { connections_.clear(); }
    std::size_t count() const { return connections_.size(); }

private:
    struct Names {
        std::string company;
        std::string application;
    };
    std::map<std::string, Names> connections_;
    std::uint64_t issued_ = 0;
};

} // namespace standin
