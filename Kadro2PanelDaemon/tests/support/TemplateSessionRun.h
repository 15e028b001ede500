#pragma once
// Test-only: a person's run of the product with the shipped template: the daemon program and the stand-in
// program side by side, a new session of a chosen rate and start, AAFs read and classified through the
// daemon and imported with the template's tracks, the open session organised, and the session read back
// from the stand-in's dump after each job.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadClassification.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"
#include "Kadro2PanelDaemon/tests/support/SessionProject.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"

#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kadro::testing {
namespace build {
// Root of the paths `templateResource` builds; only declared here, so a program using this header
// has to link a definition.
extern const char* const sourceDir;
} // namespace build

class TemplateSessionRun {
public:
    // One track of the stand-in's dump.
    struct Landed {
        std::string name;
        std::string kind;
        std::string width;
        std::string folder;
        bool coloured = false;
        // Index 0 is channel 1; empty when the width is not in `widthChannels`.
        std::vector<std::size_t> clipsPerChannel;
    };

    // A new session "Reel 1" at `rate` ("25", "24", "29.97 Drop") from `start` (none: 00:00:00:00).
    explicit TemplateSessionRun(const std::string& rate = "25", const std::optional<std::string>& start = {}) {
        fs::create_directory(sessions_);
        // Port 0 lets the system pick a free port, so runs side by side don't collide; the real
        // number is read back from the process below.
        std::vector<std::string> arguments{"--port", "0", "--new-session", "Reel 1", "--in", sessions_.string(),
                                           "--time-code-rate", rate, "--ui-socket-dir", (daemon.folder / "ui").string(),
                                           "--log", (daemon.folder / "standin.log").string(), "--dump",
                                           dump_.string()};
        if (start) arguments.insert(arguments.end(), {"--start", *start});
        standIn_ = std::make_unique<standin::testing::StandInProgramProcess>(daemon.folder.path(), arguments);
        const auto port = standIn_->port();
        if (!port) throw std::runtime_error("the stand-in did not start: " + standIn_->errors());
        (void)daemon.useStandIn(*port, analytics_.host());
        client = daemon.start(300s);
        if (!client) throw std::runtime_error("the daemon did not start: " + daemon.systemLog());
    }

    ~TemplateSessionRun() {
        EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
        standIn_->signal(SIGTERM);
        EXPECT_EQ(standIn_->exitStatus(), 0) << standIn_->errors();
    }

    // `extension` comes without its dot: "ptx" gives the session template, "json" its track
    // catalogue.
    static std::string templateResource(const char* extension) {
        return std::string(build::sourceDir) + "/Kadro2PanelUI/Resources/Norvi_Template." + extension;
    }

    ProToolsSessionIdentity reel() const { return {"Reel 1", (sessions_ / "Reel 1" / "Reel 1.ptx").string()}; }

    // The payload the daemon reads of a copy of `aaf`.
    morvane::AAFSessionPayload read(const fs::path& aaf) {
        // Copies are kept by file name and reused, so different AAFs read in one run need
        // different names. The path stays in `copy_` until the next `read`.
        copy_ = daemon.folder / aaf.filename();
        if (!fs::exists(copy_)) fs::copy_file(aaf, copy_);
        // Done once per run, and nowhere else in this class, which is why `read` precedes the
        // other requests.
        if (!trusted_) {
            client->handshake();
            client->command(KadroCommand::trust, nextID(), false);
            (void)client->answer(lastID_);
            trusted_ = true;
        }
        client->command(KadroCommand::readSession, nextID(), PanelPath{copy_.string(), true});
        return client->answer(lastID_).value<morvane::AAFSessionPayload>();
    }

    // The classified project of what `read` read, as a single-AAF job with the shipped template.
    ImportJob importJob(const morvane::AAFSessionPayload& payload, const ImportSettings& settings) {
        // The job takes its AAF path from `copy_`, so build it from the latest `read`, before
        // reading another file. `roadJob` uses the classified project as both original and edited.
        const auto classified = classify(roadProject(payload), settings);
        auto job = roadJob(classified, settings, copy_, reel());
        withTemplate(job);
        return job;
    }

    // An organise of the open session ("Use current session"), its tracks classified, then `adjust`ed as an
    // editor would in the panel, with the shipped template.
    ImportJob organiseJob(const ImportSettings& settings, const std::function<void(Project&)>& adjust = {}) {
        ImportJob job;
        job.id = Uuid::random();
        job.kind = ImportJob::Kind::zedizove;
        job.targetSession = reel();
        job.importSettings = settings;
        // Unlike an import, the original stays as the dump shows it and only the edited project
        // carries the classification and the adjustments.
        job.original = sessionProject(session());
        job.edited = classify(job.original, settings);
        if (adjust) adjust(job.edited);
        withTemplate(job);
        return job;
    }

    // Blocks until the daemon answers. Steps that failed are part of the returned outcome, which
    // `rowsText` can print.
    ImportOutcome run(const ImportJob& job) {
        client->command(KadroCommand::runJob, nextID(), job);
        return client->answer(lastID_).value<ImportOutcome>();
    }

    Json dumped() const { return Json::parse(ScratchFolder::contents(dump_)); }

