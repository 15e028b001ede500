// The start screen: its model's routes, the layout rule, the screen's rows and chooser, the cards and
// the recent list, on the offscreen platform.
#include "Kadro2PanelUI/Components/Cards/ActionCard.h"
#include "Kadro2PanelUI/Components/Cards/IconTile.h"
#include "Kadro2PanelUI/Components/Cards/ImportAAFPanel.h"
#include "Kadro2PanelUI/Components/Cards/StartIsCompact.h"
#include "Kadro2PanelUI/Navigation/AppNavigator.h"
#include "Kadro2PanelUI/Platform/FileDropURLs.h"
#include "Kadro2PanelUI/Platform/ProToolsFileTypes.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Views/Start/RecentAAFsSection.h"
#include "Kadro2PanelUI/Views/Start/StartView.h"
#include "Kadro2PanelUI/Views/Start/ZedizovePanel.h"

#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include "KadroShared/Core/Managers/RecentAAFStore.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using norvi::protools::SessionInfo;

// The open session as a test sets it.
class SetSessions final : public ProToolsSessionObserving {
public:
    const std::optional<SessionInfo>& currentSession() const override { return session_; }
    void startWatching() override {}
    void stopWatching() override {}
    // The announcement goes out before the value changes, so an observer that reads at once still
    // gets the old session.
    void set(std::optional<SessionInfo> session) {
        objectWillChange();
        session_ = std::move(session);
    }

private:
    std::optional<SessionInfo> session_;
};

// The recent list as a test sets it.
class SetRecents final : public RecentAAFsManaging {
public:
    const std::vector<RecentAAF>& recents() const override { return list_; }
    // Does nothing, so the list changes through set() alone.
    void record(const std::filesystem::path&, std::int64_t) override {}
    void set(std::vector<RecentAAF> list) {
        objectWillChange();
        list_ = std::move(list);
    }

private:
    std::vector<RecentAAF> list_;
};

// Switches one setting for the whole process and turns it off at the end of the scope, whatever it
// was before. Two of these must not be nested, as the inner one's end would switch it off for the
// outer.
class ReduceMotionOn {
public:
    ReduceMotionOn() { norvi::editor::ReduceMotion::set(true); }
    ~ReduceMotionOn() { norvi::editor::ReduceMotion::set(false); }
};

// The defaults are the values behind the text "48 kHz · 24-bit" in the card tests.
SessionInfo session(std::string name, std::int64_t rate = 48000, std::int64_t depth = 24) {
    return SessionInfo{std::move(name), std::nullopt, rate, depth};
}

// The parsed date is taken without a check, so the text must be a valid ISO 8601 date.
Date at(const char* iso) { return *Date::fromIso8601(iso); }

// Presses the chooser's Open button: the dialog's accept.
void choose(QFileDialog& picker) { static_cast<QDialog&>(picker).accept(); }

// Gives the tests a model whose routes are collected in a list, a session they can set, and
// screens over a recent store in a scratch folder. A screen watches the store, so a test that
// resets the store must drop its screens first.
class StartScreen : public ::testing::Test {
protected:
    // The recent store over the scratch folder, its check done.
    RecentAAFStore& recentStore() {
        // Made on first use. A test may reset it and get a new one over the same folder, which
        // then reads whatever file is there.
        if (!store) {
            // The clock stands still at noon on 7 March 2025, and the callback accepts any path,
            // so the tests can record files that don't exist.
            store = std::make_unique<RecentAAFStore>(folder.path(), [] { return at("2025-03-07T12:00:00Z"); },
                                                     [](const std::string&) { return true; });
            pumpUntil([&] { return !store->isChecking(); });
        }
        return *store;
    }
    // Gives up after 500 turns of at least 2 ms, about a second, and then asks once more. The
    // ASSERT needs a void function and ends just this one, so the caller goes on after a timeout.
    template <class Done> void pumpUntil(Done done) {
        for (int turn = 0; turn < 500 && !done(); ++turn)
            QTest::qWait(2);
        ASSERT_TRUE(done());
    }
    // The screen's clock shows the same moment as the store's, so a file recorded in a test counts
    // as "Today".
    std::unique_ptr<StartView> screen(int width, int height = 600) {
        auto view = std::make_unique<StartView>(model, sessions, recentStore(), nullptr,
                                                [] { return at("2025-03-07T12:00:00Z"); });
        view->resize(width, height);
        view->show();
        QApplication::processEvents();
        return view;
    }
    fs::path touch(const std::string& name) {
        const fs::path file = folder.path() / name;
        std::ofstream(file) << "x";
        return file;
    }

