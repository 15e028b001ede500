// The road runs in an offscreen application made as kadro-host makes it, and ends as kadro-host does:
// the panel library's process-wide stores cannot be run down once the application is gone.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Qt WebEngine 6.4 frees through a mismatched sized delete when a page that has loaded for the first
// time in the process is torn down (the onboarding tour's, here): a fault inside the engine, which a
// program outside the project shows as well. Letting the page end its load before its view goes does
// not avoid it (it then aborts every run), and AddressSanitizer's suppression files do not cover this
// check: the road program alone runs without it. Every other check stays on.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
