// bench_FaultTable [--settle=remove] [--only=TEXT]: the fault table. The daemon program and the stand-in
// program over their real sockets, each killed (SIGKILL) at each step of an import job, and the job's import
// folder on a full or a failing disk. One row per case: what the user got (the job's words, or the cut-job
// notice the panel shows once the helper is back), what the session held at the kill and kept once the cut
// job is settled (Keep, or Remove), and the next job's outcome. The job: the pipeline's "Dialog", "FX",
// "Old" fixture with the shipped template, a take moved onto FX (a spot and a cut), the tracks routed onto
// the template's. A step is met by the stand-in's own log: the kill follows the first call of its kind it
// served (the last rename: as many as the job without a fault, the first row, makes). A killed stand-in is
// started again on its saved session, which holds nothing of the job. Disks (needs root): a tmpfs of the
// free size ("full"), or an ext2 on a loop device, mounted sync, filled but for the free size and then cut
// short under it so that writes there fail ("failing"); the input is twenty clips of their own linked WAVs.
// --only=TEXT runs the cases whose name holds TEXT, after the row without a fault.
#include "Kadro2PanelUI/Core/AAF/AAFSessionMapper.h"
#include "Kadro2PanelUI/Views/Import/CutJobNotice.h"

#include "KadroApp/KadroAppFixtures/LinkedClipScenarios.h"

#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"

#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelCutJob.h"
#include "KadroShared/Models/Panel/PanelJobStatus.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "KadroShared/Models/Template/TemplateTrack.h"
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/mount.h>
#include <thread>

namespace {

using namespace kadro;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using quillon::testing::PanelTestClient;
using Action = PanelCutJobRequest::Action;

Action settleBy = Action::keep;

// Runs a command line of fixed words (no shell), its output to `output` when given; its exit status.
int run(const std::vector<std::string>& words, const fs::path& output = {}) {
    kadro::testing::ChildProcess process(words.front(), {words.begin() + 1, words.end()}, {.output = output});
    return process.exitStatus(60s).value_or(-1);
}

// The daemon and the stand-in, each its own program, with an empty 25 fps session "Reel".
class Programs {
public:
    Programs() {
        fs::create_directories(folder() / "sessions");
        daemon_.makePrivateFolder(folder() / "ui");
        startStandIn(true);
        daemon_.useStandIn(port_, analytics_.host());
    }

    ~Programs() {
        if (client_) {
            try {
                client_->shutdown(0);
                client_->closedWithoutMoreFrames();
            } catch (...) {
            }
        }
        if (standIn_) standIn_->signal(SIGTERM);
    }

    const kadro::testing::ScratchFolder& folder() const { return daemon_.folder; }
    fs::path importRoot() const { return folder() / ("kadro-" + std::to_string(::geteuid())) / "Kadro-ImportTemp"; }
    fs::path sessionFile() const { return folder() / "sessions" / "Reel" / "Reel.ptx"; }

    // The first start creates the session; a later one opens what it saved, on the same port.
    void startStandIn(bool fresh) {
        ++standIns_;
        const auto own = folder() / ("standin-" + std::to_string(standIns_));
        fs::create_directories(own);
        std::vector<std::string> arguments{"--port", std::to_string(fresh ? 0 : port_), "--ui-socket-dir",
                                           (folder() / "ui").string(), "--log", standInLog().string(),
                                           "--dump", dumpFile().string()};
        if (fresh)
            arguments.insert(arguments.end(), {"--new-session", "Reel", "--in", (folder() / "sessions").string(),
                                               "--time-code-rate", "25"});
        else
            arguments.insert(arguments.end(), {"--session", sessionFile().string()});
        standIn_.emplace(own, std::move(arguments));
        const auto port = standIn_->port();
        if (!port) throw std::runtime_error("the stand-in did not start: " + standIn_->errors());
        port_ = *port;
    }

    void killStandIn() {
        standIn_->signal(SIGKILL);
        (void)standIn_->exitStatus();
    }

    void startDaemon() {
        client_ = daemon_.start(600s);
        if (!client_) throw std::runtime_error("the daemon never answered: " + daemon_.systemLogEnd());
        client_->handshake();
        if (!ask<PanelTrust>(KadroCommand::trust, false).trusted) throw std::runtime_error("not trusted");
    }

    void killDaemon() {
        daemon_.signal(SIGKILL);
        (void)daemon_.exitStatus();
        client_.reset();
    }

