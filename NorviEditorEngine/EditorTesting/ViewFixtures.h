#pragma once
// Test helpers for the editor's views: one offscreen application for the test program.
#include <QApplication>

namespace norvi::editor::viewtests {

inline QApplication& viewApplication() {
    static int argc = 1;
    static char name[] = "NorviEditorEngine_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = QApplication::instance() ? static_cast<QApplication*>(QApplication::instance())
                                                        : new QApplication(argc, argv);
    return *app;
}

// A base that makes the application before any member widget is built.
struct WithApplication {
    WithApplication() { viewApplication(); }
};

} // namespace norvi::editor::viewtests
