#include "StandIns/ProTools/Program/SessionDump.h"

#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/ReadBack/SessionReadBack.h"
#include "StandIns/ProTools/SessionText/SessionInfoTextWriter.h"

#include "KadroShared/Core/Utils/AtomicFile.h"

namespace standin {

SessionDump::SessionDump(StandInHost& host, std::filesystem::path file)
    : host_(host), json_(file), text_(file.string() + ".txt") {}

bool SessionDump::refresh() {
    std::lock_guard lock(mutex_);
    // Compared under the host's lock, copied only when changed, serialised outside it.
    std::optional<StandInSession> now;
    const bool same = host_.withSessions([&](SessionStore& store) {
        const StandInSession* session = store.current();
        if (written_ && (session ? last_ && *last_ == *session : !last_)) return true;
        if (session) now = *session;
        return false;
    });
    if (same) return false;
    const std::string json = now ? SessionReadBack::canonical(*now).dump(2) + "\n" : "null\n";
    const std::string text = now ? SessionInfoTextWriter::write(*now, {}) : "";
    // The text first: once the JSON changes, the text beside it is already the same session's.
    kadro::AtomicFile::write(text_, text);
    kadro::AtomicFile::write(json_, json);
    written_ = true;
    last_ = std::move(now);
    return true;
}

} // namespace standin