    // Members are destroyed from the last to the first: the store goes before the folder it writes
    // to, and the model before the list its callback appends to.
    testing::ScratchFolder folder;
    std::vector<AppRoute> routes;
    StartViewModel model{[this](AppRoute route) { routes.push_back(std::move(route)); }};
    SetSessions sessions;
    std::unique_ptr<RecentAAFStore> store;
};

AppRoute analysing(const char* aaf) { return AppRoute::analyzing(AnalysisSource::aaf(aaf)); }

TEST_F(StartScreen, ModelRoutesChosenAndDroppedFiles) {
    struct Case {
        std::vector<fs::path> urls;
        std::optional<AppRoute> route;
    };
    // A file counts by its last extension, in either case of letters: "Reel.aaf.zip" and a file
    // named just "aaf" don't. One AAF left after that is analysed, two or more are arranged in the
    // order given, duplicates kept, and none gives no route.
    for (const Case& c : std::initializer_list<Case>{
             {{}, std::nullopt},
             {{"/s/Reel.ptx", "/a/take.wav", "/a/notes.txt", "/a/Reel.aaf.zip", "/a/aaf"}, std::nullopt},
             {{"/a/notes.txt", "/a/One.aaf"}, analysing("/a/One.aaf")},
             {{"/a/LOUD.AAF"}, analysing("/a/LOUD.AAF")},
             {{"/a/b.aaf", "/a/a.Aaf"}, AppRoute::arrangingMultiAAF({"/a/b.aaf", "/a/a.Aaf"})},
             {{"/a/a.aaf", "/a/a.aaf"}, AppRoute::arrangingMultiAAF({"/a/a.aaf", "/a/a.aaf"})},
         }) {
        routes.clear();
        model.importAAFs(c.urls);
        if (c.route)
            EXPECT_EQ(routes, std::vector<AppRoute>{*c.route});
        else
            EXPECT_TRUE(routes.empty());
    }
    routes.clear();
    // Both session routes are sent on without looking for an open session; none is set here.
    model.useCurrentSession();
    model.openExistingSession("/s/Reel 1.ptx");
    EXPECT_EQ(routes, (std::vector<AppRoute>{
                          AppRoute::analyzing(AnalysisSource::proToolsSession(ZedizoveSource::currentSession())),
                          AppRoute::analyzing(AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/s/Reel 1.ptx")))}));
}

TEST_F(StartScreen, ModelNavigatesThroughTheNavigatorWhileItLives) {
    auto navigator = std::make_shared<AppNavigator>();
    StartViewModel through(StartViewModel::navigating(navigator));
    through.importAAFs({"/a/One.aaf"});
    EXPECT_EQ(navigator->route(), analysing("/a/One.aaf"));
    // Drops the test's own reference. The calls after it have no expectation and pass by not
    // crashing.
    navigator.reset();
    through.importAAFs({"/a/Two.aaf"}); // the panel is closing: nothing happens
    through.useCurrentSession();
}

TEST_F(StartScreen, LayoutRule) {
    using S = StartLayout::Switch;
    struct Step {
        double width;
        bool wide;
        S change;
    };
    struct Case {
        const char* name;
        bool reduceMotion;
        std::vector<Step> steps;
    };
    // Growing from 650 through 710 and 750 stays compact until 760, while a single step from 650
    // to 720 already turns wide, so the size of the step counts and not just the width. Once wide,
    // 701 keeps it and 699 ends it. A width of 0 doesn't count as a first layout: the 800 after it
    // switches at once, without animation.
    for (const Case& c : std::initializer_list<Case>{
             {"first 720", false, {{720, true, S::atOnce}}},
             {"first 650", false, {{650, false, S::none}}},
             {"gradual growth", false, {{650, false, S::none}, {710, false, S::none}, {750, false, S::none}, {760, true, S::animated}}},
             {"jump 650 to 720", false, {{650, false, S::none}, {720, true, S::animated}}},
             {"narrowed", false, {{720, true, S::atOnce}, {701, true, S::none}, {699, false, S::atOnce}}},
             {"reduce motion", true, {{650, false, S::none}, {720, true, S::atOnce}}},
             {"from zero", false, {{0, false, S::none}, {800, true, S::atOnce}}},
         }) {
        // The rule remembers earlier widths, so a row needs a fresh layout and its steps in order.
        StartLayout layout;
        for (const Step& step : c.steps) {
            EXPECT_EQ(layout.classify(step.width, c.reduceMotion), step.change) << c.name << " at " << step.width;
            EXPECT_EQ(layout.isWide(), step.wide) << c.name << " at " << step.width;
        }
    }
}

TEST_F(StartScreen, CompactShowsNoTitleOrListAndWideShowsTheListOnlyWithRecents) {
    // Recorded before the screens are made, so that the compact one hides a list that does have an
    // entry.
    recentStore().record("/a/Reel 1.aaf", 3);
    auto compact = screen(650);
    EXPECT_FALSE(compact->isWide());
    EXPECT_FALSE(compact->showsTitle());
    EXPECT_FALSE(compact->showsRecents());
    // The screen's setting is read from a card deep inside it, which shows that it reaches nested
    // widgets.
    EXPECT_TRUE(StartIsCompact::read(compact->zedizovePanel().useCurrentCard()));

    auto wide = screen(900);
    EXPECT_TRUE(wide->isWide());
    EXPECT_EQ(wide->lastSwitch(), StartLayout::Switch::atOnce) << "the first width switches at once";
    EXPECT_TRUE(wide->showsTitle());
    EXPECT_TRUE(wide->showsRecents());
    EXPECT_FALSE(StartIsCompact::read(wide->importPanel().card()));
    // Leaves room for the first label, a gap of 10 and one row, so a list that grew to a second
    // row would fail.
    EXPECT_LE(wide->recentsSection().sizeHint().height(),
              wide->recentsSection().findChild<QLabel*>()->sizeHint().height() + 10 + RecentAAFsSection::rowHeight);

    compact.reset(); // the screens go before the store they watch
    wide.reset();
    // With the store gone and then its file, the next screen() builds a new store that finds no
    // saved list.
    store.reset();
    fs::remove(folder.path() / RecentAAFStore::fileName);
    auto empty = screen(900);
    EXPECT_TRUE(empty->showsTitle());
    EXPECT_FALSE(empty->showsRecents());
}

TEST_F(StartScreen, AnimatedWideSwitchMovesTheCardsAndReduceMotionPlacesThemAtOnce) {
    for (const bool reduced : {false, true}) {
        // The optional holds the setting for one pass of the loop, so it is off again before
        // anything else runs.
        std::optional<ReduceMotionOn> reduce;
        if (reduced) reduce.emplace();
        auto view = screen(650);
        QWidget& card = view->zedizovePanel();
        // The cards sit in nested containers, so their own pos() would be relative to a parent and
        // not comparable.
        const auto place = [&](const QWidget& widget) { return widget.mapTo(view.get(), QPoint()); };
        const QPoint compact = place(card);
        view->resize(720, 600); // a jump: the switch animates
        ASSERT_TRUE(view->isWide());
        // Taken before the event loop runs again, so an animated card still stands at its starting
        // point.
        const QPoint moving = place(card);
        // Waits a little longer than the animation lasts, so that the place read next is the final
        // one.
        QTest::qWait(AppMotion::structural().milliseconds + 150);
        const QPoint wide = place(card);
        EXPECT_GT(wide.x(), place(view->importPanel()).x() + view->importPanel().width()) << "beside the import card";
        if (reduced)
            EXPECT_GT(moving.x(), compact.x() + view->importPanel().width()) << "placed beside at once";
        else
            EXPECT_EQ(moving, compact) << "starts where it was drawn";
    }
}

TEST_F(StartScreen, SubtitleSpacesItsWrappedLinesBy3) {
    auto view = screen(900);
    const auto* subtitle = view->findChild<QLabel*>("subtitle");
    ASSERT_NE(subtitle, nullptr);
    // The label's text carries markup. A plain copy in the same font tells how many lines the
    // words need at a given width.
    QLabel plain(subtitle->text().remove(QRegularExpression("<[^>]*>")));
    plain.setFont(subtitle->font());
    plain.setWordWrap(true);
    // At 4000 the text fits on one line, which gives the height of a plain line and that of the
    // subtitle with a single line.
    const int line = plain.heightForWidth(4000), oneLine = subtitle->heightForWidth(4000);
    for (const int width : {400, 200}) {
        const int lines = plain.heightForWidth(width) / line;
        // With one line, the check below would compare 0 with 0 and prove nothing.
        ASSERT_GT(lines, 1) << width;
        // For example, three lines of 15 must add 2 * (15 + 3) = 36 to the height of one line.
        EXPECT_EQ(subtitle->heightForWidth(width) - oneLine, (lines - 1) * (line + 3)) << width;
    }
}

TEST_F(StartScreen, RecentListSlidesUpAsItFadesInAndOnlyFadesUnderReduceMotion) {
    for (const bool reduced : {false, true}) {
        std::optional<ReduceMotionOn> reduce;
        if (reduced) reduce.emplace();
        // Set by hand instead of through the store, so that the first entry arrives after the
        // screen is already shown. Declared before the view, which refers to it until it is
        // destroyed.
        SetRecents recents;
        StartView view(model, sessions, recents);
        view.resize(900, 600);
        view.show();
        QApplication::processEvents();
        recents.set({{"/a/Reel 1.aaf", at("2025-03-07T12:00:00Z"), 3}});
        QApplication::processEvents();
        ASSERT_TRUE(view.showsRecents());
        QWidget& list = view.recentsSection();
        const QRect entering = list.geometry();
        // The effect exists just for the fade: it must be there at the start and gone at the end,
        // under reduced motion too.
        EXPECT_NE(list.graphicsEffect(), nullptr) << "fading in";
        QTest::qWait(AppMotion::structural().milliseconds + 150);
        const QRect placed = list.geometry();
        EXPECT_EQ(list.graphicsEffect(), nullptr);
        if (reduced)
            EXPECT_EQ(entering, placed);
        else
            EXPECT_GT(entering.top(), placed.top() + placed.height() / 2) << "comes up from its height below";
    }
}

TEST_F(StartScreen, PickingTwoAAFsArrangesThemAndOneSessionAnalysesIt) {
    const auto a = touch("A.AAF"), b = touch("b.aaf"), ptx = touch("Reel.ptx");
    // A near miss for the session pattern, tested at the end.
    touch("Reel.ptxt");
    auto view = screen(900);
    QTest::mouseClick(&view->importPanel().card(), Qt::LeftButton, {}, view->importPanel().card().rect().center());
    ASSERT_TRUE(view->isPickerPresented());
    EXPECT_EQ(view->pickerPurpose(), StartView::PickerPurpose::aafs);
    QFileDialog& aafs = *view->picker();
    EXPECT_EQ(aafs.fileMode(), QFileDialog::ExistingFiles);
    aafs.setDirectory(QString::fromStdString(folder.path().string()));
    // The dialog's name field takes several files as quoted names with spaces between them.
    aafs.selectFile(QStringLiteral("\"A.AAF\" \"b.aaf\""));
    choose(aafs);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0], AppRoute::arrangingMultiAAF({a, b}));

    QTest::mouseClick(&view->zedizovePanel().openExistingCard(), Qt::LeftButton, {},
                      view->zedizovePanel().openExistingCard().rect().center());
    ASSERT_TRUE(view->isPickerPresented());
    EXPECT_EQ(view->pickerPurpose(), StartView::PickerPurpose::proToolsSession);
    QFileDialog& sessionPicker = *view->picker();
    EXPECT_EQ(sessionPicker.fileMode(), QFileDialog::ExistingFile);
    sessionPicker.setDirectory(QString::fromStdString(folder.path().string()));
    sessionPicker.selectFile(QStringLiteral("Reel.ptx"));
    choose(sessionPicker);
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[1], AppRoute::analyzing(AnalysisSource::proToolsSession(ZedizoveSource::sessionFile(ptx))));

    // What each chooser offers in that folder.
    QDir dir(QString::fromStdString(folder.path().string()));
    EXPECT_EQ(dir.entryList(ProToolsFileTypes::patterns(ProToolsFileTypes::Kind::aaf), QDir::Files, QDir::Name),
              (QStringList{"A.AAF", "b.aaf"}));
    // "Reel.ptxt" begins like a session's name but must not be offered.
    EXPECT_EQ(dir.entryList(ProToolsFileTypes::patterns(ProToolsFileTypes::Kind::proToolsSession), QDir::Files),
              QStringList{"Reel.ptx"});
}

TEST_F(StartScreen, ACorpusAAFPickedGoesToItsAnalysis) {
    const fs::path corpus = testing::corpusDir() / "aaf/libaaf/aaf/LogicPro 10.7.4.5614.AAF";
    // An empty corpus folder would leave a relative path that might exist by chance, so it is
    // tested separately.
    if (testing::corpusDir().empty() || !fs::exists(corpus)) GTEST_SKIP() << "the corpus AAF is not here: " << corpus;
    auto view = screen(650);
    view->present(StartView::PickerPurpose::aafs);
    view->picker()->setDirectory(QString::fromStdString(corpus.parent_path().string()));
    view->picker()->selectFile(QString::fromStdString(corpus.filename().string()));
    choose(*view->picker());
    EXPECT_EQ(routes, std::vector<AppRoute>{AppRoute::analyzing(AnalysisSource::aaf(corpus))});
}

// With no setting on the widget or above it, compact is the default. Setting it on the panel
// afterwards reaches the card inside, whose minimum height then rises from at least 120 to at
// least 170.
TEST_F(StartScreen, CardsOutsideTheScreenAreCompact) {
    ActionCard card("clock", "Title", "Subtitle", true, {});
    EXPECT_TRUE(card.isCompact());
    ImportAAFPanel panel({});
    EXPECT_TRUE(panel.card().isCompact());
    EXPECT_TRUE(panel.isCompact());
    EXPECT_GE(panel.card().minimumSizeHint().height(), 120);
    StartIsCompact::set(panel, false);
    EXPECT_FALSE(panel.card().isCompact());
    EXPECT_GE(panel.card().minimumSizeHint().height(), 170);
}

TEST_F(StartScreen, DisabledCardsNeitherLightUpNorAct) {
    for (bool compact : {false, true}) {
        QWidget host;
        StartIsCompact::set(host, compact);
        int runs = 0;
        auto* card = new ActionCard("play.fill", "Use current session", "No session", std::nullopt, [&] { ++runs; }, &host);
        card->resize(300, 60);
        host.show();
        card->setEnabled(false);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(card, &enter);
        // The pointer is tracked even while the card is disabled; just the highlight is held back.
        // That is why the card lights up below as soon as it is enabled, without a second enter
        // event.
        EXPECT_TRUE(card->isHovered());
        EXPECT_FALSE(card->isHighlighted());
        EXPECT_EQ(card->cardOpacity(), compact ? 0.55 : 0.4);
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        EXPECT_EQ(runs, 0);
        card->setEnabled(true);
        EXPECT_TRUE(card->isHighlighted());
        EXPECT_EQ(card->cardOpacity(), 1);
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        EXPECT_EQ(runs, 1);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(card, &leave);
        EXPECT_FALSE(card->isHighlighted());
    }
}

TEST_F(StartScreen, LiveDotsElisionAndTiles) {
    QWidget host;
    StartIsCompact::set(host, true);
    const QString longTitle = QStringLiteral("Reel_01_Dialogue_Conform_Version_Final_Final_For_Mix.aaf");
    auto* slim = new ActionCard("clock", longTitle, "sub", std::nullopt, {}, &host);
    slim->resize(220, 56);
    EXPECT_FALSE(slim->showsLiveDot());
    const double noDot = slim->shownTitle().size();
    // The dot has three states: no value hides it, while false and true both show it on a slim
    // card.
    slim->setContent(longTitle, "sub", false);
    EXPECT_TRUE(slim->showsLiveDot());
    slim->setContent(longTitle, "sub", true);
    EXPECT_TRUE(slim->showsLiveDot());
    EXPECT_LT(slim->shownTitle().size(), noDot) << "the dot takes room from the title";
    // The slim card cuts the middle and so keeps the ".aaf" ending, while the roomy one cuts the
    // end. U+2026 is the ellipsis.
    const QString middle = slim->shownTitle();
    EXPECT_TRUE(middle.startsWith("Reel_01") && middle.endsWith(".aaf") && middle.contains(QChar(0x2026))) << middle.toStdString();

    StartIsCompact::set(host, false);
    EXPECT_FALSE(slim->showsLiveDot()) << "the roomy card shows no dot";
    const QString end = slim->shownTitle();
    EXPECT_TRUE(end.startsWith("Reel_01") && end.endsWith(QChar(0x2026))) << end.toStdString();

    struct Tile {
        double size, glyph, radius;
    };
    // The sizes don't scale evenly: 36 and 40 share glyph 15 and radius 8, and 44 goes up to 20
    // and 10.
    for (const Tile& t : {Tile{40, 15, 8}, Tile{44, 20, 10}, Tile{36, 15, 8}}) {
        EXPECT_EQ(IconTile::glyphSize(t.size), t.glyph) << t.size;
        EXPECT_EQ(IconTile::cornerRadius(t.size), t.radius) << t.size;
    }
}

TEST_F(StartScreen, PressedCardsShrinkAndDimUnlessReduceMotionOnlyDims) {
    // The first argument is the press, the second reduced motion, which takes away the shrinking
    // but keeps the dimming.
    EXPECT_EQ(PressableCard::pressLook(false, false), (PressableCard::PressLook{1, 1}));
    EXPECT_EQ(PressableCard::pressLook(true, false), (PressableCard::PressLook{0.98, 0.85}));
    EXPECT_EQ(PressableCard::pressLook(true, true), (PressableCard::PressLook{1, 0.85}));

    ActionCard card("folder", "Open", "Browse", std::nullopt, {});
    card.resize(300, 60);
    card.show();
    card.setDown(true);
    card.repaint();
    // The micro feedback runs out (a loaded machine may take longer than its 0.2 s).
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(card.currentPressLook().scale - 0.98) < 1e-9; }, 5000));
    EXPECT_NEAR(card.currentPressLook().scale, 0.98, 1e-9);
    EXPECT_NEAR(card.currentPressLook().opacity, 0.85, 1e-9);
    ReduceMotionOn reduced;
    // The setting is read when the look is asked for: the scale is back at 1 without a wait,
    // though the card is still down.
    EXPECT_EQ(card.currentPressLook().scale, 1);
    EXPECT_NEAR(card.currentPressLook().opacity, 0.85, 1e-9);
}

