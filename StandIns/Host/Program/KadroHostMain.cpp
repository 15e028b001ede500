// kadro-host: a stand-in for the plug-in host. It loads the panel library of a laid-out plug-in bundle
// the way the host would and shows each panel instance in a window of its own.
#include "StandIns/Host/HostedPanelLibrary.h"
#include "StandIns/Host/HostedPlugin.h"
#include "StandIns/Host/HostWindow.h"
#include "StandIns/Host/StandInDropTask.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The defaults named here are repeated in Options, parseRefusal and parse, and the limit of 16
// instances stands only in parse; change them together.
constexpr const char* usage =
    "usage: kadro-host [--help] [--direct] [--panel-support LEVEL] [--refuse CALL[=RESULT]]... [--no-instance-id]\n"
    "                  [--instances N] [--drop-task FAMILY[:TEXT]]... [--exit-after SECONDS] BUNDLE\n"
    "  A stand-in for the plug-in host: loads the plug-in that BUNDLE/Contents/Info.plist names from\n"
    "  Contents/Linux/, asks it for its effects (panels supported at LEVEL, default 2), and shows N\n"
    "  instances (default 1), each in its own window, passing audio through each on an audio thread.\n"
    "  --refuse makes the host's description call CALL (AddEffect, AddEffect(ID), SupportLevel, ...) fail\n"
    "  with RESULT (default -20001). --drop-task hands the first instance's task agent a drop task of\n"
    "  FAMILY (track, timeline, host, file) with the drag text TEXT once its window shows; what came back\n"
    "  is reported at exit. --no-instance-id gives the plug-in no instance ID. --direct loads\n"
    "  Contents/Frameworks/libKadro2PanelUI.so itself instead. --exit-after quits after that many\n"
    "  seconds (for unattended runs); otherwise it quits when the last window closes.\n";

struct DropTask {
    std::string name;
    uint32_t family = 0;
    std::string text;
    // Empty until the agent has answered, and still empty when sending failed, which makes
    // reportDropTasks skip the task.
    std::optional<int32_t> answer;
    // Shared with the task made from this entry, so progress, files and status can still be read
    // here after the agent has deleted that task.
    std::shared_ptr<standin::StandInTaskRecord> record = std::make_shared<standin::StandInTaskRecord>();
};

struct Options {
    std::filesystem::path bundle;
    int instances = 1;
    double exitAfter = 0;
    bool direct = false;
    int panelSupport = 2;
    bool instanceIDs = true;
    std::map<std::string, int32_t> refusals;
    std::vector<DropTask> dropTasks;
};

// "AddEffect" alone records -20001 and "SupportLevel=5" records 5. A result of 0 would mean the
// call succeeds, so "AddEffect=0" is rejected, as is text atoi reads as 0, such as "AddEffect=x".
// When a call is named twice the later result wins.
bool parseRefusal(const std::string& text, Options& options) {
    const auto equals = text.find('=');
    const std::string call = text.substr(0, equals);
    if (call.empty()) return false;
    options.refusals[call] = equals == std::string::npos ? -20001 : std::atoi(text.c_str() + equals + 1);
    return options.refusals[call] != 0;
}

// Splits at the first colon: "track:a:b" is the family track with the text "a:b", and "track:"
// gives an empty text, not the default one. An unknown family fails the whole command line.
bool parseDropTask(const std::string& text, Options& options) {
    const auto colon = text.find(':');
    DropTask task;
    task.name = text.substr(0, colon);
    task.text = colon == std::string::npos ? "kadro-host drop" : text.substr(colon + 1);
    const auto family = standin::StandInDropTask::familyNamed(task.name);
    if (!family) return false;
    task.family = *family;
    options.dropTasks.push_back(std::move(task));
    return true;
}

const char* statusText(std::optional<kadro::shim::HostTaskStatus> status) {
    // No status means the wait ran out before the task ended.
    if (!status) return "not ended";
    switch (*status) {
    case kadro::shim::HostTaskStatus::done: return "done";
    case kadro::shim::HostTaskStatus::cancelled: return "cancelled";
    case kadro::shim::HostTaskStatus::error: return "error";
    }
    // Reached only by a value outside the enumerators, which a plug-in could hand over by a cast.
    return "unknown";
}

// IDs count from 1 in the order of the command line. A task that cannot be sent is reported and
// the next one is still tried; the ID it took is not reused, so the numbers match those of
// reportDropTasks.
void sendDropTasks(standin::HostedPlugin& plugin, std::vector<DropTask>& tasks) {
    uint64_t id = 0;
    for (auto& task : tasks) {
        try {
            // release() passes ownership to sendTask, which deletes the task itself when there is
            // no agent.
            task.answer = plugin.sendTask(standin::StandInDropTask::make(
                                              task.family, ++id, task.text, task.record,
                                              std::filesystem::temp_directory_path().string())
                                              .release());
            std::fprintf(stderr, "kadro-host: drop task %llu (%s) answered %d\n", static_cast<unsigned long long>(id),
                         task.name.c_str(), *task.answer);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kadro-host: drop task %llu (%s) not sent: %s\n", static_cast<unsigned long long>(id),
                         task.name.c_str(), e.what());
        }
    }
}

