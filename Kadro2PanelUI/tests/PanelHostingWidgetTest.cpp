/*
 * Follows a hosted panel from construction to deletion: its context as seen from inner widgets,
 * its close actions, the holders of its graph and its preferences. Graphs sit in a process-wide
 * store keyed by panel type and instance, so the tests host different instance numbers to stay out
 * of each other's way. Close actions and host log lines go into one list, whose order shows that
 * deleting a widget runs its close actions while the graph still exists and drops the graph
 * afterwards.
 */
#include "Kadro2PanelUI/Shell/PanelHostingWidget.h"
#include "Kadro2PanelUI/Shell/PanelCloseHook.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QSettings>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

// At file scope because the panel's static functions and the log callback capture nothing; a test
// clears it before reading it.
std::vector<std::string> events;

// A panel without a graph of its own and without a grace period.
struct BarePanel {
    static constexpr std::string_view panelType = "KadroTests.BarePanel";
    using Graph = PanelNoGraph;
    static PanelIdentity identity() {
        return PanelIdentity(PanelNames::make({"Bare Panel", "Bare"}).value(), {FourCharID("Nrvi"), "Norvi"},
                             {FourCharID("Brp1"), FourCharID("Brn1")}, "com.norvi.barepanel");
    }
    static PanelAppearance appearance() { return PanelSize(200, 100).minimum(100, 50).tabIcon("tab.png"); }
    // Registers eleven times but leaves two actions: the ten rows share one call site, and the
    // root has an identity of its own.
    static QWidget* makeRootView() {
        auto* root = new QWidget;
        auto* layout = new QVBoxLayout(root);
        for (int row = 0; row < 10; ++row) {
            auto* item = new QWidget(root);
            layout->addWidget(item);
            // One call site in a list registers one action.
            kadro::onPanelClose(item, [] {
                // Asked at closing time, not at registration. The key is fixed to instance 4, so
                // the answer tells something only for a panel of that instance.
                const bool graphThere =
                    PanelGraphStore::shared().hasGraph(PanelGraphStore::key<BarePanel>(4));
                events.push_back(graphThere ? "row closed, graph there" : "row closed, graph gone");
            });
        }
        // The explicit identity lets another call site replace this action.
        kadro::onPanelClose(
            root, [] { events.push_back("first"); }, "shared-id");
        return root;
    }
};

PanelCallbacks callbacksFor(std::uint32_t instance) {
    return PanelCallbacks(
        {{"instanceID", std::int64_t{instance}},
         {"log", PanelHostFunction([](const std::string& line) { events.push_back(line); })}});
}

} // namespace

TEST(PanelHostingWidget, ClosesThenDropsAGraphWithoutGracePeriodAtOnce) {
    events.clear();
    // On the heap because its deletion is the event under test.
    auto* widget = new kadro::PanelHostingWidget<BarePanel>(callbacksFor(4));
    EXPECT_EQ(events, std::vector<std::string>{"panel Bare Panel, instance 4"});
    EXPECT_EQ(widget->size(), QSize(200, 100));
    widget->show();
    // An inner widget and the panel itself must reach the same context, and so the same graph.
    const auto graph = panelGraph<BarePanel>(kadro::PanelHostingWidgetBase::contextOf(widget->rootView()));
    EXPECT_EQ(panelGraph<BarePanel>(widget->panelContext()), graph);
    // One action for the ten rows and one for the root.
    EXPECT_EQ(widget->closing()->count(), 2u);
    widget->hide();
    widget->show(); // shown again: registered again, under the same identities
    // A view shown later under the same identity replaces the earlier action, and keeps it after it left.
    auto* later = new QWidget(widget->rootView());
    kadro::onPanelClose(
        later, [] { events.push_back("second"); }, "shared-id");
    later->show();
    later->hide();
    EXPECT_EQ(widget->closing()->count(), 2u);

    // Drops the construction line, so that only what deletion causes is compared.
    events.clear();
    delete widget;
    // The rows' action ran once with the graph still present, and "second" took the place of
    // "first".
    EXPECT_EQ(events, (std::vector<std::string>{"row closed, graph there", "second"}));
    EXPECT_FALSE(PanelGraphStore::shared().hasGraph(PanelGraphStore::key<BarePanel>(4)));
    EXPECT_NE(panelGraph<BarePanel>(kadro::PanelHostingWidgetBase::contextOf(nullptr)), graph);
}

