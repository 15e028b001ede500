#pragma once
#include <cstdint>
#include <string>

namespace standin {

// A fade on one channel of a track. The session text lists it as an event row of its own.
struct StandInFade {
    enum class Kind { in, out, cross };

    Kind kind = Kind::in;
    std::string track{};
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t channel = 1;

    // "(fade in)", "(fade out)" or "(cross fade)".
    std::string rowName() const {
        return kind == Kind::in ? "(fade in)" : kind == Kind::out ? "(fade out)" : "(cross fade)";
    }
    bool operator==(const StandInFade&) const = default;
};

} // namespace standin
