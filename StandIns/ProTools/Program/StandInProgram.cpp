#include "StandIns/ProTools/Program/StandInProgram.h"

#include "StandIns/ProTools/Session/SessionFile.h"
#include "StandIns/ProTools/SessionText/SessionInfoTextWriter.h"
#include "StandIns/ProTools/UI/UIModel.h"
#include "StandIns/ProTools/UI/UISocketServer.h"
#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Core/Config/AppBundle.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Platform/UIAutomationSocket.h"
#include "KadroShared/Core/Utils/CodedError.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <unistd.h>
#include <stdexcept>

namespace standin {

namespace {

// Why a start cannot go on, valued as the exit status.
enum class StartStatus { cannotServe = StandInProgram::cannotServe, badUsage = StandInProgram::badUsage };

// A start that cannot go on: the line to show and the exit status.
using StartFailure = kadro::CodedError<StartStatus>;

// Where Pro Tools is installed when the program lies in no bundle of its own.
constexpr const char* proToolsBundle = "/Applications/Pro Tools.app";

// The bundle the program runs from (its Info.plist beside it), as the process table shows it.
std::filesystem::path ownBundle() {
    std::error_code ec;
    // The /proc link is Linux's; where it cannot be read, ec is set instead of an exception
    // thrown, and the installed path is used. An executable that lies in no bundle gets the same
    // path.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return proToolsBundle;
    return kadro::AppBundle::enclosingApplication(executable).value_or(proToolsBundle);
}

// "CreateSession" for CId_CreateSession.
std::string commandName(int command) {
    // protobuf returns an empty name for a number outside the enum, so such a command is logged by
    // its number.
    const auto& name = ptsl::CommandId_Name(static_cast<ptsl::CommandId>(command));
    if (name.empty()) return "command " + std::to_string(command);
    return name.starts_with("CId_") ? name.substr(4) : name;
}

std::string milliseconds(std::chrono::nanoseconds took) {
    char text[32];
    // 1500000 ns gives "1.500 ms".
    std::snprintf(text, sizeof text, "%.3f ms", std::chrono::duration<double, std::milli>(took).count());
    return text;
}

// The events' own names: "SessionCreated" for EId_SessionCreated.
std::string eventName(const std::string& id) {
    return id.starts_with("EId_") ? id.substr(4) : id;
}

// run() blocks this set and waits on the same one. A signal added here also needs its name in
// run()'s stopping line, which calls whatever is not SIGINT "SIGTERM".
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

} // namespace

StandInProgram::StandInProgram(ProgramOptions options) : options_(std::move(options)) {}

StandInProgram::~StandInProgram() {
    // ui_ is still null when a start failed before startUserInterface() made it. After a normal
    // run() both servers have already been stopped, and stop() is called on them again.
    if (ui_) ui_->stop();
    standIn_.stop();
}

int StandInProgram::print(const std::filesystem::path& session) {
    try {
        const auto read = SessionFile::read(session);
        // An empty result becomes an exception, so a missing file and a failed read end alike: one
        // line on standard error, nothing on standard output, status 1.
        if (!read) throw std::runtime_error("no session file at " + session.string());
        std::cout << SessionInfoTextWriter::write(*read, {}) << std::flush;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "ProToolsStandIn: " << error.what() << "\n";
        return cannotServe;
    }
}

int StandInProgram::run() {
    // Blocked before any thread starts, so every thread leaves them to the wait below.
    const sigset_t signals = stopSignals();
    // sigwait() needs the signals blocked: otherwise their default action would end the process
    // with the sockets still open. One that arrives during the start stays pending and is taken by
    // the wait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        if (options_.log) log_.alsoTo(*options_.log);
        HostProfile profile;
        profile.serviceVersion = options_.hostVersion;
        profile.printStyle = options_.printStyle;
        profile.unknownKeys = options_.unknownKeys;
        standIn_.host().setProfile(profile);
        standIn_.host().setEventObserver([this](const std::string& id, const std::string& data) {
            log_.line("event " + eventName(id) + " " + data);
        });
        openStartSession();
        // Settled before the service listens, so that an unusable folder ends the start with
        // badUsage before any port is opened.
        const auto folder = uiSocketFolder();
        if (options_.dump) dump_.emplace(standIn_.host(), *options_.dump);
        // The files show the starting session before the first call can arrive.
        refreshDump();
        standIn_.setCallObserver([this](const ServedCall& call) {
            logCall(call);
            refreshDump();
        });
        try {
            standIn_.start(options_.port);
        } catch (const std::exception& error) {
            throw StartFailure(StartStatus::cannotServe, error.what());
        }
        startUserInterface(folder);
    } catch (const StartFailure& failure) {
        std::cerr << "ProToolsStandIn: " << failure.what() << "\n";
        // StartStatus takes its values from the exit statuses, so the cast is the whole mapping.
        return static_cast<int>(failure.kind());
    }
    // The port is asked of the service because options_.port may be 0, any free port. std::endl
    // flushes, so a parent process reading a pipe sees the line at once.
    std::cout << "ProToolsStandIn (a test double, not Pro Tools) listening on 127.0.0.1:" << standIn_.port()
              << ", user-interface socket " << ui_->path().string() << std::endl;
    log_.line("serving the scripting service on 127.0.0.1:" + std::to_string(standIn_.port()) +
              " and the user-interface socket " + ui_->path().string() +
              (options_.testMode ? " (test mode)" : ""));
    int received = 0;
    sigwait(&signals, &received);
    log_.line(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM") + ", saving nothing");
    ui_->stop();
    standIn_.stop();
    return 0;
}

void StandInProgram::openStartSession() {
    const auto& o = options_;
    try {
        // All of this runs inside one withSessions() call, and whatever it throws becomes badUsage
        // below.
        standIn_.host().withSessions([&](SessionStore& store) {
            store.filesOnDisk = true;
            store.templatesRoot = o.templatesRoot;
            // With HOME unset or empty too, the root stays empty.
            if (store.templatesRoot.empty())
                if (const char* home = std::getenv("HOME"); home && *home)
                    store.templatesRoot =
                        std::filesystem::path(home) / "Documents/Pro Tools/Session Templates";
            if (o.session) store.openFile(std::filesystem::absolute(*o.session).string());
            if (!o.newSession) return;
            const auto folder = std::filesystem::absolute(o.newSession->folder);
            if (!std::filesystem::is_directory(folder))
                throw std::runtime_error("not a folder: " + folder.string());
            StandInSession session;
            session.name = o.newSession->name;
            session.path = SessionFile::createdPath(folder.string(), session.name);
            session.sampleRate = o.newSession->sampleRate;
            // 48000 gives "SR_48000".
            session.sampleRateToken = "SR_" + std::to_string(session.sampleRate);
            session.timecodeRate = o.newSession->timecodeRate;
            session.start = o.newSession->start;
            // Checked before create(), so a session already at that path is refused and not
            // touched.
            if (store.fileExists(session.path))
                throw std::runtime_error("a session exists at " + session.path);
            store.create(std::move(session));
        });
    } catch (const std::exception& error) {
        throw StartFailure(StartStatus::badUsage, error.what());
    }
}

std::filesystem::path StandInProgram::uiSocketFolder() const {
    try {
        // The option wins over the environment, and the environment over the default. A relative
        // option is resolved against the current folder, while a relative KADRO_UI_SOCKET_DIR is
        // refused; an empty variable counts as unset.
        if (!options_.uiSocketFolder.empty())
            return kadro::ensurePrivateFolder(std::filesystem::absolute(options_.uiSocketFolder));
        if (const char* given = std::getenv("KADRO_UI_SOCKET_DIR"); given && *given) {
            if (!std::filesystem::path(given).is_absolute())
                throw std::runtime_error(std::string("KADRO_UI_SOCKET_DIR is not an absolute path: ") +
                                         given);
            return kadro::ensurePrivateFolder(given);
        }
        return kadro::UIAutomationSocket::folder();
    } catch (const std::exception& error) {
        throw StartFailure(StartStatus::badUsage,
                           std::string("the user-interface socket's folder: ") + error.what());
    }
}

void StandInProgram::startUserInterface(const std::filesystem::path& folder) {
    workspace_ = std::make_shared<StandInWorkspace>();
    // The model's clock is the time elapsed since this point, so it starts near zero and never
    // runs backwards.
    const auto started = std::chrono::steady_clock::now();
    model_ = std::make_shared<UIModel>(workspace_, standIn_.host(),
                                       [started] { return std::chrono::steady_clock::now() - started; });
    // Pro Tools is this process: the process table finds its bundle and version by its identifier.
    const auto proTools = model_->launchProTools(true, "com.avid.ProTools", ::getpid());
    // Follows the launch because it is keyed by the identifier the launch returned.
    workspace_->install(proTools.bundleIdentifier, ownBundle());
    windows_.emplace(model_, standIn_.host(), proTools.processIdentifier);
    // Withdrawn before the socket starts, so no client can see the trust granted first.
    if (options_.untrusted) model_->setTrusted(false);
    ui_ = std::make_unique<UISocketServer>(
        model_, options_.testMode, [this](const UISocketServer::ServedRequest& request) {
            log_.line("ui " + (request.op.empty() ? "?" : request.op) +
                      " connection=" + std::to_string(request.connection) + " " + request.outcome + " " +
                      milliseconds(request.took));
            refreshDump();
        });
    try {
        ui_->start(folder);
    } catch (const std::exception& error) {
        throw StartFailure(StartStatus::cannotServe, error.what());
    }
}

void StandInProgram::logCall(const ServedCall& call) {
    // An empty connection is shown as "-", which keeps the field filled: "ptsl CreateSession
    // connection=- peer=... Completed 1.500 ms".
    log_.line("ptsl " + commandName(call.command) + (call.streaming ? " (streaming)" : "") +
              " connection=" + (call.connection.empty() ? "-" : call.connection) + " peer=" + call.peer +
              " " + call.outcome + " " + milliseconds(call.took));
}

void StandInProgram::refreshDump() {
    if (!dump_) return;
    try {
        dump_->refresh();
    } catch (const std::exception& error) {
        // A failed dump is only logged, so the request that led to it goes on. SessionDump records
        // a session only after both files are written, so the next refresh tries again while the
        // session still differs.
        log_.line(std::string("dump not written: ") + error.what());
    }
}

} // namespace standin
