// The node model, the lookups and the language gate on small trees of the stand-in's model.
#include "AutomationFixture.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/ProToolsLanguageGate.h"
#include "KadroShared/Core/Async/CancelSource.h"

#include <gmock/gmock.h>

#include <unordered_set>

using namespace kadro;
using namespace kadro::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Builds small element trees under one application and reads them back through AXNode. Each test
// has its own root, because GoogleTest constructs the fixture anew for every test.
class AutomationTree : public AutomationFixture {
protected:
    // Initialised in the constructor, before SetUp() runs, so the base class must have its model
    // ready when its own constructor ends.
    Id root = otherApplication("com.example.Tree").id();
    Id add(Id parent, Element element) { return model->addChild(parent, std::move(element)); }
    static Element titled(std::string role, std::optional<std::string> title) {
        return Element{std::move(role), std::nullopt, std::move(title)};
    }
    static asio::awaitable<bool> isButton(const AXNode& n) { return n.hasRole("AXButton"); }
    // Takes the node by value: a coroutine keeps its parameters in its frame, while a reference
    // would need the caller's node to outlive the wait.
    static asio::awaitable<bool> hasId(AXNode n, Id id) { co_return n.id() == id; }
};

std::vector<standin::UIModel::Id> ids(const std::vector<AXNode>& nodes) {
    std::vector<standin::UIModel::Id> out;
    for (const auto& n : nodes)
        out.push_back(n.id());
    return out;
}

} // namespace

TEST_F(AutomationTree, ChildSearchesMatchRolesExactlyAndMenuTitlesNormalised) {
    const Id untitled = add(root, Element{""});
    const Id deleteItem = add(root, titled("AXMenuItem", "Delete\u2026"));
    const Id menu = add(root, titled("AXMenu", "Edit"));
    const Id track = add(root, titled("AXMenuBarItem", "  Track"));
    (void)untitled;
    const AXNode r = node(root);
    EXPECT_EQ(run(r.firstChildWithMenuTitle(std::nullopt, "Delete..."))->id(), deleteItem);
    EXPECT_EQ(run(r.firstChildWithMenuTitle(std::nullopt, "Track"))->id(), track);
    // Roles match whole. The item titled "Track" is an AXMenuBarItem, so "AXMenu" finds nothing
    // here, and in the next check "AXMenu" passes over the AXMenuItem that stands earlier.
    EXPECT_FALSE(run(r.firstChildWithMenuTitle(std::string("AXMenu"), "Track")));
    EXPECT_EQ(run(r.firstChild(std::string("AXMenu"), std::nullopt))->id(), menu);
    EXPECT_EQ(run(r.firstChild(std::string("AXMenuItem"), std::string("Delete\u2026")))->id(), deleteItem);
    EXPECT_EQ(run(r.firstChild(std::nullopt, std::nullopt))->id(), untitled);
}

