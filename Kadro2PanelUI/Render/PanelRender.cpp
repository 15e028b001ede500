// The panel's render program: draws named states of the panel's views to PNG files, offscreen.
//   kadro-panel-render --list                 prints the state names, one a line
//   kadro-panel-render FOLDER [STATE...]      writes FOLDER/STATE.png for the states named, or for all
#include "Kadro2PanelUI/Platform/PanelMainThread.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using kadro::RenderState;
using kadro::RenderStateRegistry;

int usage() {
    std::fprintf(stderr, "usage: kadro-panel-render --list | FOLDER [STATE...]\n");
    return 2;
}

// Motion still under way in the view jumps to its end, so a state shows where its motion goes; endless
// motion (spinners, busy bars) stays where it is.
void finishMotion(QWidget& widget) {
    // Ending one may delete others (and the widgets they move): each is looked at only while it lives.
    std::vector<QPointer<QAbstractAnimation>> animations;
    for (auto* animation : widget.findChildren<QAbstractAnimation*>()) animations.emplace_back(animation);
    bool finished = false;
    for (const auto& animation : animations)
        if (animation && animation->state() == QAbstractAnimation::Running && animation->totalDuration() >= 0) {
            animation->setCurrentTime(animation->totalDuration());
            finished = true;
        }
    if (finished) kadro::pumpEvents(30);
}

bool render(const RenderState& state, const QDir& folder) {
    auto widget = state.make();
    widget->setAutoFillBackground(true);
    widget->show();
    kadro::pumpEvents(30);
    if (state.settle) {
        state.settle(*widget);
        kadro::pumpEvents(30);
    }
    finishMotion(*widget);
    const QString path = folder.filePath(QString::fromStdString(state.name) + ".png");
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto& registry = RenderStateRegistry::shared();
    if (args.size() == 1 && args[0] == "--list") {
        for (const auto* state : registry.states()) std::printf("%s\n", state->name.c_str());
        return 0;
    }
    if (args.empty() || args[0].starts_with("-")) return usage();

    std::vector<const RenderState*> chosen;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto* state = registry.find(args[i]);
        if (!state) {
            std::fprintf(stderr, "no render state \"%s\" (see --list)\n", args[i].c_str());
            return 2;
        }
        chosen.push_back(state);
    }
    if (chosen.empty()) chosen = registry.states();

    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    // Web content offscreen: no sandbox (the program may run as root) and no GPU.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    kadro::PanelMainThread::installExecutor();
    QApplication::setPalette(kadro::PanelColors::darkPalette());

    const QString folderPath = QString::fromStdString(args[0]);
    if (!QDir().mkpath(folderPath)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folderPath));
        return 1;
    }
    bool ok = true;
    for (const auto* state : chosen) ok = render(*state, QDir(folderPath)) && ok;
    return ok ? 0 : 1;
}
