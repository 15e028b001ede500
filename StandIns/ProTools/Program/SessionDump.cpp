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
    auto [json, text] = host_.withSessions([](SessionStore& store) {
        const auto* session = store.current();
        if (!session) return std::pair<std::string, std::string>("null\n", "");
        return std::pair(SessionReadBack::canonical(*session).dump(2) + "\n",
                         SessionInfoTextWriter::write(*session, {}));
    });
    if (written_ && json == lastJSON_ && text == lastText_) return false;
    // The text first: once the JSON changes, the text beside it is already the same session's.
    kadro::AtomicFile::write(text_, text);
    kadro::AtomicFile::write(json_, json);
    written_ = true;
    lastJSON_ = std::move(json);
    lastText_ = std::move(text);
    return true;
}

} // namespace standin