TEST_F(AutomationTree, DepthLimitsNestingAndCancellation) {
    const Id outer = add(root, titled("AXButton", "Outer"));
    const Id inner = add(outer, titled("AXButton", "Inner"));
    const Id group = add(root, titled("AXGroup", "G"));
    // Two groups inside G put this button at level 4: the root is 0, G is 1 and the two groups are
    // 2 and 3.
    const Id deep =
        add(add(add(group, titled("AXGroup", "")), titled("AXGroup", "")), titled("AXButton", "Deep"));
    const AXNode r = node(root);
    const AXNode::Predicate button = isButton;

    // The second argument says whether the search goes on inside a match. With false, Inner stays
    // hidden below Outer; with true it comes between Outer and Deep, in tree order. A limit of 3
    // ends one level above Deep.
    EXPECT_THAT(ids(run(r.descendants(4, false, button))), ElementsAre(outer, deep));
    EXPECT_THAT(ids(run(r.descendants(4, true, button))), ElementsAre(outer, inner, deep));
    EXPECT_THAT(ids(run(r.descendants(3, false, button))), ElementsAre(outer));
    // A depth of 0 looks at the starting node alone, and the root is not Outer. The lambda hands
    // its capture on as an argument, so the coroutine does not depend on the lambda's lifetime.
    EXPECT_EQ(run(r.firstDescendant(0, [outer](const AXNode& n) { return hasId(n, outer); })), std::nullopt);
    EXPECT_EQ(
        run(r.firstDescendant(
                4, [](const AXNode& n) -> asio::awaitable<bool> { co_return co_await n.title() == "Deep"; }))
            ->id(),
        deep);

    CancelSource cancel;
    cancel.cancel();
    // A token cancelled beforehand gives an empty result, not an exception: the root is no button,
    // and nothing below it is searched.
    EXPECT_EQ(run(r.firstDescendant(4, button, cancel.token())), std::nullopt);
    EXPECT_EQ(run(node(outer).firstDescendant(4, button, cancel.token()))->id(),
              outer); // the node itself still counts
    EXPECT_THAT(ids(run(node(outer).descendants(4, true, button, cancel.token()))), ElementsAre(outer));
}

TEST_F(AutomationTree, AttributesReadAbsentOrDefaultWhenMissing) {
    const Id field = add(root, Element{"AXTextField", std::nullopt, "Name", std::string("Dialog 1")});
    const Id button = add(root, titled("AXButton", "OK"));
    // A position without a size. That is not enough for a frame, which then reads as absent and
    // not as one of size zero.
    const Id half = add(root, Element{"AXGroup", {}, {}, {}, {}, {}, {}, AXPoint{10, 20}});
    const Id framed =
        add(root, Element{"AXGroup", {}, {}, {}, {}, {}, false, AXPoint{10, 20}, AXSize{30, 40}});
    const Id bare = add(root, Element{""});

    // The field has both a title, "Name", and a value, and the value is what is displayed. The
    // button has no value and falls back to its title.
    EXPECT_EQ(run(node(field).displayedText()), "Dialog 1");
    EXPECT_EQ(run(node(button).displayedText()), "OK");
    EXPECT_TRUE(run(node(button).isEnabled()));
    EXPECT_FALSE(run(node(framed).isEnabled()));
    EXPECT_EQ(run(node(half).frame()), std::nullopt);
    EXPECT_EQ(run(node(framed).frame()), (AXRect{{10, 20}, {30, 40}}));
    EXPECT_EQ(run(node(bare).logDescription()), "? ''");
    model->setAttribute(button, "AXSubrole", std::string("AXCloseButton"));
    EXPECT_EQ(run(node(button).logDescription()), "AXButton(AXCloseButton) 'OK'");
    EXPECT_TRUE(run(node(field).setStringValue("Dialog 2")));
    EXPECT_EQ(run(node(field).stringValue()), "Dialog 2");
    EXPECT_FALSE(run(node(button).setStringValue("x")));
}

TEST_F(AutomationTree, SeparateReadsOfOneElementAreEqualAndHashAlike) {
    const Id button = add(root, titled("AXButton", "OK"));
    const auto first = run(node(root).children()).front();
    const auto second = run(node(root).firstChild(std::string("AXButton"), std::nullopt)).value();
    // The two nodes come from separate searches, so equality has to rest on the element and not on
    // the object. The set ends up with one entry only if equality and hash agree.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::hash<AXNode>()(first), std::hash<AXNode>()(second));
    EXPECT_EQ(std::unordered_set<AXNode>({first, second}).size(), 1u);
    // The same id from another backend is another element.
    auto otherBackends = std::make_shared<standin::InProcessUIBackends>(model);
    EXPECT_NE(AXNode(otherBackends, button), first);
}

