#pragma once
// Turns a ".ptxt" session template into an ordinary session that can be imported from: Pro Tools creates
// a session from a staged copy of the template (a temporary template group of ours), the session is kept
// in "norvi_templates" under the application-support folder with its track names beside it, and it is
// reused while it is not older than the template it was made from. Any other path passes through.
// A conversion saves and closes the user's session and reopens it at the end.
#include "KadroApp/Pipeline/Template/TemplateFolderMark.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Async/ConditionWait.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Utils/CodedError.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <asio/awaitable.hpp>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

enum class TemplateMaterializeFailure {
    templateNotFound,
    stagingFailed,
    couldNotCloseSession,
    createFailed,
    sessionNeverOpened,
    emptyTemplate,
    sessionNotRestored,
    sessionNotReopened, // by the template track reader: the user's session of the payload's name
};

class TemplateMaterializer {
public:
    using Now = std::function<std::chrono::system_clock::time_point()>;

    struct Result {
        std::string sessionPath;
        std::optional<std::vector<std::string>> trackNames; // session order, when known
        bool wasConverted = false;
        std::optional<std::vector<TemplateTrack>> tracks; // only after a conversion that read them
        bool operator==(const Result&) const = default;
    };

    // The template layer's error. The payload is the path, reason or name the case names; the text is as
    // log lines write it, `stagingFailed(reason: "…")`, but for sessionNotReopened, which the user reads:
    // "Your session Mix could not be reopened. Open it in Pro Tools."
    class Failure : public CodedError<TemplateMaterializeFailure, std::string> {
    public:
        Failure(Case kind, const std::string& payload);
    };

    static constexpr const char* materializedFolderName = "norvi_templates";
    static constexpr const char* trackNameCacheName = "kadro-template-tracks.json";

    TemplateMaterializer(std::filesystem::path supportRoot, std::filesystem::path sessionTemplatesRoot,
                         ConditionWait sessionOpenWait, ConditionWait readyWait, Now now = defaultNow);
    // The daemon's: the application-support folder, "Documents/Pro Tools/Session Templates" in the home
    // folder, 120 s and 30 s waits polled every 0.5 s on `clock`.
    static TemplateMaterializer standard(std::shared_ptr<Clock> clock = ContinuousClock::shared());

    const std::filesystem::path& supportRoot() const { return supportRoot_; }
    const std::filesystem::path& sessionTemplatesRoot() const { return sessionTemplatesRoot_; }

    // Throws a Failure or, while reading the created session, the live session's own error.
    asio::awaitable<Result> materialize(std::string path, ProToolsSessionControlling& on) const;
    // Removes our staging groups unchanged for more than an hour; never fails.
    void sweepOrphans() const;

    static std::chrono::system_clock::time_point defaultNow() { return std::chrono::system_clock::now(); }

private:
    struct Read {
        std::vector<std::string> names;
        std::optional<std::vector<TemplateTrack>> tracks;
    };

    std::filesystem::path location() const { return supportRoot_ / materializedFolderName; }
    std::optional<std::vector<std::string>> cachedNames(const std::string& base) const;
    bool isReusable(const std::filesystem::path& templateFile, const std::string& base) const;
    asio::awaitable<Result> convert(std::string path, std::string base, ProToolsSessionControlling& on) const;
    std::filesystem::path stage(const std::filesystem::path& templateFile, const std::string& base,
                                const TemplateFolderMark::Source& source) const;
    void unstage(const std::filesystem::path& group) const;
    // `folderIsOurs` is set once the materialised folder can only be the creation's.
    asio::awaitable<Read> createAndRead(std::string base, std::string group, ProToolsSessionControlling& on,
                                        bool& folderIsOurs) const;
    asio::awaitable<void> waitUntilOpen(std::string base, ProToolsSessionControlling& on) const;
    asio::awaitable<Read> readAndClose(std::string base, ProToolsSessionControlling& on) const;
    // Marks the materialised folder as made from `source`; a failure is logged.
    void mark(const TemplateFolderMark::Source& source, const std::string& base) const;
    void cache(const std::vector<std::string>& names, const std::string& base) const;
    // Reopens the user's session; with `unlessOpen` not when it is still open.
    asio::awaitable<bool> reopen(std::optional<ProToolsSessionIdentity> previous, ProToolsSessionControlling& on,
                                 bool unlessOpen) const;
    // The reopen run to its end (its own waits bound it) even when the caller is stopped meanwhile.
    asio::awaitable<bool> reopenToItsEnd(std::optional<ProToolsSessionIdentity> previous,
                                         ProToolsSessionControlling& on, bool unlessOpen) const;
    asio::awaitable<void> waitUntilReady(ProToolsSessionControlling& on) const;
    void removeMaterialized(const std::string& base, bool madeByThisCall) const;

    std::filesystem::path supportRoot_;
    std::filesystem::path sessionTemplatesRoot_;
    ConditionWait sessionOpenWait_;
    ConditionWait readyWait_;
    Now now_;
};

} // namespace kadro
