// kadro-host: a stand-in for the plug-in host. It loads the panel library of a laid-out plug-in bundle
// the way the host would and shows each panel instance in a window of its own.
#include "StandIns/Host/HostedPanelLibrary.h"
#include "StandIns/Host/HostedPlugin.h"
#include "StandIns/Host/HostWindow.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: kadro-host [--direct] [--panel-support LEVEL] [--no-instance-id] [--instances N]\n"
    "                  [--exit-after SECONDS] BUNDLE\n"
    "  A stand-in for the plug-in host: loads the plug-in that BUNDLE/Contents/Info.plist names from\n"
    "  Contents/Linux/, asks it for its effects (panels supported at LEVEL, default 2), and shows N\n"
    "  instances (default 1), each in its own window, passing audio through each on an audio thread.\n"
    "  --no-instance-id gives the plug-in no instance ID. --direct loads\n"
    "  Contents/Frameworks/libKadro2PanelUI.so itself instead. --exit-after quits after that many\n"
    "  seconds (for unattended runs); otherwise it quits when the last window closes.\n";

struct Options {
    std::filesystem::path bundle;
    int instances = 1;
    double exitAfter = 0;
    bool direct = false;
    int panelSupport = 2;
    bool instanceIDs = true;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        const bool hasValue = i + 1 < argc;
        if (flag == "--direct")
            options.direct = true;
        else if (flag == "--no-instance-id")
            options.instanceIDs = false;
        else if (flag == "--panel-support" && hasValue)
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
    return !options.bundle.empty() && options.instances >= 1 && options.instances <= 16 && options.exitAfter >= 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    // A loaded library with web content crashes the host without shared contexts.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    std::fputs("kadro-host: a stand-in for the plug-in host, not the host itself\n", stderr);

    std::vector<std::unique_ptr<standin::HostWindow>> windows;
    std::vector<std::unique_ptr<standin::HostedPlugin>> plugins;
    for (int instance = 1; instance <= options.instances; ++instance) {
        auto window = std::make_unique<standin::HostWindow>(
            QString("Kadro \u2014 instance %1 (kadro-host)").arg(instance));
        try {
            if (options.direct) {
                auto& library = standin::HostedPanelLibrary::load(standin::HostedPanelLibrary::libraryOf(options.bundle));
                window->showPanel(library.createView(static_cast<std::uint32_t>(instance)));
            } else {
                auto plugin = std::make_unique<standin::HostedPlugin>(options.bundle, options.panelSupport);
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
        window->show();
        windows.push_back(std::move(window));
    }
    if (options.exitAfter > 0)
        QTimer::singleShot(static_cast<int>(options.exitAfter * 1000), &application, [&] {
            for (auto& window : windows)
                window->close();
            QApplication::quit();
        });
    const int status = application.exec();
    for (auto& plugin : plugins) {
        plugin->stopAudio();
        std::fprintf(stderr, "kadro-host: audio passed %llu blocks unchanged, %llu altered\n",
                     static_cast<unsigned long long>(plugin->passedBlocks()),
                     static_cast<unsigned long long>(plugin->alteredBlocks()));
        plugin->close();
    }
    // Views go on the main thread, before the application.
    windows.clear();
    QCoreApplication::processEvents();
    // The panel library keeps closed panels' graphs (widgets among them) in process-wide stores, which
    // cannot be destroyed once the application is gone: the process ends without running them down.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