TEST_F(AutomationTree, ShowMenuShortensTheElementsTimeOut) {
    const Id control = add(root, titled("AXPopUpButton", "Track name"));
    EXPECT_TRUE(run(node(control).showMenu()));
    // The list is compared whole: 50 ms is set once, and no second entry puts a longer time-out
    // back.
    EXPECT_THAT(model->messagingTimeouts(control), ElementsAre(std::chrono::milliseconds(50)));
}

TEST_F(AutomationTree, MenuItemsByPathAndMenuBarTitles) {
    EXPECT_TRUE(run(AXQuery::menuBarTitles(node(root))).empty());
    const Id bar = model->setMenuBar(root, Element{"AXMenuBar"});
    const Id track = add(bar, titled("AXMenuBarItem", "Track"));
    // An item without a title, which menuBarTitles() leaves out of its list.
    add(bar, Element{"AXMenuBarItem"});
    const Id menu = add(track, titled("AXMenu", "Track"));
    const Id remove = add(menu, titled("AXMenuItem", "Delete\u2026"));
    const Id width = add(menu, titled("AXMenuItem", "Duplicate..."));
    const AXNode app = node(root);

    EXPECT_THAT(run(AXQuery::menuBarTitles(app)), ElementsAre("Track"));
    EXPECT_EQ(run(AXQuery::menuItem(MenuPath{{"Track"}}, app))->id(), track);
    // A path names titles only: the AXMenu between the bar item and its entries is stepped through
    // without a component of its own. Three dots and the single ellipsis character match in both
    // directions.
    EXPECT_EQ(run(AXQuery::menuItem(MenuPath{{"Track", "Delete..."}}, app))->id(), remove);
    EXPECT_EQ(run(AXQuery::menuItem(MenuPath{{"Track", "Duplicate\u2026"}}, app))->id(), width);
    EXPECT_FALSE(
        run(AXQuery::menuItem(MenuPath{{"Track", "Delete\u2026", "Mono"}}, app))); // a leaf used as a menu
    EXPECT_FALSE(run(AXQuery::menuItem(MenuPath{}, app)));
}

TEST_F(AutomationTree, WindowsCloseButtonsAndButtonsByLabelPriority) {
    const Id first = model->addWindow(root, titled("AXWindow", "Edit: Reel 1"));
    const Id second = model->addWindow(root, titled("AXWindow", "Save"));
    add(second, titled("AXButton", "Cancel"));
    const Id dontSave = add(second, titled("AXButton", "Don't Save"));
    add(second, titled("AXStaticText", "Save"));
    const Id group =
        add(add(add(second, titled("AXGroup", "")), titled("AXGroup", "")), titled("AXGroup", ""));
    add(group, titled("AXButton", "Save")); // four levels down
    const Id nested = add(first, titled("AXGroup", ""));
    add(nested, Element{"AXButton", "AXCloseButton"});
    const AXNode app = node(root);

    EXPECT_EQ(run(AXQuery::window(app, "Save"))->id(), second);
    EXPECT_FALSE(run(AXQuery::window(app, "Edit")));
    EXPECT_EQ(run(AXQuery::windowTitleContains(app, "Edit: "))->id(), first);
    // The order of the labels beats the order of the tree. "Save" is passed over, because the
    // static text is not a button and the real one lies at level 4, past the limit of 3. "Don't
    // Save" is next in the list and wins over "Cancel", which stands earlier in the window.
    EXPECT_EQ(run(AXQuery::button(node(second), {"Save", "Don't Save", "Cancel"}, 3))->id(), dontSave);
    EXPECT_FALSE(run(AXQuery::button(node(second), {"Save"}, 3)));
    EXPECT_FALSE(run(AXQuery::closeButton(node(first)))); // two levels down is not the window's
    const Id own = add(first, Element{"AXButton", "AXCloseButton"});
    EXPECT_EQ(run(AXQuery::closeButton(node(first)))->id(), own);
    const Id attribute = model->setCloseButton(second, Element{"AXButton", "AXCloseButton"});
    // This window has no close button among its children, so the answer comes from its attribute.
    EXPECT_EQ(run(AXQuery::closeButton(node(second)))->id(), attribute);
}

