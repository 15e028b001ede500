/*
 * Loads a test panel plug-in from a bundle and calls its exported C functions, checking the
 * manifest text, the refusals, the task contract and the life of the object graph behind each
 * panel widget. The fixture looks the functions up by name, and the plug-in reports through its
 * own counters what it made and closed. The recorded library path and the graph store belong to
 * the process, not to one test. Work that finishes later is awaited with qWaitFor, which keeps the
 * event loop running.
 */
#include "PanelTestBundle.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "NorviQuillonKit/Quillon/PanelBundleContext.h"
#include "NorviQuillonKit/Quillon/PanelGraphStore.h"
#include "NorviQuillonKit/Quillon/QuillonABI.h"
#include "NorviQuillonKit/Quillon/QuillonTaskAdapter.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

using CountsFn = void (*)(int*, int*, int*, int*);
using GraphOfFn = const void* (*)(void*);

struct Counts {
    int made = 0, closed = 0, closeActions = 0, closeActionsWithGraph = 0;
};

// Zero means that no completion has arrived yet, which is what the waiting test polls for. It is a
// global because the sink takes a plain function pointer, which cannot carry a capture.
std::atomic<std::uint32_t> hostTaskOutcome{0};
void recordOutcome(std::uint64_t, const QuillonTaskCompletionV1* completion) {
    hostTaskOutcome = completion->outcome;
}

// A caller-owned text from the C boundary.
std::string take(char* text) {
    // The text is copied before it is freed, and a null becomes "(null)" so that comparisons fail
    // readably. The caller's pointer still holds the freed address afterwards, so it must be
    // overwritten before it is read again.
    std::string out = text ? text : "(null)";
    std::free(text);
    return out;
}

class QuillonExportRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lookups below need a loaded library, so a failed load ends the setup here with the
        // loader's own message.
        ASSERT_NE(bundle.handle(), nullptr) << ::dlerror();
        manifest = bundle.symbol<QuillonCopyManifestV1Fn>("QuillonCopyManifestV1");
        create = bundle.symbol<QuillonCreateViewControllerV1Fn>("QuillonCreateViewControllerV1");
        handler = bundle.symbol<QuillonTaskHandlerV1Fn>("QuillonTaskHandlerV1");
        countsFn = bundle.symbol<CountsFn>("KadroTestPanel_Counts");
        graphOf = bundle.symbol<GraphOfFn>("KadroTestPanel_GraphOf");
        ASSERT_TRUE(manifest && create && handler && countsFn && graphOf);
    }
    Counts counts() const {
        Counts c;
        // The four arguments are all int pointers, so the compiler would not notice a changed
        // order; it has to match the plug-in's function.
        countsFn(&c.made, &c.closed, &c.closeActions, &c.closeActionsWithGraph);
        return c;
    }
    // The widget belongs to the caller. Deleting it is what closes the panel, so tests that count
    // closings do that at a chosen moment.
    QWidget* open(std::uint32_t instance) {
        char* error = nullptr;
        auto* widget = static_cast<QWidget*>(create(instance, &error));
        EXPECT_EQ(error, nullptr);
        widget->show();
        return widget;
    }

    kadro::testing::PanelTestBundle bundle;
    // What an earlier test's bundle recorded in this process (never cleared); each bundle lies elsewhere.
    const std::optional<std::filesystem::path> recordedBefore = quillon::PanelBundleContext::storedImagePath();
    QuillonCopyManifestV1Fn manifest = nullptr;
    QuillonCreateViewControllerV1Fn create = nullptr;
    QuillonTaskHandlerV1Fn handler = nullptr;
    CountsFn countsFn = nullptr;
    GraphOfFn graphOf = nullptr;
};

} // namespace

TEST_F(QuillonExportRuntimeTest, ManifestIsSortedCompactJSONWithEscapedSlashes) {
    EXPECT_NE(quillon::PanelBundleContext::storedImagePath(), bundle.library());
    char* error = reinterpret_cast<char*>(0x1); // cleared on entry
    const auto text = take(manifest(&error));
    EXPECT_EQ(error, nullptr);
    EXPECT_NE(text.find(R"("name":"Norvi\/Test")"), std::string::npos) << text;
    const auto json = nlohmann::json::parse(text);
    // Compact, keys sorted at every level, every "/" escaped.
    std::string expected;
    // The JSON library's dump is compact and its default object type sorts keys, so escaping the
    // slashes is all that is left to build the exact expected text.
    for (char c : json.dump())
        expected += c == '/' ? std::string("\\/") : std::string(1, c);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(json.at("schemaVersion"), 1);
    EXPECT_FALSE(json.contains("daemon"));
    EXPECT_EQ(json.at("panel").at("appearance").at("defaultSize").at("width"), 342);
    EXPECT_EQ(json.at("panel").at("panelType"), "KadroTestPanel.TestPanel");
    // The first call that passed its checks recorded where the library lies.
    EXPECT_EQ(quillon::PanelBundleContext::storedImagePath(), bundle.library());
    ASSERT_TRUE(quillon::PanelBundleContext::pluginBundle());
    EXPECT_EQ(quillon::PanelBundleContext::pluginBundle()->path(), bundle.bundle());
    EXPECT_EQ(quillon::PanelBundleContext::pluginBundle()->executablePath(),
              bundle.bundle() / "Contents" / "Linux" / "TestPlugin.so");
}

