/*
 * Exercises the panel from library loading to the widget in the host's window, using small test
 * libraries and scripted host objects. Quillon_GUI gets a view maker, reads the instance ID from
 * its controller, and creates the view when a container is set; a panel that cannot be made is
 * replaced by a fallback showing the reason. Loaded libraries, the task handler and the log
 * channels are shared by the whole process, so tests use their own library paths and clear the
 * handler before relying on it.
 */
#include "NorviQuillonKit/Shim/Bridge/QuillonBridge.h"
#include "NorviQuillonKit/Shim/Gui/QuillonFallbackView.h"
#include "NorviQuillonKit/Shim/Gui/Quillon_GUI.h"
#include "NorviQuillonKit/Shim/Tasks/TaskRegistry.h"

#include "LogCapture.h"
#include "ShimTestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <thread>

using namespace kadro::shim;
using kadro::shim::testing::LogCapture;
namespace paths = kadro::testing::build;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Finds the label by its object name, so renaming it in the fallback view breaks these tests. A
// null view or a missing label gives a placeholder, which turns the failure into a readable
// mismatch instead of a crash.
std::string fallbackText(const QWidget* view) {
    const auto* label = view ? view->findChild<QLabel*>("QuillonFallbackLabel") : nullptr;
    return label ? label->text().toStdString() : "<no fallback>";
}

// Presents a plain QWidget as the host's container without owning it. The type can be overridden
// to imitate a container the panel does not support.
class WidgetContainer : public HostViewContainer {
public:
    explicit WidgetContainer(QWidget* widget, int32_t type = kHostViewContainerTypeWidget) : widget_(widget), type_(type) {}
    int32_t GetType() override { return type_; }
    void* GetPtr() override { return widget_; }

private:
    QWidget* widget_;
    int32_t type_;
};

// Writes the ID even when it returns an error, so a test can tell whether the caller checks the
// result before using the value.
class ScriptedController : public HostEffectController {
public:
    ScriptedController(HostResult result, uint32_t id) : result_(result), id_(id) {}
    HostResult GetInstanceID(uint32_t* id) override {
        *id = id_;
        return result_;
    }

private:
    HostResult result_;
    uint32_t id_;
};

// Has the signature Quillon_GUI expects of a view maker, and so fixes which library the view comes
// from.
QWidget* widgetPanelView(uint32_t instanceID, std::string* error) {
    return QuillonBridge_MakeViewControllerFromLibrary(std::string(paths::widgetPanel), instanceID, error);
}
QWidget* missingPanelView(uint32_t instanceID, std::string* error) {
    return QuillonBridge_MakeViewControllerFromLibrary(std::string("/nonexistent/libKadro2PanelUI.so"), instanceID, error);
}

// A copy of the widget panel under a path no test has loaded yet.
std::string freshPanelPath(const QTemporaryDir& dir, const char* name) {
    // Builds the path only. The caller copies a library there, or leaves the file absent to make
    // loading fail.
    return (std::filesystem::path(dir.path().toStdString()) / name).string();
}

}  // namespace

TEST(PanelView, SizesAndNullPointers) {
    Quillon_GUI gui;
    HostPoint size;
    ASSERT_EQ(gui.GetViewSize(&size), 0);
    EXPECT_EQ(size.horz, 342);
    EXPECT_EQ(size.vert, 765);
    ASSERT_EQ(gui.GetMinimumViewSize(&size), 0);
    EXPECT_EQ(size.horz, 342);
    EXPECT_EQ(size.vert, 600);
    EXPECT_EQ(gui.GetViewSize(nullptr), -20044);
    EXPECT_EQ(gui.GetMinimumViewSize(nullptr), -20044);
}

// Feeds each loading failure through the same two steps, making the view and then the fallback
// from the error it left.
TEST(PanelView, FallbackTexts) {
    const std::string rebuild =
        "The interface loaded but exports no QuillonCreateViewControllerV1. Rebuild the bundle with the current kit so "
        "the export is generated.";
    struct Case {
        std::optional<std::string> library;
        std::string text;  // the start of the fallback's text
    };
    // A missing path and an empty one must give the same text. The remaining rows fail later: at
    // loading, at finding the factory, or at what the factory returned.
    const Case cases[] = {
        {std::nullopt, "Unable to locate the plug-in bundle on disk."},
        {std::string(), "Unable to locate the plug-in bundle on disk."},
        {std::string("/nonexistent/libKadro2PanelUI.so"),
         "Unable to load the interface.\n/nonexistent/libKadro2PanelUI.so: cannot open shared object file"},
        {std::string(paths::objectPanel), "The panel factory returned a QTimer, not a QWidget."},
        {std::string(paths::emptyPanel), "The panel factory returned nothing and gave no reason."},
        {std::string(paths::refusingPanel), "the test panel refuses to start"},
        {std::string(paths::factorylessPanel), rebuild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library.value_or("<none>"));
        // Starts with old text so that a failure which forgets to set the reason shows up as
        // "stale" in the fallback.
        std::string error = "stale";
        EXPECT_EQ(QuillonBridge_MakeViewControllerFromLibrary(c.library, 1, &error), nullptr);
        std::unique_ptr<QWidget> fallback(QuillonBridge_MakeFallbackView(error));
        // Only the start is compared, because the text may continue with details from the system's
        // loader.
        EXPECT_THAT(fallbackText(fallback.get()), StartsWith(c.text));
        EXPECT_EQ(fallback->size(), QSize(900, 600));
    }
    // With no reason given, the fallback shows a fixed sentence rather than an empty label.
    std::unique_ptr<QWidget> empty(QuillonBridge_MakeFallbackView(""));
    EXPECT_EQ(fallbackText(empty.get()), "The panel failed to start.");
    const auto* label = empty->findChild<QLabel*>("QuillonFallbackLabel");
    EXPECT_TRUE(label->wordWrap());
    EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
}

