#include "StandIns/ProTools/Program/ProgramOptions.h"

#include "StandIns/ProTools/Session/TimelinePosition.h"

#include <charconv>
#include <stdexcept>

namespace standin {

const std::string_view ProgramOptions::usage =
    "Usage: ProToolsStandIn [options]\n"
    "       ProToolsStandIn --print SESSION.ptx\n"
    "\n"
    "A test double of Pro Tools' scripting service (the ptsl.PTSL gRPC service), not Pro Tools.\n"
    "It listens on 127.0.0.1 and keeps an in-memory session that the commands create, open, change\n"
    "and close: tracks, clips, markers, the timeline selection, the transport and session events.\n"
    "A session-data import reads an AAF's tracks and clips into the session; the session-info text\n"
    "comes back in the reply. Sessions are saved as the stand-in's own JSON at\n"
    "{location}/{name}/{name}.ptx; real Pro Tools files cannot be read. Other imports and exports are\n"
    "checked and recorded, not carried out: no audio is read or written. Commands it does not know are\n"
    "refused as not implemented. Beside it, the user-interface socket (\"ui.sock\", a Unix socket in a\n"
    "private folder) serves the windows, menus and dialogs the helper's automation drives, with Pro\n"
    "Tools installed, running and in front.\n"
    "\n"
    "  --port N               the port to listen on (default 31416; 0 picks a free one)\n"
    "  --host-version V       the scripting version the host reports, YEAR.MINOR.REVISION (default\n"
    "                         2025.10.0); none plays a host too old to report one. It picks the\n"
    "                         schema the host speaks: 2024.10's before 2025.6, 2025.6's, 2025.10's\n"
    "  --print-style S        how reply bodies are printed: fields (every field, under its field\n"
    "                         name; the default) or printer (lowerCamelCase names, defaults left out)\n"
    "  --unknown-keys K       a request key the host's schema lacks: refuse (the default) or ignore\n"
    "  --templates-root D     the Session Templates folder: a group is a folder in it holding\n"
    "                         {name}.ptxt (default ~/Documents/Pro Tools/Session Templates)\n"
    "  --ui-socket-dir D      the folder of ui.sock, mode 0700 and yours (made when missing; default\n"
    "                         $KADRO_UI_SOCKET_DIR, else protools-ui in the runtime folder)\n"
    "  --test-mode            also answer the socket's test-only \"control.\" requests\n"
    "  --untrusted            start without the helper's Accessibility trust (until a test-mode\n"
    "                         \"control.setTrusted\" request grants it)\n"
    "  --session PATH         open this session file at start\n"
    "  --new-session NAME     create the session NAME at start, written to FOLDER/NAME/NAME.ptx\n"
    "    --in FOLDER          the existing folder it goes in (required with --new-session)\n"
    "    --rate R             its sample rate: 44100, 48000 (default), 88200, 96000, 176400 or 192000\n"
    "    --time-code-rate T   its time-code rate: 23.976, 24, 25 (default), 29.97, 29.97 Drop, 30,\n"
    "                         30 Drop, 48, 50, 59.94, 59.94 Drop, 60 or 60 Drop\n"
    "    --start TC           its start, hh:mm:ss:ff at that rate (default 00:00:00:00)\n"
    "  --log FILE             also append the log (one line per request and per event) to FILE;\n"
    "                         standard error always gets it\n"
    "  --dump FILE            after every change, write the session as JSON to FILE and as\n"
    "                         session-info text to FILE.txt (each replaced in one step)\n"
    "  --print SESSION        print a saved session file as session-info text and exit\n"
    "  --help                 this text\n"
    "\n"
    "Without --session or --new-session it starts with no session open. SIGINT or SIGTERM stops it:\n"
    "nothing is saved, the sockets close and ui.sock is removed. Bad flags or values exit with 2.\n";

namespace {

[[noreturn]] void refuse(const std::string& message) {
    throw std::invalid_argument(message);
}

template <class T> std::optional<T> wholeNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::uint16_t portNamed(const std::string& text) {
    const auto n = wholeNumber<long>(text);
    if (!n || *n < 0 || *n > 65535) refuse("not a port: " + text);
    return static_cast<std::uint16_t>(*n);
}

std::optional<ServiceVersion> versionNamed(const std::string& text) {
    if (text == "none") return std::nullopt;
    ServiceVersion v;
    std::int32_t* parts[] = {&v.year, &v.minor, &v.revision};
    std::string_view rest = text;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto dot = i < 2 ? rest.find('.') : rest.size();
        const auto part = wholeNumber<std::int32_t>(rest.substr(0, dot));
        if (dot == std::string_view::npos || !part || *part < 0) refuse("not a version: " + text);
        *parts[i] = *part;
        rest = i < 2 ? rest.substr(dot + 1) : std::string_view();
    }
    return v;
}

wire::PrintStyle printStyleNamed(const std::string& text) {
    if (text == "fields") return wire::PrintStyle::allFields;
    if (text == "printer") return wire::PrintStyle::printer;
    refuse("not a print style (fields or printer): " + text);
}

wire::UnknownKeys unknownKeysNamed(const std::string& text) {
    if (text == "refuse") return wire::UnknownKeys::refuse;
    if (text == "ignore") return wire::UnknownKeys::ignore;
    refuse("not a way to meet unknown keys (refuse or ignore): " + text);
}

std::int64_t sampleRateNamed(const std::string& text) {
    const auto n = wholeNumber<std::int64_t>(text);
    for (const std::int64_t known : {44100, 48000, 88200, 96000, 176400, 192000})
        if (n == known) return known;
    refuse("not a sample rate: " + text);
}

StandInTimecodeRate timecodeRateNamed(const std::string& text) {
    const auto rate = StandInTimecodeRate::named(text);
    if (!rate) refuse("not a time-code rate: " + text);
    return *rate;
}

std::int64_t startNamed(const std::string& text, const ProgramOptions::NewSession& session) {
    try {
        return TimelinePosition::labelSamples(text, session.sampleRate, session.timecodeRate);
    } catch (const std::exception& error) {
        refuse("not a start at " + session.timecodeRate.text() + " fps: " + text + " (" + error.what() + ")");
    }
}

// The flags that only go with --new-session.
bool isNewSessionDetail(std::string_view flag) {
    return flag == "--in" || flag == "--rate" || flag == "--time-code-rate" || flag == "--start";
}

// Combinations that cannot hold, checked once every flag is read.
void checkTogether(const ProgramOptions& o, bool anyDetail, bool anyServing) {
    if (o.print && anyServing) refuse("--print takes no other flags");
    if (o.session && o.newSession) refuse("--session and --new-session cannot go together");
    if (anyDetail && !o.newSession)
        refuse("--in, --rate, --time-code-rate and --start go with --new-session");
    if (o.newSession && o.newSession->folder.empty()) refuse("--new-session needs --in FOLDER");
    if (o.newSession) {
        const auto& name = o.newSession->name;
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            refuse("not a session name: " + name);
    }
}

} // namespace