TEST_F(AutomationTree, WindowSharingControlIsRecognisedAndLoggedOnce) {
    struct Case {
        const char* name;
        std::optional<AXSize> size;
        std::vector<std::string> buttons;
        bool expected;
    };
    // With a readable frame the window must be small, 120 by 40 and not 200 by 40, and its only
    // button must carry the identifier. Without a frame the identifier is enough, even on two
    // buttons.
    const Case cases[] = {
        {"too wide", AXSize{200, 40}, {"WindowSharingSessionButton"}, false},
        {"small with the identifier", AXSize{120, 40}, {"WindowSharingSessionButton"}, true},
        {"a second button", AXSize{120, 40}, {"WindowSharingSessionButton", "Stop"}, false},
        {"no buttons", AXSize{120, 40}, {}, false},
        {"frame unreadable",
         std::nullopt,
         {"WindowSharingSessionButton", "WindowSharingSessionButton"},
         true},
    };
    launchProTools();
    // Once per process: a case that ran earlier in this process may have said it already.
    const bool saidBefore = AXQuery::hasLoggedWindowSharingControl();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Element window{"AXWindow", "AXDialog"};
        if (c.size) window.position = AXPoint{5, 6}, window.size = c.size;
        EXPECT_EQ(run(AXQuery::isWindowSharingControl(node(model->addDialog(window, c.buttons)))),
                  c.expected);
    }
    EXPECT_TRUE(AXQuery::hasLoggedWindowSharingControl());
    if (saidBefore) {
        EXPECT_THAT(lines("Modal check"), IsEmpty());
        return;
    }
    // Two rows are recognised but only one line appears. Its frame is that of the second row, the
    // first to be recognised.
    EXPECT_THAT(
        lines("Modal check"),
        ElementsAre("Modal check: ignoring the macOS window-sharing control (screen sharing or recording is "
                    "on) \u2014 frame=(5, 6, 120, 40), not a Pro Tools dialog"));
}

TEST(AutomationLanguageGate, MenuBarAndLanguageTags) {
    using Gate = ProToolsLanguageGate;
    // Blank titles do not count. The undecided lists here have three titles left after that, the
    // decided ones at least four. The comparison is case-sensitive, so "TRACK" makes the answer
    // false.
    EXPECT_EQ(Gate::menuBarIsEnglish({"File", "Edit", "Track"}), std::nullopt);
    EXPECT_EQ(Gate::menuBarIsEnglish({"Pro Tools", "File", "Edit", " ", "Track"}), true);
    EXPECT_EQ(Gate::menuBarIsEnglish({"Pro Tools", "File", "Edit", "View", "Track", "Clip", "Event"}), true);
    EXPECT_EQ(Gate::menuBarIsEnglish({"Pro Tools", "File", "Edit", "TRACK"}), false);
    EXPECT_EQ(Gate::menuBarIsEnglish({"File", "", "\t", "Edit", "Track"}), std::nullopt);
    // Spaces are trimmed, a language name becomes its code, the text is cut at the first hyphen or
    // underscore, and the result is in lower case. A lone hyphen comes back as it is.
    for (const auto& [tag, primary] : std::vector<std::pair<std::string, std::string>>{
             {" English ", "en"}, {"zh-Hans-CN", "zh"}, {"pt_BR", "pt"}, {"-", "-"}, {"FR", "fr"}})
        EXPECT_EQ(Gate::primaryLanguage(tag), primary) << tag;
}