    std::uint64_t send(KadroCommand command, const auto& value) {
        const auto id = nextID_++;
        client_->command(command, id, value);
        return id;
    }
    PanelTestClient::Answer answer(std::uint64_t id) { return client_->answer(id); }
    template <class R> R ask(KadroCommand command, const auto& value) { return answer(send(command, value)).template value<R>(); }

    // The calls of `kind` ("ptsl Import") the stand-in served since its first start.
    int served(const std::string& kind) const {
        std::istringstream lines(kadro::testing::ScratchFolder::contents(standInLog()));
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            if (line.find(" " + kind + " ") != std::string::npos && line.ends_with(" ms")) ++count;
        return count;
    }

    // The session's tracks and their clips on the first channel, from the stand-in's last dump.
    std::string sessionText() const {
        const auto text = kadro::testing::ScratchFolder::contents(dumpFile());
        if (text.empty()) return "(no dump)";
        const auto dump = nlohmann::json::parse(text);
        if (dump.is_null()) return "(no session open)";
        std::string out;
        for (const auto& track : dump.value("tracks", nlohmann::json::array())) {
            const std::string name = track.value("name", "?");
            std::size_t clips = 0;
            if (dump.contains("clips") && dump["clips"].contains(name))
                for (const auto& clip : dump["clips"][name])
                    clips += clip.value("channel", 1) == 1;
            out += (out.empty() ? "" : ", ") + name + (clips ? " (" + std::to_string(clips) + ")" : "");
        }
        return out.empty() ? "no tracks" : out;
    }

    kadro::testing::DaemonProgram& daemon() { return daemon_; }

private:
    fs::path standInLog() const { return folder() / "standin.log"; }
    fs::path dumpFile() const { return folder() / "session.json"; }

