// The test host: an offscreen application whose thread is the panel's main thread.
#include "Kadro2PanelUI/Shell/PanelMainThread.h"

#include <QApplication>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The web engine frees some of its own objects with another size than it made them with.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Web content offscreen: no sandbox (tests may run as root) and no GPU.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    kadro::PanelMainThread::installExecutor();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
