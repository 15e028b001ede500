// The start screen compact and wide, with and without a session and recents; its cards hovered,
// pressed and disabled.
#include "Kadro2PanelUI/Components/Cards/ActionCard.h"
#include "Kadro2PanelUI/Components/Cards/ImportAAFPanel.h"
#include "Kadro2PanelUI/Components/Cards/StartIsCompact.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Views/Start/StartView.h"
#include "Kadro2PanelUI/Views/Start/ZedizovePanel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>

namespace kadro {
namespace start_states {

// A fixed open session, or none.
class ShownSession final : public ProToolsSessionObserving {
public:
    explicit ShownSession(std::optional<norvi::protools::SessionInfo> session) : session_(std::move(session)) {}
    // Returns a reference to the member, so this object must outlive its readers; startScreen ties
    // it to the sheet.
    const std::optional<norvi::protools::SessionInfo>& currentSession() const override { return session_; }
    void startWatching() override {}
    void stopWatching() override {}

private:
    std::optional<norvi::protools::SessionInfo> session_;
};

// A fixed recent list.
class ShownRecents final : public RecentAAFsManaging {
public:
    explicit ShownRecents(std::vector<RecentAAF> list) : list_(std::move(list)) {}
    const std::vector<RecentAAF>& recents() const override { return list_; }
    void record(const std::filesystem::path&, std::int64_t) override {}

private:
    std::vector<RecentAAF> list_;
};

// A fixed moment used both to date the recents and as the view's clock, so their ages come out the
// same on every run.
const Date renderNow = *Date::fromIso8601("2025-03-07T12:00:00Z");

std::vector<RecentAAF> recentList(int count) {
    std::vector<RecentAAF> list;
    const char* names[] = {"Reel 1 Dialogue Conform.aaf", "Reel 2.aaf", "Trailer_v12_FINAL_picture_lock.aaf", "Promo 30s.aaf"};
    // Entry i takes name i % 4 and is i days older than renderNow; 86,400,000,000 microseconds
    // make one day. Entry 5 is thus Reel 2.aaf, five days old, with 4 + 3 * 5 = 19 as its last
    // value. Names repeat from the fifth entry on.
    for (int i = 0; i < count; ++i)
        list.push_back({"/Volumes/Projects/AAF/" + std::string(names[i % 4]), Date{renderNow.microsSinceReference - i * 86'400'000'000LL},
                        4 + 3 * i});
    return list;
}

std::unique_ptr<QWidget> startScreen(QSize size, bool withSession, int recents) {
    auto sheet = std::make_unique<QWidget>();
    sheet->resize(size);
    std::optional<norvi::protools::SessionInfo> session;
    if (withSession) session = norvi::protools::SessionInfo{"Reel 1 Mix", "/Sessions/Reel 1 Mix.ptx", 48000, 24};
    // The session, the recents and the model are all kept with the sheet, because StartView is
    // handed references to them.
    auto& sessions = keepWith(*sheet, std::make_shared<ShownSession>(session));
    auto& list = keepWith(*sheet, std::make_shared<ShownRecents>(recentList(recents)));
    auto& model = keepWith(*sheet, std::make_shared<StartViewModel>([](AppRoute) {}));
    auto* layout = new QHBoxLayout(sheet.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new StartView(model, sessions, list, nullptr, [] { return renderNow; }));
    return sheet;
}

// Sends the enter event directly, so no real pointer is needed. sendEvent delivers it before
// returning, which is why the event can live on the stack.
void hover(QWidget& card) {
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&card, &enter);
}

// Cards on their own, in both forms.
std::unique_ptr<QWidget> cards(bool compact) {
    // Each card gets its form before it joins the canvas. Those captioned as hovered are not
    // hovered yet: hoverCards does that once the sheet is built.
    RenderCanvas canvas(460);
    auto* zone = new ImportAAFPanel({});
    StartIsCompact::set(*zone, compact);
    canvas.add(compact ? "Import well, hovered" : "Drop zone, hovered", zone);
    auto* plain = new ZedizovePanel(std::nullopt, {}, {});
    StartIsCompact::set(*plain, compact);
    canvas.add("Organise card without a session: \"Use current session\" disabled", plain);
    auto* pressed = new ActionCard("folder", "Open existing session…", "Browse for a .ptx on disk and open it in Pro Tools.",
                                   std::nullopt, {});
    StartIsCompact::set(*pressed, compact);
    // Holds the card down without a mouse press or release.
    pressed->setDown(true);
    canvas.add("Pressed card", pressed);
    auto* live = new ActionCard("play.fill", "Reel 1 Mix", "48 kHz · 24-bit", true, {});
    StartIsCompact::set(*live, compact);
    canvas.add("Live card, hovered", live);
    return canvas.take();
}

void hoverCards(QWidget& sheet) {
    for (auto* widget : sheet.findChildren<QWidget*>()) {
        if (auto* panel = dynamic_cast<ImportAAFPanel*>(widget)) hover(panel->card());
        // Finds the live card by its title, which must stay the same as the one given in cards().
        // The pressed card is an ActionCard too, but its title differs, so it is not hovered.
        if (auto* card = dynamic_cast<ActionCard*>(widget); card && card->title() == "Reel 1 Mix") hover(*card);
    }
    pumpEvents(200); // the micro feedback and the press run out
}

// Only the two card sheets need a step after building. The state with 12 recents goes through the
// four file names three times.
const RenderStateGroup states{
    {"start-compact", [] { return startScreen({560, 560}, false, 0); }},
    {"start-compact-session", [] { return startScreen({560, 560}, true, 3); }},
    {"start-wide", [] { return startScreen({980, 620}, false, 0); }},
    {"start-wide-session", [] { return startScreen({980, 620}, true, 0); }},
    {"start-wide-3-recents", [] { return startScreen({980, 640}, true, 3); }},
    {"start-wide-12-recents", [] { return startScreen({980, 640}, true, 12); }},
    {"start-cards-wide", [] { return cards(false); }, hoverCards},
    {"start-cards-compact", [] { return cards(true); }, hoverCards},
};

} // namespace start_states
} // namespace kadro
