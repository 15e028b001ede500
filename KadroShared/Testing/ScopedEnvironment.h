#pragma once
#include <cstdlib>
#include <string>

namespace kadro::testing {

// Sets (or, with nullptr, unsets) an environment variable until the end of the scope. Adding a variable
// that is not set reallocates the environment under any thread reading it: add variables before a
// test starts threads; replacing a set one or unsetting it is safe.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old, hadValue_ = true;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { hadValue_ ? ::setenv(name_.c_str(), previous_.c_str(), 1) : ::unsetenv(name_.c_str()); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::string previous_;
    bool hadValue_ = false;
};

} // namespace kadro::testing
