// A panel library of the tests' own: its panel type, the three exports and counters the tests read.
#include "Kadro2PanelUI/Shell/PanelCloseHook.h"
#include "Kadro2PanelUI/Shell/QuillonExportRuntime.h"
#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <QShowEvent>

#include <atomic>
#include <chrono>

using namespace quillon;

namespace {

// Builds a small panel behind three exported functions, each of which passes TestPanel to the
// shared export runtime. Showing the root view reads the hosting context, keeps its instance ID
// and takes the graph for that instance. The close action later looks up the same ID in the shared
// graph store. Graph creation, graph closing and close actions add to one set of counters for the
// whole library, which are only ever raised, so they add up over all instances.
struct Counts {
    int graphsMade = 0;
    int graphsClosed = 0;
    int closeActions = 0;
    int closeActionsWithGraph = 0; // close actions that still found the instance's graph
};
Counts counts;

struct TestGraph final : PanelGraph {
    TestGraph() { ++counts.graphsMade; }
    void panelDidClose() override { ++counts.graphsClosed; }
};

// The using line keeps any other handle overloads of the base visible; the override below would
// otherwise hide them by name.
struct TestHandler final : PanelTaskHandler {
    using PanelTaskHandler::handle;
    asio::awaitable<PanelTaskResult> handle(PanelDropToHostRequest, Progress) override {
        co_return PanelTaskResult::completed({});
    }
};

struct TestPanel {
    static constexpr std::string_view panelType = "KadroTestPanel.TestPanel";
    using Graph = TestGraph;
    static constexpr std::chrono::seconds graphGracePeriod{5};

    static PanelIdentity identity() {
        return PanelIdentity(PanelNames::make({"Test Panel", "TstP"}).value(),
                             {FourCharID("Nrvi"), "Norvi/Test"}, {FourCharID("Tsp1"), FourCharID("Tsn1")},
                             "com.norvi.testpanel");
    }
    static PanelAppearance appearance() { return PanelSize(342, 765).minimum(300, 400).tabIcon("tab.png"); }
    static std::shared_ptr<TestGraph> makeGraph() { return kadro::makeMainBound<TestGraph>(); }
    static std::shared_ptr<PanelTaskHandler> taskHandler() { return std::make_shared<TestHandler>(); }
    static QWidget* makeRootView();
};

// Reads its graph and registers a close action each time it is shown.
class TestRootView final : public QWidget {
public:
    TestRootView() {
        kadro::onPanelClose(this, [this] {
            ++counts.closeActions;
            // Asks the store by key instead of testing the graph member. The member is a shared
            // pointer that stays set even after the store drops its entry, so only the lookup
            // shows whether the close action ran before the graph was removed.
            if (PanelGraphStore::shared().hasGraph(PanelGraphStore::key<TestPanel>(instance_)))
                ++counts.closeActionsWithGraph;
        });
    }
    std::shared_ptr<TestGraph> graph;

protected:
    void showEvent(QShowEvent* event) override {
        // makeRootView returns the view without a parent, so the context is read on show and not
        // in the constructor.
        const auto& context = kadro::PanelHostingWidgetBase::contextOf(this);
        instance_ = context.instanceID;
        graph = panelGraph<TestPanel>(context);
        QWidget::showEvent(event);
    }

private:
    std::uint32_t instance_ = 0;
};

QWidget* TestPanel::makeRootView() {
    return new TestRootView;
}

} // namespace

extern "C" {

char* QuillonCopyManifestV1(char** error) {
    return kadro::QuillonExportRuntime::copyManifest<TestPanel>(error);
}

void* QuillonCreateViewControllerV1(std::uint32_t instanceID, char** error) {
    return kadro::QuillonExportRuntime::createViewController<TestPanel>(instanceID, error);
}

const QuillonTaskHandlerContractV1* QuillonTaskHandlerV1(std::uint32_t contractVersion, char** error) {
    return kadro::QuillonExportRuntime::taskHandler<TestPanel>(contractVersion, error);
}

// For the tests: the counters, and the graph a hosting widget's root view holds.
void KadroTestPanel_Counts(int* made, int* closed, int* closeActions, int* closeActionsWithGraph) {
    *made = counts.graphsMade;
    *closed = counts.graphsClosed;
    *closeActions = counts.closeActions;
    *closeActionsWithGraph = counts.closeActionsWithGraph;
}

// The pointer must have been a QWidget* before it became void*, since the first cast only undoes
// that conversion and the second is unchecked. The result is null for another kind of root view or
// before the first show, and it carries no ownership.
const void* KadroTestPanel_GraphOf(void* hostingWidget) {
    auto* host = static_cast<kadro::PanelHostingWidgetBase*>(static_cast<QWidget*>(hostingWidget));
    auto* root = dynamic_cast<TestRootView*>(host->rootView());
    return root ? root->graph.get() : nullptr;
}

} // extern "C"
