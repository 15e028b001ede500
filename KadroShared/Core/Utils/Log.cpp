/*
 * Creates each channel on first request and keeps the process-wide sink behind one mutex. Channels
 * do not store the sink but ask attachedSink for it whenever they emit, so attach takes effect on
 * channels already in use. The channels, like the sink's holder, are never freed.
 */
#include "KadroShared/Core/Utils/Log.h"

#include "KadroShared/Core/Utils/LogSink.h"

#include <mutex>
#include <utility>

namespace kadro {

namespace {
// Never destroyed, so that code running at exit can still log.
struct Attachment {
    std::mutex mutex;
    std::shared_ptr<LogSink> sink;
};
Attachment& attachment() {
    static Attachment& a = *new Attachment;
    return a;
}
} // namespace

const LogChannel& Log::general() {
    static const LogChannel& channel = *new LogChannel("general"); // outlives every static destructor
    return channel;
}
const LogChannel& Log::aaf() {
    static const LogChannel& channel = *new LogChannel("aaf");
    return channel;
}
const LogChannel& Log::ptsl() {
    static const LogChannel& channel = *new LogChannel("ptsl");
    return channel;
}
const LogChannel& Log::automation() {
    static const LogChannel& channel = *new LogChannel("automation");
    return channel;
}
const LogChannel& Log::audio() {
    static const LogChannel& channel = *new LogChannel("audio");
    return channel;
}
const LogChannel& Log::network() {
    static const LogChannel& channel = *new LogChannel("network");
    return channel;
}

void Log::attach(std::shared_ptr<LogSink> sink) {
    // Declared before the lock and so destroyed after it: a sink that logs from its destructor
    // would otherwise come back through attachedSink and wait on this same mutex.
    std::shared_ptr<LogSink> previous;
    std::lock_guard lock(attachment().mutex);
    previous = std::exchange(attachment().sink, std::move(sink)); // released after the lock
}

std::shared_ptr<LogSink> Log::attachedSink() {
    std::lock_guard lock(attachment().mutex);
    return attachment().sink;
}

} // namespace kadro