TEST_F(QuillonExportRuntimeTest, ExportsRefuseOffTheMainThread) {
    std::string manifestError, viewError, handlerError;
    bool allNull = true;
    // Results are only collected in the thread and checked after the join, which orders the writes
    // before the reads without a lock.
    std::thread([&] {
        char* error = nullptr;
        allNull &= manifest(&error) == nullptr;
        manifestError = take(error);
        allNull &= create(1, &error) == nullptr;
        viewError = take(error);
        allNull &= handler(1, &error) == nullptr;
        handlerError = take(error);
        // Without a slot the refusal shows only as the empty result.
        allNull &=
            manifest(nullptr) == nullptr && create(1, nullptr) == nullptr && handler(1, nullptr) == nullptr;
    }).join();
    EXPECT_TRUE(allNull);
    const std::string clause =
        " must be called on the main thread: the panel declaration's static values and its "
        "view are bound to the main thread";
    EXPECT_EQ(manifestError, "QuillonCopyManifestV1" + clause);
    EXPECT_EQ(viewError, "QuillonCreateViewControllerV1" + clause);
    EXPECT_EQ(handlerError, "QuillonTaskHandlerV1" + clause);
    // Compared with the value from before the test, not with an empty one, because an earlier test
    // in this process may already have recorded a path. A refused call must leave it alone.
    EXPECT_EQ(quillon::PanelBundleContext::storedImagePath(), recordedBefore);
    EXPECT_EQ(counts().made, 0);
}

TEST_F(QuillonExportRuntimeTest, TaskContractVersionsOtherThanOneAreRefused) {
    char* error = nullptr;
    EXPECT_EQ(handler(0, &error), nullptr);
    EXPECT_EQ(take(error), "QuillonTaskHandlerV1 speaks task contract version 1, and the shim asked for 0. "
                           "Rebuild the bundle and the plug-in from the same kit.");
    // A caller may pass no error slot; the refusal then shows only as the null result.
    EXPECT_EQ(handler(2, nullptr), nullptr);
    EXPECT_EQ(quillon::PanelBundleContext::storedImagePath(), recordedBefore);

    // The pointer still holds the address freed above; a successful call has to reset it to null.
    const auto* contract = handler(1, &error);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(contract, quillon::QuillonTaskAdapter::sharedContract());
    EXPECT_EQ(contract->version, 1u);
    EXPECT_EQ(quillon::PanelBundleContext::storedImagePath(), bundle.library());

    // The panel type's handler is the one the contract now runs.
    const QuillonTaskSinkV1 sink{1, nullptr, &recordOutcome, nullptr};
    QuillonTaskRequestV1 request{1, 0x41586448, 5, 0, 0, nullptr, nullptr, 1, 0x3, 0, 0, nullptr, ""};
    EXPECT_EQ(contract->invoke(contract->context, &request, &sink), 1);
    // The accepted request completes later, so the event loop has to run before the outcome can be
    // read.
    ASSERT_TRUE(QTest::qWaitFor([] { return hostTaskOutcome != 0; }));
    EXPECT_EQ(hostTaskOutcome, static_cast<std::uint32_t>(QUILLON_TASK_OUTCOME_COMPLETED));
}

TEST_F(QuillonExportRuntimeTest, WidgetsOfOneInstanceShareAGraphSizedByTheDeclaration) {
    auto* first = open(7);
    auto* second = open(7);
    auto* other = open(8);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->size(), QSize(342, 765));
    ASSERT_NE(graphOf(first), nullptr);
    EXPECT_EQ(graphOf(first), graphOf(second));
    EXPECT_NE(graphOf(first), graphOf(other));
    // Three widgets, but two graphs: instance 7 shares one between its two widgets and instance 8
    // has its own.
    EXPECT_EQ(counts().made, 2);
    delete first;
    delete second;
    delete other;
}

TEST_F(QuillonExportRuntimeTest, AClosedPanelKeepsItsGraphForTheGracePeriod) {
    auto clock = std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
    // The clock has to be in place before the panel is closed, so that the grace period waits on
    // it and time passes only through advance.
    quillon::PanelGraphStore::shared().useClock(clock);
    auto* widget = open(3);
    const void* graph = graphOf(widget);
    delete widget;
    EXPECT_EQ(counts().closeActions, 1);
    EXPECT_EQ(counts().closeActionsWithGraph, 1);

    // Reopened after half the grace period: the same graph, never closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->parkedSleeps() == 1; }));
    clock->advance(2500ms);
    widget = open(3);
    EXPECT_EQ(graphOf(widget), graph);
    // Far beyond the grace period of 5 s: had reopening not cancelled the first sleep, the graph
    // would be closed now.
    clock->advance(10s);
    QCoreApplication::processEvents();
    EXPECT_EQ(counts().closed, 0);
    EXPECT_EQ(counts().made, 1);
    // The cancelled first sleep must be gone before the next one is counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->parkedSleeps() == 0; }));

    // Closed for longer than the grace period: closed once, and a reopen makes a new graph.
    delete widget;
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->parkedSleeps() == 1; }));
    clock->advance(5s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts().closed == 1; }));
    widget = open(3);
    EXPECT_EQ(counts().made, 2);
    EXPECT_EQ(counts().closed, 1);
    delete widget;
}

TEST_F(QuillonExportRuntimeTest, AWidgetReleasedOffTheMainThreadIsTornDownOnIt) {
    auto* widget = open(5);
    // deleteLater only posts an event to the thread the widget lives in. Nothing is torn down
    // until the main thread's event loop runs, so the counter is still 0 after the join and rises
    // during the wait.
    std::thread([widget] { widget->deleteLater(); }).join();
    EXPECT_EQ(counts().closeActions, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts().closeActions == 1; }));
}
