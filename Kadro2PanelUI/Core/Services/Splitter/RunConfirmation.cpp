#include "Kadro2PanelUI/Core/Services/Splitter/RunConfirmation.h"

#include <filesystem>
#include <string_view>

namespace kadro {

namespace {

constexpr std::string_view runConfirmationSessionExtension = ".ptx";

// The name with ".ptx" added unless it already ends so (case-sensitive).
std::string sessionFileName(const std::string& name) {
    if (name.ends_with(runConfirmationSessionExtension)) return name;
    return name + std::string(runConfirmationSessionExtension);
}

// "R1.ptx" of "/a/R1.ptx", "b" of "/a/b/"; empty for "" and "/".
std::string lastPathComponent(std::string path) {
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return std::filesystem::path(path).filename().string();
}

std::string singleDestination(const SplitOutput& output, const std::optional<std::string>& openSession) {
    switch (output.target) {
    case SplitOutput::Target::currentSession:
        return "Into " + (openSession ? sessionFileName(*openSession) : std::string("the open session")) +
               ".";
    case SplitOutput::Target::newSession:
        return "Into a new session, " + sessionFileName(output.filename) + ".";
    case SplitOutput::Target::existingSession: {
        const std::string last =
            output.existingPath ? lastPathComponent(*output.existingPath) : std::string();
        return "Into " + (last.empty() ? sessionFileName(output.filename) : last) + ".";
    }
    }
    return "Into the open session.";
}

} // namespace

std::string RunConfirmation::destination(const std::vector<SplitOutput>& outputs,
                                         const std::optional<std::string>& openSession) {
    if (outputs.empty()) return "Into the open session.";
    if (outputs.size() == 1) return singleDestination(outputs.front(), openSession);
    const std::string count = std::to_string(outputs.size());
    if (outputs.size() >= 4) return "Into " + count + " sessions.";
    std::string names;
    for (const auto& output : outputs) {
        if (!names.empty()) names += ", ";
        names += sessionFileName(output.filename);
    }
    return "Into " + count + " sessions: " + names + ".";
}

} // namespace kadro