TEST(AutomationLanguageGate, VerdictsFromMenuBarThenPreferences) {
    using Gate = ProToolsLanguageGate;
    using P = Gate::Preferences;
    const std::vector<std::string> english = {"Pro Tools", "File", "Edit", "Track"};
    const std::vector<std::string> french = {"Pro Tools", "Fichier", "\u00c9dition", "Piste"};
    const std::vector<std::string> blank = {"Pro Tools", "", "Track"};
    struct Case {
        const char* name;
        std::vector<std::string> titles;
        std::optional<P> preferences;
        Gate::Verdict expected;
    };
    const P frenchPreferred{{"fr-FR"}, {"en", "fr", "ja"}, std::nullopt};
    // Preferences hold the preferred languages, the localizations and the development region, in
    // that order. "fr-FR" finds "fr", while "fr-CA" takes its exact match over "fr". With no
    // match, as for "de", the region decides, and a blank one counts as English. When the menu bar
    // has decided against English, the preferences merely supply the language named, even "en", or
    // "unknown" without them.
    const Case cases[] = {
        {"menu bar wins over French preferences", english, frenchPreferred,
         Gate::English{"menu bar [Pro Tools, File, Edit, Track]"}},
        {"menu bar wins over English preferences", french, P{{"en"}, {"en"}, "en"},
         Gate::NotEnglish{"en", "menu bar [Pro Tools, Fichier, \u00c9dition, Piste]"}},
        {"non-English menu bar without preferences", french, std::nullopt,
         Gate::NotEnglish{"unknown", "menu bar [Pro Tools, Fichier, \u00c9dition, Piste]"}},
        {"inconclusive, no preferences", blank, std::nullopt, Gate::Undetermined{}},
        {"inconclusive, French candidate", blank, frenchPreferred,
         Gate::NotEnglish{"fr", "preferred [\"fr-FR\"] against localizations [\"en\", \"fr\", \"ja\"]"}},
        {"no localizations, development region en", blank, P{{"de"}, {}, "en"},
         Gate::English{"preferred [\"de\"] against localizations []"}},
        {"no candidate, development region decides", blank, P{{"de"}, {"en", "fr"}, "en"},
         Gate::English{"preferred [\"de\"] against localizations [\"en\", \"fr\"]"}},
        {"blank effective language", blank, P{{}, {}, " "},
         Gate::English{"preferred [] against localizations []"}},
        {"regional French", blank, P{{"fr-CA", "en"}, {"fr", "fr-CA", "en"}, "en"},
         Gate::NotEnglish{"fr-CA",
                          "preferred [\"fr-CA\", \"en\"] against localizations [\"fr\", \"fr-CA\", \"en\"]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Gate::verdict(c.titles, c.preferences), c.expected);
    }
}

TEST_F(AutomationTree, PreferencesComeFromProToolsDomainThenTheGlobalOne) {
    EXPECT_EQ(run(ProToolsLanguageGate::readPreferences(*backends)), std::nullopt)
        << "neither running nor installed";
    workspace->install("com.avid.ProTools", "/Applications/Pro Tools.app");
    EXPECT_EQ(run(ProToolsLanguageGate::readPreferences(*backends)), std::nullopt)
        << "a bundle that cannot be read";

    // "Base" is listed by the bundle but is no language, and it is missing from the localizations
    // read back.
    model->setBundleInfo("/Applications/Pro Tools.app",
                         BundleInfo{"com.avid.ProTools", {"Base", "en", "fr"}, "en"});
    // The empty domain is the global one. It applies here because no languages are set for Pro
    // Tools' own domain yet; once they are, further down, they replace the global list and are not
    // merged with it.
    model->setPreferredLanguages("", {"de"});
    EXPECT_EQ(run(ProToolsLanguageGate::readPreferences(*backends)),
              (ProToolsLanguageGate::Preferences{{"de"}, {"en", "fr"}, "en"}));
    model->launchProTools(false);
    model->setPreferredLanguages("com.avid.ProTools", {"fr-FR", "en"});
    EXPECT_EQ(run(ProToolsLanguageGate::readPreferences(*backends)),
              (ProToolsLanguageGate::Preferences{{"fr-FR", "en"}, {"en", "fr"}, "en"}));
}