TEST(PanelHostingWidget, OutsideAPanelWidgetsSeeTheUnavailableContext) {
    QWidget loose;
    // Compares addresses: it has to be the one shared unavailable context, not an equal copy.
    EXPECT_EQ(&kadro::PanelHostingWidgetBase::contextOf(&loose), &PanelContext::unavailable());
    EXPECT_EQ(kadro::PanelHostingWidgetBase::closingOf(&loose), PanelCloseRegistry::processDefault());
    // An unavailable context's graph lives under instance 0 until a widget of instance 0 comes and goes.
    const auto graph = panelGraph<BarePanel>(PanelContext::unavailable());
    EXPECT_EQ(panelGraph<BarePanel>(PanelContext::unavailable()), graph);
    // This widget is the only holder of instance 0, so its deletion brings the count back to zero
    // and drops the graph made through the unavailable context.
    delete new kadro::PanelHostingWidget<BarePanel>(callbacksFor(0));
    EXPECT_FALSE(PanelGraphStore::shared().hasGraph(PanelGraphStore::key<BarePanel>(0)));
}

TEST(PanelHostingWidget, ReleasesAreCountedPerInstance) {
    auto& store = PanelGraphStore::shared();
    const auto key = PanelGraphStore::key<BarePanel>(9);
    store.release(key, kadro::Duration::zero()); // never retained: nothing
    auto* first = new kadro::PanelHostingWidget<BarePanel>(callbacksFor(9));
    auto* second = new kadro::PanelHostingWidget<BarePanel>(callbacksFor(9));
    auto* other = new kadro::PanelHostingWidget<BarePanel>(callbacksFor(10));
    // The graphs are made on first request; the second widget never asks for one.
    panelGraph<BarePanel>(first->panelContext());
    panelGraph<BarePanel>(other->panelContext());
    // Holders are widgets, not requests for the graph: the second widget counts although it never
    // asked.
    EXPECT_EQ(store.holders(key), 2);
    delete first;
    EXPECT_EQ(store.holders(key), 1);
    EXPECT_TRUE(store.hasGraph(key));
    // The last holder of instance 9 goes, and its graph with it, while instance 10 keeps its own.
    delete second;
    EXPECT_FALSE(store.hasGraph(key));
    EXPECT_TRUE(store.hasGraph(PanelGraphStore::key<BarePanel>(10)));
    delete other;
}

TEST(PanelHostingWidget, PreferencesLandInThePanelsOwnSuite) {
    kadro::testing::ScratchFolder folder;
    // Set up before the widget, so that its preferences go to the scratch folder and not the
    // user's. Locals are destroyed in reverse order, so the redirection also outlasts the widget.
    kadro::ScopedPlatformFolders roots({folder.path(), {}, {}});
    kadro::PanelHostingWidget<BarePanel> widget(callbacksFor(11));
    {
        // Kept in a block of its own so that this settings object is gone before the value is read
        // back through a second appDefaults() call.
        auto defaults = widget.appDefaults();
        defaults->setValue("lastTab", "analysis");
        // Writes now, so that status() reports on the write itself.
        defaults->sync();
        EXPECT_EQ(defaults->status(), QSettings::NoError);
        EXPECT_TRUE(defaults->fileName().endsWith("com.norvi.barepanel.defaults.json"))
            << defaults->fileName().toStdString();
    }
    EXPECT_EQ(widget.appDefaults()->value("lastTab").toString(), "analysis");
}