TEST_F(StartScreen, OrganiseCardTexts) {
    using Session = ZedizoveCards::Session;
    struct Case {
        Session session;
        bool compact;
        const char* title;
        const char* subtitle;
        std::optional<bool> live;
        bool enabled;
    };
    // ".ptx" is added unless the name already ends so in lower case, hence "MIX.PTX.ptx", and an
    // empty name becomes "Untitled". Rates are rounded to one decimal of a kHz and a zero decimal
    // is dropped: 88200 gives 88.2, while 48048 and 47952 both give 48. The live value is set in
    // compact cards alone, false without a session and true with one.
    for (const Case& c : std::initializer_list<Case>{
             {std::nullopt, false, "Use current session", "No Pro Tools session detected.", std::nullopt, false},
             {std::nullopt, true, "No Session Open", "Open a session in Pro Tools", false, false},
             {session("Mix.ptx"), false, "Use current session", "Pro Tools is open · Mix.ptx", std::nullopt, true},
             {session("Mix"), false, "Use current session", "Pro Tools is open · Mix.ptx", std::nullopt, true},
             {session("MIX.PTX"), false, "Use current session", "Pro Tools is open · MIX.PTX.ptx", std::nullopt, true},
             {session(""), false, "Use current session", "Pro Tools is open · Untitled.ptx", std::nullopt, true},
             {session(""), true, "Untitled", "48 kHz · 24-bit", true, true},
             {session("Mix", 44100, 16), true, "Mix", "44.1 kHz · 16-bit", true, true},
             {session("Mix", 88200), true, "Mix", "88.2 kHz · 24-bit", true, true},
             {session("Mix", 96000, 32), true, "Mix", "96 kHz · 32-bit", true, true},
             {session("Mix", 48048), true, "Mix", "48 kHz · 24-bit", true, true},
             {session("Mix", 47952), true, "Mix", "48 kHz · 24-bit", true, true},
         }) {
        const auto cards = ZedizoveCards::cards(c.session, c.compact);
        const std::string name = c.session ? c.session->name : "none";
        EXPECT_EQ(cards[0], (ZedizoveCards::Card{"play.fill", c.title, c.subtitle, c.live, c.enabled}))
            << name << (c.compact ? " compact" : " full");
        // The second card depends on the layout and not on the session, so it stays enabled even
        // when none is open.
        EXPECT_EQ(cards[1], (ZedizoveCards::Card{"folder", c.compact ? "Open a Session…" : "Open existing session…",
                                                 c.compact ? "Browse for a .ptx on disk"
                                                           : "Browse for a .ptx on disk and open it in Pro Tools.",
                                                 std::nullopt, true}));
    }
}

