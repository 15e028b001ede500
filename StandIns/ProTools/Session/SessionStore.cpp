/*
 * Holds at most one open session and queues an event whenever one is opened, created or closed.
 * Lookups try the in-memory maps first and turn to SessionFile only when those have no entry.
 * Writes choose between map and disk through keptOnDisk, which fileExists also asks, so both agree
 * on where a session lives. Steps that can fail run before the open session is replaced, so a
 * refusal leaves it open.
 */
#include "StandIns/ProTools/Session/SessionStore.h"

#include "StandIns/ProTools/Session/SessionFile.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"

namespace standin {

// The reference points into `current_`, so it holds only until the next open, create or close.
StandInSession& SessionStore::require() {
    if (!current_) throw StandInRefusal::noSession();
    return *current_;
}

// Name and path are copied into the JSON text here, so the queued event stays valid after the
// session is gone.
void SessionStore::note(const char* id, const StandInSession& session) {
    outbox_.push_back(
        {id, nlohmann::json{{"session_name", session.name}, {"session_path", session.path}}.dump()});
}

void SessionStore::closeCurrent() {
    if (!current_) return;
    // Must come before the reset, which destroys the session the event describes.
    note("EId_SessionClosed", *current_);
    current_.reset();
}

// With a session already open the outbox gets EId_SessionClosed, then EId_SessionOpened; with none
// open, only the latter.
StandInSession& SessionStore::open(StandInSession session) {
    closeCurrent();
    current_ = std::move(session);
    note("EId_SessionOpened", *current_);
    return *current_;
}

StandInSession& SessionStore::create(StandInSession session) {
    save(session); // a session that cannot be written is not created
    closeCurrent();
    current_ = std::move(session);
    note("EId_SessionCreated", *current_);
    return *current_;
}

void SessionStore::close(bool saving) {
    auto& session = require();
    // If the write throws, closeCurrent is not reached: the session stays open and no event is
    // queued.
    if (saving) save(session);
    closeCurrent();
}

namespace {

// A name used as one path component: not empty, no separator, not "." or "..".
bool isPlainName(const std::string& name) {
    // Both parts of a template path pass through here, since a separator or ".." in either could
    // lead out of the root.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

std::optional<StandInSession> SessionStore::readFile(const std::string& path) const {
    // An entry in `files` wins even when the disk has a file at the same path.
    if (const auto known = files.find(path); known != files.end()) return known->second;
    if (path.empty() || !filesOnDisk) return std::nullopt;
    return SessionFile::read(path);
}

StandInSession& SessionStore::openFile(const std::string& path) {
    // Reading comes before open, so a missing or refused file does not close the session that is
    // open.
    auto file = readFile(path);
    if (!file) throw StandInRefusal("PT_FileNotFound", "Could not find the session file " + path);
    return open(std::move(*file));
}

bool SessionStore::keptOnDisk(const std::string& path) const {
    std::error_code error;
    // For "/a/Song/Song.ptx" the two parent_path calls give "/a", so the session's own folder need
    // not exist yet. The error code makes a failed folder check count as false instead of
    // throwing.
    return filesOnDisk && !files.count(path) &&
           std::filesystem::is_directory(std::filesystem::path(path).parent_path().parent_path(), error);
}

bool SessionStore::fileExists(const std::string& path) const {
    std::error_code error;
    return files.count(path) || (keptOnDisk(path) && std::filesystem::exists(path, error));
}

void SessionStore::save(const StandInSession& session) {
    if (keptOnDisk(session.path))
        SessionFile::write(session.path, session);
    else
        files[session.path] = session;
}

std::optional<StandInSession> SessionStore::readTemplate(const std::string& group,
                                                         const std::string& name) const {
    // Known templates are matched before the name check, so their keys may hold text that could
    // not be a path component.
    if (const auto known = templates.find({group, name}); known != templates.end()) return known->second;
    if (templatesRoot.empty()) return std::nullopt;
    // Group and name stay inside the templates root.
    if (!isPlainName(group) || !isPlainName(name))
        throw StandInRefusal::invalid("Not a template group and name");
    return SessionFile::read(templatesRoot / group / (name + ".ptxt"));
}

} // namespace standin