    kadro::testing::DaemonProgram daemon_;
    norvi::analytics::testing::FakeAnalyticsService analytics_;
    std::optional<standin::testing::StandInProgramProcess> standIn_;
    std::unique_ptr<PanelTestClient> client_;
    std::uint16_t port_ = 0;
    int standIns_ = 0;
    std::uint64_t nextID_ = 1;
};

struct Read {
    std::optional<morvane::AAFSessionPayload> payload;
    std::string words; // the refusal or the shortfall warning
};

Read readWithAudio(Programs& p, const fs::path& aaf) {
    const auto answer = p.answer(p.send(KadroCommand::readSession, PanelPath{aaf.string(), true}));
    Read out;
    if (answer.error) {
        out.words = answer.error->message();
        return out;
    }
    out.payload = answer.value<morvane::AAFSessionPayload>();
    if (out.payload->extractionShortfall) out.words = out.payload->extractionShortfall->message;
    return out;
}

// The job the panel sends for `payload`: its classified tracks, with the shipped template when asked
// and the Dialog track's last take moved onto FX.
ImportJob jobOf(Programs& p, const fs::path& aaf, const morvane::AAFSessionPayload& payload, bool withTemplate) {
    const ImportSettings settings;
    const auto classified = p.ask<ClassificationResult>(
        KadroCommand::classify, PanelClassification{AAFSessionMapper::project(payload), settings, Uuid::random()});
    if (classified.failure) throw std::runtime_error("classification failed: " + *classified.failure);
    ImportJob job;
    job.id = Uuid::random();
    job.kind = ImportJob::Kind::singleAAF;
    job.aafPaths = {aaf.string()};
    job.targetSession = {"Reel", p.sessionFile().string()};
    job.importSettings = settings;
    job.original = job.edited = classified.project;
    if (job.edited.tracks.size() >= 2 && job.edited.tracks[0].clips.size() >= 2) {
        job.edited.tracks[1].clips.push_back(job.edited.tracks[0].clips.back());
        job.edited.tracks[0].clips.pop_back();
    }
    if (withTemplate) {
        const std::string resources = std::string(kadro::testing::build::sourceDir) + "/Kadro2PanelUI/Resources/Norvi_Template.";
        job.templatePath = resources + "ptx";
        const auto catalogue = parseJsonText(kadro::testing::ScratchFolder::contents(resources + "json"));
        job.templateTracks = decode<std::vector<TemplateTrack>>(catalogue.at("tracks"));
        for (const auto& t : job.templateTracks)
            job.templateTrackNames.push_back(t.name);
    }
    return job;
}

std::string joined(const std::vector<std::string>& lines, const std::string& by = " / ") {
    std::string out;
    for (const auto& line : lines)
        out += (out.empty() ? "" : by) + line;
    return out;
}

// "completed, 2 warnings: …" or "failed at STEP: …".
std::string outcomeText(const ImportOutcome& outcome) {
    for (const auto& step : outcome.progress.steps)
        if (step.state == JobProgress::StepState::failed)
            return "failed at " + step.title + ": " + step.message.value_or("") +
                   (outcome.warningDetails.empty() ? "" : " | warnings: " + joined(outcome.warnings()));
    const auto warnings = outcome.warnings();
    return "completed" + (warnings.empty() ? std::string() : ", " + std::to_string(warnings.size()) + " warning(s): " + joined(warnings));
}

struct RowText {
    std::string name, user, kept, next;
};

std::string cell(std::string text) {
    for (auto& c : text)
        if (c == '|' || c == '\n') c = c == '|' ? '/' : ' ';
    return text;
}

void print(const RowText& r) {
    std::cout << "| " << r.name << " | " << cell(r.user) << " | " << cell(r.kept) << " | " << cell(r.next) << " |\n"
              << std::flush;
}

// The cut job the daemon reports, seen and settled as the panel does, retried while the stand-in comes back.
std::string settleCutJob(Programs& p, std::string& notice) {
    const auto status = p.ask<PanelJobStatus>(KadroCommand::jobStatus, PanelEmpty{});
    if (status.cutJobs.empty()) {
        notice += " [no cut-job record]";
        return "";
    }
    const auto& journal = status.cutJobs.front();
    std::optional<PanelCutJobReply> seen;
    for (int i = 0; i < 40 && !seen; ++i) {
        const auto answer = p.answer(p.send(KadroCommand::cutJob, PanelCutJobRequest{journal.jobID, Action::look}));
        if (!answer.error) seen = answer.value<PanelCutJobReply>();
        else std::this_thread::sleep_for(500ms);
    }
    notice += (notice.empty() ? "" : " || ") + joined(CutJobNotice{journal, seen, std::nullopt, false, false}.lines());
    for (int i = 0; i < 40; ++i) {
        const auto answer = p.answer(p.send(KadroCommand::cutJob, PanelCutJobRequest{journal.jobID, settleBy}));
        if (!answer.error) {
            const auto reply = answer.value<PanelCutJobReply>();
            return std::string(settleBy == Action::keep ? "Keep" : "Remove") + (reply.settled ? "" : " (not settled)");
        }
        std::this_thread::sleep_for(500ms);
    }
    return "settling refused";
}

// Waits up to 120 s for `met`, polling every millisecond; whether it was met.
bool waitFor(const std::function<bool()>& met) {
    const auto limit = std::chrono::steady_clock::now() + 120s;
    while (!met()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

bool wavWritten(const fs::path& root) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".wav") return true;
    return false;
}

std::string nextJob(Programs& p, const fs::path& aaf, bool withTemplate) {
    const auto read = readWithAudio(p, aaf);
    if (!read.payload) return "read refused: " + read.words;
    auto job = jobOf(p, aaf, *read.payload, withTemplate);
    const auto answer = p.answer(p.send(KadroCommand::runJob, job));
    if (answer.error) return "refused: " + answer.error->code() + ": " + answer.error->message();
    return outcomeText(answer.value<ImportOutcome>());
}

// A step of the job, met by the stand-in's served calls.
struct Step {
    std::string name;
    std::string kind;  // the call the stand-in serves; empty: the extraction (a WAV in the import folder)
    int nth = 1;       // its nth call of that kind
};

std::vector<Step> steps = {
    {"extraction", ""},
    {"template import", "ptsl Import", 1},
    {"session data import", "ptsl Import", 2},
    {"move: after its spot", "ptsl SpotClipsByID", 1},
    {"move: after its cut", "ptsl Cut", 1},
    {"routing: first paste", "ptsl Paste", 1},
    {"colouring", "ptsl SetTrackColor", 1},
    {"naming: the first rename (of a moved track)", "ptsl RenameTargetTrack", 1},
    {"naming: the last rename", "ptsl RenameTargetTrack", 0}, // nth: as many as the job without a fault makes
};

// The job without a fault; notes how many renames it makes, for the kill at the last.
RowText withoutFault() {
    RowText row{"no fault", "", "", ""};
    Programs p;
    const auto aaf = morvane::fixtures::FixtureWriter::write(morvane::fixtures::PipelineFixtures::dialogFXOld(),
                                                             p.folder() / "aaf").aaf;
    p.startDaemon();
    const auto read = readWithAudio(p, aaf);
    const auto outcome = p.answer(p.send(KadroCommand::runJob, jobOf(p, aaf, *read.payload, true))).value<ImportOutcome>();
    row.user = outcomeText(outcome);
    row.kept = p.sessionText();
    for (auto& step : steps)
        if (step.nth == 0) step.nth = p.served(step.kind);
    row.next = "renames " + std::to_string(p.served("ptsl RenameTargetTrack")) + ", colours " +
               std::to_string(p.served("ptsl SetTrackColor")) + ", pastes " + std::to_string(p.served("ptsl Paste"));
    return row;
}

RowText killAt(const Step& step, bool daemon) {
    RowText row{std::string(daemon ? "daemon" : "stand-in") + " killed at " + step.name, "", "", ""};
    Programs p;
    const auto aaf = morvane::fixtures::FixtureWriter::write(morvane::fixtures::PipelineFixtures::dialogFXOld(),
                                                             p.folder() / "aaf").aaf;
    p.startDaemon();
    const auto kill = [&] { daemon ? p.killDaemon() : p.killStandIn(); };
    std::optional<std::uint64_t> running;
    if (step.kind.empty()) {
        const auto id = p.send(KadroCommand::readSession, PanelPath{aaf.string(), true});
        if (!waitFor([&] { return wavWritten(p.importRoot()); })) row.user = "(no WAV appeared)";
        kill();
        if (!daemon) {
            const auto read = p.answer(id);
            const auto payload = read.value<morvane::AAFSessionPayload>();
            const auto job = jobOf(p, aaf, payload, true);
            const auto outcome = p.answer(p.send(KadroCommand::runJob, job)).value<ImportOutcome>();
            row.user = outcomeText(outcome);
        }
    } else {
        const auto read = readWithAudio(p, aaf);
        const auto job = jobOf(p, aaf, *read.payload, true);
        const int before = p.served(step.kind);
        running = p.send(KadroCommand::runJob, job);
        if (!waitFor([&] { return p.served(step.kind) >= before + step.nth; })) row.user = "(step never met) ";
        kill();
        if (!daemon) row.user += outcomeText(p.answer(*running).value<ImportOutcome>());
    }
    row.kept = "at the kill: " + p.sessionText();
    if (daemon) {
        p.startDaemon();
        std::error_code ec;
        std::size_t folders = 0;
        for (fs::directory_iterator it(p.importRoot(), ec), end; !ec && it != end; it.increment(ec)) ++folders;
        if (step.kind.empty()) row.user = "helper gone mid-read; after restart " + std::to_string(folders) + " job folder(s) left";
    } else {
        p.startStandIn(false);
        row.kept += "; reopened: " + p.sessionText();
    }
    const auto settled = settleCutJob(p, row.user);
    if (!settled.empty()) row.kept += "; after " + settled + ": " + p.sessionText();
    row.next = nextJob(p, aaf, true);
    row.next += "; session: " + p.sessionText();
    return row;
}

// An import folder mounted on a small disk: a tmpfs of `free` bytes, or an ext2 on a loop device, mounted
// sync, filled but for `free` bytes, whose device is then cut where those free blocks begin, so that
// every write into them fails with an input/output error.
class SmallDisk {
public:
    SmallDisk(const fs::path& at, std::uintmax_t free, bool damaged, const fs::path& scratch) : at_(at) {
        fs::create_directories(at);
        if (!damaged) {
            mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0,
                               ("size=" + std::to_string(free) + ",mode=0700").c_str()) == 0;
            return;
        }
        const auto image = scratch / "disk.img";
        const std::uintmax_t size = free + 1024 * 1024;
        { std::ofstream(image).close(); }
        fs::resize_file(image, size);
        if (run({"/usr/sbin/mkfs.ext2", "-q", "-F", "-b", "1024", "-m", "0", image.string()}) != 0) return;
        const auto device = scratch / "loop-device";
        run({"/usr/sbin/losetup", "-f", "--show", image.string()}, device);
        loop_ = kadro::testing::ScratchFolder::contents(device);
        while (!loop_.empty() && loop_.back() == '\n') loop_.pop_back();
        if (loop_.empty()) return;
        mounted_ = run({"/usr/bin/mount", "-o", "sync", loop_, at.string()}) == 0;
        if (!mounted_) return;
        fs::permissions(at, fs::perms::owner_all, fs::perm_options::replace);
        // Fills the disk but for `free` bytes (ext2 allocates from the front), then cuts the device there.
        const auto space = fs::space(at);
        if (space.available > free) {
            std::ofstream filler(at / "filler", std::ios::binary);
            const std::string block(64 * 1024, '\0');
            for (std::uintmax_t left = space.available - free; left > 0;) {
                const auto n = std::min<std::uintmax_t>(left, block.size());
                filler.write(block.data(), static_cast<std::streamsize>(n));
                left -= n;
            }
        }
        // Past the free blocks' start by 256 kB more, as a few may lie among the filler's.
        fs::resize_file(image, std::max<std::uintmax_t>(512 * 1024, size - free - 256 * 1024));
        run({"/usr/sbin/losetup", "-c", loop_});
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
        if (!loop_.empty()) run({"/usr/sbin/losetup", "-d", loop_});
    }
    bool mounted() const { return mounted_; }

private:
    fs::path at_;
    std::string loop_;
    bool mounted_ = false;
};