TEST_F(StartScreen, OrganiseCardWidgetFollowsTheSessionAndItsActions) {
    int used = 0, opened = 0;
    ZedizovePanel panel(std::nullopt, [&] { ++used; }, [&] { ++opened; });
    panel.resize(320, 200);
    panel.show();
    EXPECT_FALSE(panel.useCurrentCard().isEnabled());
    EXPECT_EQ(panel.useCurrentCard().title(), "No Session Open");
    panel.setSession(session("Reel 1"));
    EXPECT_TRUE(panel.useCurrentCard().isEnabled());
    EXPECT_EQ(panel.useCurrentCard().isLive(), true);
    QTest::mouseClick(&panel.useCurrentCard(), Qt::LeftButton, {}, panel.useCurrentCard().rect().center());
    QTest::mouseClick(&panel.openExistingCard(), Qt::LeftButton, {}, panel.openExistingCard().rect().center());
    EXPECT_EQ(used, 1);
    EXPECT_EQ(opened, 1);
    // The texts follow the layout of the same cards at once, without the session being set again.
    StartIsCompact::set(panel, false);
    EXPECT_EQ(panel.useCurrentCard().subtitle(), "Pro Tools is open · Reel 1.ptx");
    EXPECT_EQ(panel.useCurrentCard().isLive(), std::nullopt);
}