    std::vector<Landed> tracks() const {
        // Held in a local because the loops below keep references into it; looping over a part of
        // a temporary would leave them dangling.
        const auto dump = dumped();
        std::vector<Landed> out;
        for (const auto& t : dump.at("tracks")) {
            Landed landed{t.at("name").get<std::string>(), t.at("kind").get<std::string>(),
                          t.at("format").get<std::string>(), t.at("parent").get<std::string>(),
                          !t.at("color").is_null(), {}};
            // The width decides how many counters there are. A stereo track with two clips on
            // channel 1 and one on channel 2 gives {2, 1}; an unknown width gives no counters, and
            // its clips go uncounted.
            const auto width = widthChannels().find(landed.width);
            landed.clipsPerChannel.assign(width == widthChannels().end() ? 0 : width->second, 0);
            // Clips are grouped under their track's name; a track missing there counts as having
            // none.
            for (const auto& clip : dump.at("clips").value(landed.name, Json::array())) {
                // Channels count from 1 in the dump, hence the range check and the shift by one.
                const auto channel = clip.at("channel").get<std::size_t>();
                if (channel >= 1 && channel <= landed.clipsPerChannel.size()) ++landed.clipsPerChannel[channel - 1];
            }
            out.push_back(std::move(landed));
        }
        return out;
    }

    // The session as the dump shows it: its tracks and clips.
    standin::StandInSession session() const {
        const auto dump = dumped();
        standin::StandInSession out;
        out.name = "Reel 1";
        out.sampleRate = dump.at("session").at("sampleRate").get<std::int64_t>();
        // `sessionProject` leaves folders out, so folder kinds have to survive the trip through
        // text; a kind missing here becomes midi.
        static const std::map<std::string, standin::StandInTrack::Kind> kinds{
            {"audio", standin::StandInTrack::Kind::audio},
            {"aux", standin::StandInTrack::Kind::aux},
            {"basicFolder", standin::StandInTrack::Kind::basicFolder},
            {"routingFolder", standin::StandInTrack::Kind::routingFolder}};
        for (const auto& t : dump.at("tracks")) {
            standin::StandInTrack track;
            track.name = t.at("name").get<std::string>();
            const auto kind = kinds.find(t.at("kind").get<std::string>());
            track.kind = kind == kinds.end() ? standin::StandInTrack::Kind::midi : kind->second;
            // A width name without a match leaves the track's default format.
            for (const auto& width : standin::StandInTrack::widths())
                if (width.name == t.at("format").get<std::string>()) track.format = width.format;
            track.parent = t.at("parent").get<std::string>();
            out.tracks.push_back(std::move(track));
        }
        for (const auto& [track, clips] : dump.at("clips").items())
            for (const auto& c : clips) {
                standin::StandInClip clip;
                clip.track = track;
                clip.name = c.at("name").get<std::string>();
                clip.channel = c.at("channel").get<std::int64_t>();
                clip.start = c.at("start").get<std::int64_t>();
                clip.sourceStart = c.at("sourceStart").get<std::int64_t>();
                // The dump gives the end on the timeline, so the clip's length is added to its
                // source start: start 48000, end 96000 and source start 1000 give a source end of
                // 49000.
                clip.sourceEnd = clip.sourceStart + c.at("end").get<std::int64_t>() - clip.start;
                out.clips.push_back(std::move(clip));
            }
        return out;
    }

    std::vector<std::string> markers() const {
        const auto dump = dumped();
        std::vector<std::string> out;
        for (const auto& m : dump.at("markers"))
            out.push_back(m.at("name").get<std::string>());
        return out;
    }

    std::string log() const { return daemon.logText(); }

    // Declared first, as the paths below are initialised from its folder; it is also destroyed
    // last, after the process using that folder.
    DaemonProgram daemon;
    std::unique_ptr<quillon::testing::PanelTestClient> client;

private:
    static const std::map<std::string, std::size_t>& widthChannels() {
        static const std::map<std::string, std::size_t> channels{{"mono", 1}, {"stereo", 2}, {"5.1", 6}, {"7.1", 8}};
        return channels;
    }

    // Throws on a reported failure, so no job is built from an unclassified project.
    Project classify(const Project& project, const ImportSettings& settings) {
        client->command(KadroCommand::classify, nextID(), PanelClassification{project, settings, Uuid::random()});
        const auto result = client->answer(lastID_).value<ClassificationResult>();
        if (result.failure) throw std::runtime_error("classification failed: " + *result.failure);
        return result.project;
    }

    void withTemplate(ImportJob& job) const {
        // The session file and the catalogue have to describe the same template. The names are
        // rebuilt from the decoded tracks, keeping both lists equal in length and order.
        job.templatePath = templateResource("ptx");
        const auto catalogue = parseJsonText(ScratchFolder::contents(templateResource("json")));
        job.templateTracks = decode<std::vector<TemplateTrack>>(catalogue.at("tracks"));
        job.templateTrackNames.clear();
        for (const auto& t : job.templateTracks)
            job.templateTrackNames.push_back(t.name);
    }

    // Numbers start at 1, and `lastID_` then names the request to wait for, so each answer is
    // fetched before the next command. A first read, import and run use 1 for trust, 2 to read, 3
    // to classify and 4 for the job.
    std::uint64_t nextID() { return ++lastID_; }

    fs::path sessions_ = daemon.folder / "sessions";
    fs::path dump_ = daemon.folder / "session.json";
    fs::path copy_;
    std::unique_ptr<standin::testing::StandInProgramProcess> standIn_;
    norvi::analytics::testing::FakeAnalyticsService analytics_;
    std::uint64_t lastID_ = 0;
    bool trusted_ = false;
};

// The outcome's step rows and warnings, a line each: what a failed expectation prints.
inline std::string rowsText(const ImportOutcome& outcome) {
    // Steps come first in progress order, then the warnings; a step without a message still gets
    // its line.
    std::ostringstream out;
    for (const auto& s : outcome.progress.steps)
        out << s.id << " " << enumText(s.state) << " " << s.message.value_or("") << "\n";
    for (const auto& w : outcome.warnings())
        out << "warning: " << w << "\n";
    return out.str();
}

} // namespace kadro::testing
