#pragma once
// The shared log channels and the one attached log file sink.
//
//   Log::aaf().info("read " + path);
//
// Before Log::attach, messages go to the system log only; afterwards also to the sink, which holds
// them until it is started.
#include "KadroShared/Core/Utils/LogChannel.h"

#include <memory>
#include <string>
#include <string_view>

namespace kadro {

class LogSink;

class Log {
public:
    static const LogChannel& general();    // start-up and composition, classification, names, planning
    static const LogChannel& aaf();        // AAF reading, extraction and checks
    static const LogChannel& ptsl();       // the Pro Tools scripting connection and its commands
    static const LogChannel& automation(); // user-interface automation of Pro Tools
    static const LogChannel& audio();      // audio conversion and classification
    static const LogChannel& network();    // the user account and the other hosted services

    // Makes `sink` the one every channel writes to, replacing any earlier one (tests pass nullptr to
    // leave the channels without a sink again).
    static void attach(std::shared_ptr<LogSink> sink);
    static std::shared_ptr<LogSink> attachedSink();

    // A track or clip name as log lines show it: between double-quote characters.
    static std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }
};

} // namespace kadro