TEST_F(StartScreen, RecentListTellsAgesAndCountsAndReopensAPath) {
    EXPECT_EQ(RecentAAFsSection::subtitle({"/a/x.aaf", at("2025-03-04T12:00:00Z"), 1},
                                          at("2025-03-07T12:00:00Z"), "UTC"),
              "3 days ago · 1 track");
    // From 28 February to 7 March is seven days, and there the age gives way to the date. The
    // three days above are still counted.
    EXPECT_EQ(RecentAAFsSection::subtitle({"/a/x.aaf", at("2025-02-28T12:00:00Z"), 12}, at("2025-03-07T12:00:00Z"), "UTC"),
              "Feb 28 · 12 tracks");

    recentStore().record("/gone/Reel 2.aaf", 4);
    recentStore().record("/work/Reel 1 with a long name that will not fit the card.aaf", 1);
    auto view = screen(900);
    const auto cards = view->recentsSection().cards();
    ASSERT_EQ(cards.size(), 2u);
    // Recorded last, so it comes first. The title holds the whole name, even where the card has to
    // cut it when drawn.
    EXPECT_EQ(cards[0]->title(), "Reel 1 with a long name that will not fit the card.aaf");
    EXPECT_EQ(cards[0]->toolTip(), "/work/Reel 1 with a long name that will not fit the card.aaf");
    EXPECT_EQ(cards[0]->subtitle(), "Today · 1 track");
    EXPECT_EQ(cards[0]->width(), RecentAAFsSection::cardWidth);
    // The second card is the older file, and its path doesn't have to exist for the click to send
    // a route.
    QTest::mouseClick(cards[1], Qt::LeftButton, {}, cards[1]->rect().center());
    EXPECT_EQ(routes, std::vector<AppRoute>{analysing("/gone/Reel 2.aaf")}) << "a vanished file is handed on all the same";
}

