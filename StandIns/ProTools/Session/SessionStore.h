#pragma once
#include "StandIns/ProTools/Session/StandInSession.h"
#include "StandIns/ProTools/Session/StandInUserInterface.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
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
    void close(bool saving);

    // Session files a test gave the host by path, on no disk; looked at before the disk.
    std::map<std::string, StandInSession> files;
    // Whether session files are read from and written to disk at all (the program: yes). Off, every
    // session file lives in `files`, so tests with made-up paths do not depend on the machine.
    bool filesOnDisk = false;
    // Templates by (group, name), looked at before the templates root.
    std::map<std::pair<std::string, std::string>, StandInSession> templates;
    // The "Session Templates" folder: a template group is a folder in it holding "{name}.ptxt".
    // Empty: no templates on disk.
    std::filesystem::path templatesRoot;
    // Answers the frame-rate alert an import raises when the source's time-code rate is not the
    // session's, while the import waits; false cancels the import. Unset: the alert is answered at once.
    std::function<bool(const std::string& alert)> frameRateAlert;

    // The session file at `path`: one of `files`, else our JSON on disk; none when nothing is there.
    // Refuses a file that is not ours ("cannot read").
    std::optional<StandInSession> readFile(const std::string& path) const;
    // Opens the session file at `path` (as readFile finds it); refuses when there is none.
    StandInSession& openFile(const std::string& path);
    // Whether a session created at `path` would meet a file: one of `files`, or one on disk where the
    // creation writes to disk.
    bool fileExists(const std::string& path) const;
    // A template of `templates`, else "{templatesRoot}/{group}/{name}.ptxt"; none when there is none.
    std::optional<StandInSession> readTemplate(const std::string& group, const std::string& name) const;
    std::vector<Recorded> imports;
    std::vector<Recorded> exports;
    // The window, menus and dialogs that user-interface gestures act on.
    StandInUserInterface ui;

    std::vector<Event> takeEvents() { return std::exchange(outbox_, {}); }

private:
    void closeCurrent();
    // Onto disk where the session is kept there, else into `files`.
    void save(const StandInSession& session);
    // With files on disk, a session at "{location}/{name}/{name}.ptx" is kept there when its location
    // is a folder and `files` does not hold it; any other session lives in `files`.
    bool keptOnDisk(const std::string& path) const;
    void note(const char* id, const StandInSession& session);

    std::optional<StandInSession> current_;
    std::vector<Event> outbox_;
};

} // namespace standin