// Loads one new library from two threads at once. Equal handles alone would not prove much, since
// the system loader returns the same handle for repeated loads; the single log line shows that the
// load was done once.
TEST(PanelView, TwoThreadsLoadOneHandle) {
    QTemporaryDir dir;
    const std::string path = freshPanelPath(dir, "libTwoThreads.so");
    std::filesystem::copy_file(paths::widgetPanel, path);
    LogCapture log(bridgeLog());
    // Each thread writes its own element and both are read only after the joins, so the array
    // needs no lock.
    void* handles[2] = {};
    std::thread first([&] { handles[0] = QuillonBridge_LibraryHandle(path, nullptr); });
    std::thread second([&] { handles[1] = QuillonBridge_LibraryHandle(path, nullptr); });
    first.join();
    second.join();
    ASSERT_NE(handles[0], nullptr);
    EXPECT_EQ(handles[0], handles[1]);
    EXPECT_EQ(log.count("UI library loaded: libTwoThreads.so"), 1u);
}

// A failed load must not be remembered: once the file exists, the same path has to load. Success
// must also clear the error left by the first attempt.
TEST(PanelView, AFailedLoadIsTriedAgain) {
    QTemporaryDir dir;
    const std::string path = freshPanelPath(dir, "libLater.so");
    std::string error;
    EXPECT_EQ(QuillonBridge_LibraryHandle(path, &error), nullptr);
    EXPECT_THAT(error, StartsWith("Unable to load the interface.\n"));
    std::filesystem::copy_file(paths::widgetPanel, path);
    EXPECT_NE(QuillonBridge_LibraryHandle(path, &error), nullptr);
    EXPECT_EQ(error, "");
}

// The plug-in's Linux folder gives way to its sibling Frameworks under the same Contents folder.
TEST(PanelView, LibraryPathBesideThePlugin) {
    EXPECT_EQ(QuillonBridge_LibraryPathFor("/b/Kadro2Panel.aaxplugin/Contents/Linux/Kadro2Panel.so"),
              "/b/Kadro2Panel.aaxplugin/Contents/Frameworks/libKadro2PanelUI.so");
}

// Reads the ID back from a property of the test panel. Without a controller, or when the
// controller reports an error, the panel must receive 0xFFFFFFFF; the third row would yield 7 if
// the error were ignored.
TEST(PanelView, InstanceIDsThePanelReceives) {
    struct Case {
        const char* name;
        std::optional<ScriptedController> controller;
        uint32_t id;
    };
    const Case cases[] = {
        {"no controller", std::nullopt, 0xFFFFFFFF},
        {"controller", ScriptedController(0, 7), 7},
        {"failing controller", ScriptedController(-20001, 7), 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are const and Initialize takes a pointer it may call non-const methods on, so
        // each round works on a copy.
        std::optional<ScriptedController> controller = c.controller;
        // The host and the container are declared before gui and so destroyed after it, because
        // gui's destructor still detaches from them.
        QWidget host;
        WidgetContainer container(&host);
        Quillon_GUI gui(widgetPanelView);
        // Must come before SetViewContainer, which creates the view and needs the instance ID by
        // then.
        gui.Initialize(controller ? &*controller : nullptr);
        gui.SetViewContainer(&container);
        ASSERT_NE(gui.view(), nullptr);
        EXPECT_EQ(gui.view()->objectName(), "TestPanelView");
        EXPECT_EQ(gui.view()->property("instanceID").toUInt(), c.id);
    }
}

TEST(PanelView, AttachAndDetach) {
    QWidget host;
    host.resize(400, 700);
    WidgetContainer container(&host);
    auto gui = std::make_unique<Quillon_GUI>(widgetPanelView);
    gui->SetViewContainer(&container);
    // A QPointer turns null when its widget is deleted, so the checks below prove deletion and not
    // just removal from the host. No event loop runs in between, so a deferred deletion would not
    // pass.
    QPointer<QWidget> view = gui->view();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->parentWidget(), &host);
    gui->SetViewContainer(nullptr);
    EXPECT_FALSE(view);
    // Setting a container again after detaching must create a new view.
    gui->SetViewContainer(&container);
    view = gui->view();
    gui.reset();  // the destructor takes the container away
    EXPECT_FALSE(view);
}