TEST_F(StartScreen, DropsGiveLocalFilesInOrder) {
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile("/a/One.aaf"), QUrl("https://example.com/Two.aaf"), QUrl::fromLocalFile("/a/Three.AAF"),
                  QUrl::fromLocalFile("/a/One.aaf"), QUrl::fromLocalFile("/a/notes.txt")});
    drop.setText("some text");
    // The web address and the text are dropped, but the notes file and the second "One.aaf" stay:
    // picking out the AAFs is left to importAAFs().
    EXPECT_EQ(FileDropURLs::urls(drop),
              (std::vector<fs::path>{"/a/One.aaf", "/a/Three.AAF", "/a/One.aaf", "/a/notes.txt"}));
    QMimeData textOnly;
    // A path given as plain text is not a dropped file.
    textOnly.setText("/a/One.aaf");
    EXPECT_TRUE(FileDropURLs::urls(textOnly).empty());
    model.importAAFs(FileDropURLs::urls(drop));
    // Five addresses became four local files, and the model keeps three of them as AAFs, the
    // repeated one included, so they go to arranging.
    EXPECT_EQ(routes, std::vector<AppRoute>{AppRoute::arrangingMultiAAF({"/a/One.aaf", "/a/Three.AAF", "/a/One.aaf"})});
}

} // namespace
} // namespace kadro
