#pragma once
#include <chrono>
#include <functional>
#include <string>

namespace standin {

// One call of the scripting service as it ended.
struct ServedCall {
    int command = 0; // the command number on the wire
    bool streaming = false;
    std::string connection; // the request header's connection id; empty before registering
    std::string peer;
    // The last reply's task status ("Completed", "Failed"...), "cancelled", or the gRPC failure.
    std::string outcome;
    std::chrono::nanoseconds took{};
};

using CallObserver = std::function<void(const ServedCall&)>;

} // namespace standin