RowText diskAt(std::uintmax_t kb, bool damaged) {
    RowText row{std::string(damaged ? "failing" : "full") + " disk, " + std::to_string(kb) + " kB free", "", "", ""};
    Programs p;
    const auto aaf = morvane::fixtures::FixtureWriter::write(kadro::testing::twentyLinkedClips(), p.folder() / "aaf").aaf;
    p.daemon().makePrivateFolder(p.importRoot());
    {
        SmallDisk disk(p.importRoot(), kb * 1024, damaged, p.folder().path());
        if (!disk.mounted()) {
            row.user = "(could not mount the disk)";
            return row;
        }
        p.startDaemon();
        const auto read = readWithAudio(p, aaf);
        std::size_t withAudio = 0, empty = 0, all = 0;
        if (read.payload)
            for (const auto& track : read.payload->tracks)
                for (const auto& clip : track.clips) {
                    ++all;
                    if (!clip.extractedEssencePath) continue;
                    std::error_code ec;
                    const auto size = fs::file_size(*clip.extractedEssencePath, ec);
                    (ec || size == 0 ? empty : withAudio) += 1;
                }
        row.user = read.payload ? std::to_string(withAudio) + "/" + std::to_string(all) + " clips with audio" +
                                      (empty ? ", " + std::to_string(empty) + " pointing at empty or missing files" : "") +
                                      (read.words.empty() ? ", no warning" : ": " + read.words)
                                : "refused: " + read.words;
        if (read.payload) {
            const auto job = jobOf(p, aaf, *read.payload, false);
            const auto outcome = p.answer(p.send(KadroCommand::runJob, job)).value<ImportOutcome>();
            row.kept = outcomeText(outcome) + "; session: " + p.sessionText();
        } else {
            row.kept = "session: " + p.sessionText();
        }
        p.killDaemon();
    }
    p.startDaemon(); // the disk freed: the same read and job again
    row.next = nextJob(p, aaf, false);
    row.next += "; session: " + p.sessionText();
    return row;
}

} // namespace

