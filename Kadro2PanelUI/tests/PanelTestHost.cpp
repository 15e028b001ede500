#include "Kadro2PanelUI/tests/PanelTestHost.h"

#include "Kadro2PanelUI/Platform/PanelMainThread.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace kadro::testing {

int runPanelTestHost(int argc, char** argv) {
    // The user's data and cache folders of the whole run, removed after the application: the forms'
    // web profile lives as long as the application and keeps writing to the folders it started with,
    // which would otherwise be the first forms test's HOME, removed while the profile still uses it.
    const ScratchFolder userFolders;
    qputenv("XDG_DATA_HOME", (userFolders / "data").c_str());
    qputenv("XDG_CACHE_HOME", (userFolders / "cache").c_str());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Web content offscreen: no sandbox (tests may run as root) and no GPU.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    PanelMainThread::installExecutor();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace kadro::testing