ProgramOptions ProgramOptions::parse(std::span<const char* const> arguments) {
    ProgramOptions o;
    bool anyDetail = false, anyServing = false;
    NewSession details;
    std::optional<std::string> newName, start;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view flag = arguments[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= arguments.size()) refuse(std::string(flag) + " needs a value");
            return arguments[++i];
        };
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            return o;
        }
        anyDetail = anyDetail || isNewSessionDetail(flag);
        anyServing = anyServing || flag != "--print";
        if (flag == "--print")
            o.print = value();
        else if (flag == "--port")
            o.port = portNamed(value());
        else if (flag == "--host-version")
            o.hostVersion = versionNamed(value());
        else if (flag == "--print-style")
            o.printStyle = printStyleNamed(value());
        else if (flag == "--unknown-keys")
            o.unknownKeys = unknownKeysNamed(value());
        else if (flag == "--templates-root")
            o.templatesRoot = value();
        else if (flag == "--ui-socket-dir")
            o.uiSocketFolder = value();
        else if (flag == "--test-mode")
            o.testMode = true;
        else if (flag == "--untrusted")
            o.untrusted = true;
        else if (flag == "--session")
            o.session = value();
        else if (flag == "--new-session")
            newName = value();
        else if (flag == "--in")
            details.folder = value();
        else if (flag == "--rate")
            details.sampleRate = sampleRateNamed(value());
        else if (flag == "--time-code-rate")
            details.timecodeRate = timecodeRateNamed(value());
        else if (flag == "--start")
            start = value();
        else if (flag == "--log")
            o.log = value();
        else if (flag == "--dump")
            o.dump = value();
        else
            refuse("unknown argument: " + std::string(flag));
    }
    if (newName) {
        o.newSession = std::move(details);
        o.newSession->name = *newName;
        if (start) o.newSession->start = startNamed(*start, *o.newSession);
    }
    checkTogether(o, anyDetail, anyServing);
    return o;
}

} // namespace standin