int main(int argc, char** argv) {
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--settle=remove") settleBy = Action::remove;
        else if (arg.starts_with("--only=")) only = arg.substr(7);
        else {
            std::cerr << "usage: bench_FaultTable [--settle=remove] [--only=TEXT]\n";
            return 2;
        }
    }
    std::vector<std::pair<std::string, std::function<RowText()>>> cases;
    cases.emplace_back("no fault", withoutFault);
    for (const bool daemon : {true, false})
        for (std::size_t i = 0; i < steps.size(); ++i)
            cases.emplace_back(std::string(daemon ? "daemon" : "stand-in") + " killed at " + steps[i].name,
                               [=] { return killAt(steps[i], daemon); });
    for (const bool damaged : {false, true})
        for (const std::uintmax_t kb : {64, 512, 1024, 4096})
            cases.emplace_back(std::string(damaged ? "failing" : "full") + " disk, " + std::to_string(kb) + " kB free",
                               [=] { return diskAt(kb, damaged); });
    std::cout << "| case | what the user got | what the session kept | the next job |\n|---|---|---|---|\n";
    for (const auto& [name, runCase] : cases) {
        if (!only.empty() && name != "no fault" && name.find(only) == std::string::npos) continue;
        try {
            print(runCase());
        } catch (const std::exception& e) {
            print({name, std::string("(harness: ") + e.what() + ")", "", ""});
        }
    }
    return 0;
}
