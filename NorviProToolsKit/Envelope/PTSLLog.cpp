/*
 * Passes each message to one shared channel at the level of the function called; the first message
 * creates the channel.
 */
#include "NorviProToolsKit/Envelope/PTSLLog.h"

#include "KadroShared/Core/Utils/LogChannel.h"

namespace norvi::protools {

namespace {

const kadro::LogChannel& channel() {
    // Outlives static destructors.
    static const kadro::LogChannel& instance = *new kadro::LogChannel("com.norvi.NorviProToolsKit", "ptsl");
    // C++ initializes a local static once even when threads race, so first use needs no lock.
    return instance;
}

} // namespace

void PTSLLog::debug(std::string_view message) {
    channel().emitToSystemLog(kadro::LogChannel::Level::debug, message);
}
void PTSLLog::info(std::string_view message) {
    channel().emitToSystemLog(kadro::LogChannel::Level::info, message);
}
void PTSLLog::error(std::string_view message) {
    channel().emitToSystemLog(kadro::LogChannel::Level::error, message);
}

} // namespace norvi::protools