void reportDropTasks(const std::vector<DropTask>& tasks) {
    uint64_t id = 0;
    for (const auto& task : tasks) {
        // Counted before the skip, so a task that was never sent keeps its number and the later
        // ones line up with what sendDropTasks printed.
        ++id;
        if (!task.answer) continue;
        // The wait is per task, so several tasks that never end add up: three of them can hold the
        // exit for about 15 seconds.
        const auto status = task.record->waitForStatus(std::chrono::seconds(5));
        std::string progress, files;
        for (const float p : task.record->progress()) progress += (progress.empty() ? "" : ", ") + std::to_string(p);
        for (const auto& f : task.record->files()) files += (files.empty() ? "" : ", ") + f;
        std::fprintf(stderr, "kadro-host: drop task %llu (%s) ended %s, progress [%s], files [%s]\n",
                     static_cast<unsigned long long>(id), task.name.c_str(), statusText(status), progress.c_str(),
                     files.c_str());
    }
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // A flag that needs a value but stands last matches none of the value branches and falls
        // to the "-" test, which rejects it. With a value present the next argument is taken as it
        // is, even one that begins with a dash.
        const bool hasValue = i + 1 < argc;
        if (flag == "--direct")
            options.direct = true;
        else if (flag == "--no-instance-id")
            options.instanceIDs = false;
        else if (flag == "--refuse" && hasValue) {
            if (!parseRefusal(argv[++i], options)) return false;
        } else if (flag == "--drop-task" && hasValue) {
            if (!parseDropTask(argv[++i], options)) return false;
        } else if (flag == "--panel-support" && hasValue)
            options.panelSupport = std::atoi(argv[++i]);
        else if (flag == "--instances" && hasValue)
            options.instances = std::atoi(argv[++i]);
        else if (flag == "--exit-after" && hasValue)
            options.exitAfter = std::atof(argv[++i]);
        else if (flag.starts_with("-") || !options.bundle.empty())
            return false;
        else
            options.bundle = flag;
    }
    // Text atoi cannot read becomes 0, so "--instances x" fails the lower bound here. For
    // --exit-after 0 is allowed and means no timer.
    return !options.bundle.empty() && options.instances >= 1 && options.instances <= 16 && options.exitAfter >= 0;
}

} // namespace

int main(int argc, char** argv) {
    // Looked for before parsing, so --help wins over mistakes elsewhere on the line and needs no
    // display.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    // A loaded library with web content crashes the host without shared contexts.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The attribute above has to be set before this object is constructed to take effect.
    QApplication application(argc, argv);
    std::fputs("kadro-host: a stand-in for the plug-in host, not the host itself\n", stderr);

    // Both lists outlive the event loop, because the timers below capture them by reference.
    std::vector<std::unique_ptr<standin::HostWindow>> windows;
    std::vector<std::unique_ptr<standin::HostedPlugin>> plugins;
    for (int instance = 1; instance <= options.instances; ++instance) {
        auto window = std::make_unique<standin::HostWindow>(
            QString("Kadro \u2014 instance %1 (kadro-host)").arg(instance));
        // Each instance fails alone: its window shows the text and the loop goes on. A plug-in
        // that throws before the push_back is destroyed here, which stops its audio and closes it.
        try {
            if (options.direct) {
                auto& library = standin::HostedPanelLibrary::load(standin::HostedPanelLibrary::libraryOf(options.bundle));
                // The window takes the view over. Instance IDs start at 1, while placement() below
                // counts from 0.
                window->showPanel(library.createView(static_cast<std::uint32_t>(instance)));
            } else {
                auto plugin = std::make_unique<standin::HostedPlugin>(
                    options.bundle, standin::HostedPlugin::Script{options.panelSupport, options.refusals});
                std::fprintf(stderr, "kadro-host: the plug-in published %zu effects (result %d)\n",
                             plugin->effects().size(), plugin->describeResult());
                plugin->open(window->container(), options.instanceIDs
                                                       ? std::optional<std::uint32_t>(std::uint32_t(instance))
                                                       : std::nullopt);
                plugin->startAudio();
                plugins.push_back(std::move(plugin));
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kadro-host: %s\n", e.what());
            window->showFailure(QString::fromUtf8(e.what()));
        }
        if (const auto* screen = QGuiApplication::primaryScreen())
            window->move(standin::HostWindow::placement(instance - 1, window->frameGeometry().size(),
                                                        screen->availableGeometry()));
        window->show();
        windows.push_back(std::move(window));
    }
    // A delay of 0 runs this once the event loop has started, after every window was told to show.
    // The front plug-in is the first that opened, which is a later instance if the first failed.
    if (!plugins.empty() && !options.dropTasks.empty())
        QTimer::singleShot(0, &application, [&] { sendDropTasks(*plugins.front(), options.dropTasks); });
    // The time is cut to whole milliseconds: 0.5 gives 500. Closing the windows first lets each
    // delete its panel while the event loop still runs.
    if (options.exitAfter > 0)
        QTimer::singleShot(static_cast<int>(options.exitAfter * 1000), &application, [&] {
            for (auto& window : windows)
                window->close();
            QApplication::quit();
        });
    const int status = application.exec();
    // This has to come before the plug-ins close, since close() deletes the agent that may still
    // be working on a task.
    reportDropTasks(options.dropTasks);
    for (auto& plugin : plugins) {
        // Joining the thread first makes the two counts final.
        plugin->stopAudio();
        std::fprintf(stderr, "kadro-host: audio passed %llu blocks unchanged, %llu altered\n",
                     static_cast<unsigned long long>(plugin->passedBlocks()),
                     static_cast<unsigned long long>(plugin->alteredBlocks()));
        // The GUI gives up its container while the window that owns the widget still exists;
        // windows.clear() comes after.
        plugin->close();
    }
    // Views go on the main thread, before the application.
    windows.clear();
    // Lets events posted during the teardown run while the application object still exists.
    QCoreApplication::processEvents();
    // The panel library keeps closed panels' graphs (widgets among them) in process-wide stores, which
    // cannot be destroyed once the application is gone: the process ends without running them down.
    std::fflush(stdout);
    // _Exit runs no destructors or exit handlers and need not flush the streams, so the last
    // reports could be lost without these two calls.
    std::fflush(stderr);
    std::_Exit(status);
}
