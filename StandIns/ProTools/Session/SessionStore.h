#pragma once
#include "StandIns/ProTools/Automation/StandInUserInterface.h"
#include "StandIns/ProTools/Session/StandInSession.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// The host's sessions: the open one, the session files it can open, the templates it can create from,
// the import and export requests it was given, and the session events waiting to be published.
class SessionStore {
public:
    // An event the host reports: its identifier and its data as JSON text.
    struct Event {
        std::string id;
        std::string dataJSON;
    };
    // One import or export request: the command's body as received.
    struct Recorded {
        std::string command;
        nlohmann::json body;
    };

    StandInSession* current() { return current_ ? &*current_ : nullptr; }
    // Refuses with no open session.
    StandInSession& require();

    // Opening or creating replaces the open session, which closes without saving.
    StandInSession& open(StandInSession session);
    StandInSession& create(StandInSession session);
    void close(bool save);

    // Session files by path; a saved session is opened from here.
    std::map<std::string, StandInSession> files;
    // Templates by (group, name).
    std::map<std::pair<std::string, std::string>, StandInSession> templates;
    std::vector<Recorded> imports;
    std::vector<Recorded> exports;
    // The window, menus and dialogs that user-interface gestures act on.
    StandInUserInterface ui;

    std::vector<Event> takeEvents() { return std::exchange(outbox_, {}); }

private:
    void closeCurrent();
    void note(const char* id, const StandInSession& session);

    std::optional<StandInSession> current_;
    std::vector<Event> outbox_;
};

} // namespace standin