// The fallback takes the panel's place completely: it is what view() returns, and it becomes a
// child of the host's widget.
TEST(PanelView, MissingLibraryAttachesTheFallback) {
    QWidget host;
    WidgetContainer container(&host);
    Quillon_GUI gui(missingPanelView);
    gui.SetViewContainer(&container);
    EXPECT_THAT(fallbackText(gui.view()), StartsWith("Unable to load the interface.\n"));
    EXPECT_EQ(gui.view()->parentWidget(), &host);
}

// One container has a valid widget but a foreign type, the other the right type but no widget. The
// last check confirms that nothing was attached to the host through the foreign one.
TEST(PanelView, UnusableContainersGetNothing) {
    LogCapture log(guiLog());
    QWidget host;
    WidgetContainer foreign(&host, 2);
    WidgetContainer empty(nullptr);
    Quillon_GUI gui(widgetPanelView);
    gui.SetViewContainer(&foreign);
    EXPECT_EQ(gui.view(), nullptr);
    EXPECT_EQ(log.count("unsupported container type: 2"), 1u);
    gui.SetViewContainer(&empty);
    EXPECT_EQ(gui.view(), nullptr);
    EXPECT_TRUE(host.children().isEmpty());
}

// Checks that the outcome is remembered for each library path, both when a handler was installed
// and when the library exports none.
TEST(PanelView, TaskHandlerInstalledOncePerLibrary) {
    QTemporaryDir dir;
    const std::string path = freshPanelPath(dir, "libHandler.so");
    std::filesystem::copy_file(paths::widgetPanel, path);
    // The registry is shared by the process, so a handler left by an earlier test would make the
    // check below pass for the wrong reason.
    QuillonTask::Registry::shared().setHandler(nullptr);
    LogCapture log(bridgeLog());
    EXPECT_TRUE(QuillonBridge_RegisterTaskHandlerFromLibrary(path, nullptr));
    EXPECT_TRUE(QuillonTask::Registry::shared().handler().has_value());
    // Clearing the handler makes a second installation visible: the next call still returns true,
    // yet the registry must stay empty.
    QuillonTask::Registry::shared().setHandler(nullptr);
    EXPECT_TRUE(QuillonBridge_RegisterTaskHandlerFromLibrary(path, nullptr));  // remembered, not asked again
    EXPECT_FALSE(QuillonTask::Registry::shared().handler().has_value());
    EXPECT_EQ(log.count("the panel's drop-task handler is installed"), 1u);

    const std::string handlerless = freshPanelPath(dir, "libHandlerless.so");
    std::filesystem::copy_file(paths::emptyPanel, handlerless);
    EXPECT_FALSE(QuillonBridge_RegisterTaskHandlerFromLibrary(handlerless, nullptr));
    // The second call fails like the first but must not log the missing export again.
    EXPECT_FALSE(QuillonBridge_RegisterTaskHandlerFromLibrary(handlerless, nullptr));
    EXPECT_EQ(log.count("the interface exports no QuillonTaskHandlerV1"), 1u);
}

// A refused contract must leave the installed one in place, so the good handler is set first and
// compared after the two refusals.
TEST(PanelView, HandlerContracts) {
    // The lambda captures nothing, so it converts to the plain function pointer that the contract
    // holds.
    auto invoke = [](void*, const QuillonTaskRequestV1*, const QuillonTaskSinkV1*) -> int32_t { return 2; };
    const QuillonTaskHandlerContractV1 good{1, nullptr, invoke, nullptr};
    const QuillonTaskHandlerContractV1 version2{2, nullptr, invoke, nullptr};
    const QuillonTaskHandlerContractV1 noInvoke{1, nullptr, nullptr, nullptr};
    ASSERT_EQ(QuillonTask_SetHandlerV1(&good), 0);
    EXPECT_EQ(QuillonTask_SetHandlerV1(&version2), -20043);
    EXPECT_EQ(QuillonTask_SetHandlerV1(&noInvoke), -20043);
    EXPECT_EQ(QuillonTask::Registry::shared().handler()->invoke, good.invoke);
    // Null is a valid argument that removes the handler, which also leaves the shared registry
    // empty for later tests.
    EXPECT_EQ(QuillonTask_SetHandlerV1(nullptr), 0);
    EXPECT_FALSE(QuillonTask::Registry::shared().handler().has_value());
}
