// The panel's render program: draws named states of the panel's views to PNG files, offscreen.
//   kadro-panel-render --list                 prints the state names, one a line
//   kadro-panel-render FOLDER [STATE...]      writes FOLDER/STATE.png for the states named, or for all
//   kadro-panel-render --check-contrast [STATE...]
//                                             draws the states and fails when a shown label's text is below
//                                             the minimum contrast on the pixels it is drawn on
#include "Kadro2PanelUI/Platform/PanelMainThread.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Render/TextContrastCheck.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>

#include <cstdio>
#include <memory>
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

// The state's view as the host shows the panel: inside the panel's palette (unless the state chose an
// appearance of its own), in an application whose palette is the host's.
std::unique_ptr<QWidget> shown(const RenderState& state) {
    auto widget = state.make();
    if (!widget->testAttribute(Qt::WA_SetPalette)) widget->setPalette(kadro::PanelColors::tintedDarkPalette());
    widget->setAutoFillBackground(true);
    widget->show();
    kadro::pumpEvents(30);
    if (state.settle) {
        state.settle(*widget);
        kadro::pumpEvents(30);
    }
    finishMotion(*widget);
    return widget;
}

bool checkContrast(const RenderState& state) {
    auto widget = shown(state);
    const auto found = kadro::TextContrastCheck::lowContrast(*widget);
    for (const auto& f : found)
        std::printf("%s: \"%s\" %.2f:1 (%s on %s)\n", state.name.c_str(), qPrintable(f.text.left(60).simplified()),
                    f.ratio, qPrintable(f.ink.name()), qPrintable(f.background.name()));
    return found.empty();
}

bool render(const RenderState& state, const QDir& folder) {
    auto widget = shown(state);
    const QString path = folder.filePath(QString::fromStdString(state.name) + ".png");
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

// Qt WebEngine 6.4 frees through a mismatched sized delete when a page is torn down after its first
// load (the tour's and the notification states'): a fault inside the engine that a program outside the
// project shows too. AddressSanitizer's suppression files do not cover this check, and the web states are
// drawn in the one process that draws and checks every state, so this program runs without it, as the
// road program and the panel's web-view tests do. Every other check stays on.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto& registry = RenderStateRegistry::shared();
    if (args.size() == 1 && args[0] == "--list") {
        for (const auto* state : registry.states()) std::printf("%s\n", state->name.c_str());
        return 0;
    }
    const bool checksContrast = !args.empty() && args[0] == "--check-contrast";
    if (args.empty() || (args[0].starts_with("-") && !checksContrast)) return usage();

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

    if (checksContrast) {
        bool ok = true;
        // The panel is drawn in the dark appearance only: the editor's light states are not the panel's.
        for (const auto* state : chosen)
            if (!state->name.ends_with("-light")) ok = checkContrast(*state) && ok;
        std::printf(ok ? "every label meets the contrast\n" : "labels below the contrast\n");
        return ok ? 0 : 1;
    }
    const QString folderPath = QString::fromStdString(args[0]);
    if (!QDir().mkpath(folderPath)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folderPath));
        return 1;
    }
    bool ok = true;
    for (const auto* state : chosen) ok = render(*state, QDir(folderPath)) && ok;
    return ok ? 0 : 1;
}
