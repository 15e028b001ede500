#include "StandIns/ProTools/Session/SessionStore.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

namespace standin {

StandInSession& SessionStore::require() {
    if (!current_) throw StandInRefusal::noSession();
    return *current_;
}

void SessionStore::note(const char* id, const StandInSession& session) {
    outbox_.push_back(
        {id, nlohmann::json{{"session_name", session.name}, {"session_path", session.path}}.dump()});
}

void SessionStore::closeCurrent() {
    if (!current_) return;
    note("EId_SessionClosed", *current_);
    current_.reset();
}

StandInSession& SessionStore::open(StandInSession session) {
    closeCurrent();
    current_ = std::move(session);
    note("EId_SessionOpened", *current_);
    return *current_;
}

StandInSession& SessionStore::create(StandInSession session) {
    closeCurrent();
    current_ = std::move(session);
    files[current_->path] = *current_;
    note("EId_SessionCreated", *current_);
    return *current_;
}

void SessionStore::close(bool save) {
    auto& session = require();
    if (save) files[session.path] = session;
    closeCurrent();
}

} // namespace standin
