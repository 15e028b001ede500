// The test host: an offscreen application whose thread is the panel's main thread.
#include "Kadro2PanelUI/Shell/PanelMainThread.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    kadro::PanelMainThread::installExecutor();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
