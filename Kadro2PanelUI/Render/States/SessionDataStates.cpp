// The session-data step: the screen importing an AAF, importing several, organising the open session
// (it holds a template track of a subcategory's colour); the matching column while the template's
// tracks load, with a route the template lacks, after a failed read; the template-track menu while
// searching.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Render/States/StepProject.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/MatchTemplateColumn.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/MatchTemplateRowView.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackMenu.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackPicker.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataColumn.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataView.h"

#include "KadroShared/Core/Async/OneShot.h"

#include <QLineEdit>

#include <stdexcept>

namespace kadro {
namespace session_data_states {

using StepMode = SessionDataViewModel::Mode;

// The options in memory.
class ShownStore final : public SessionDataManaging {
public:
    const SessionData& sessionData() const override { return data; }
    void update(const SessionData& value) override { data = value; }
    // Public, so that ShownStep can set options straight into the store before a model is built
    // over it.
    SessionData data;
};

// Template tracks read from nowhere: listed, failing, or never answering.
class ShownListing final : public TemplateTrackListing {
public:
    enum class Answer { tracks, failure, never };
    explicit ShownListing(Answer answer) : answer_(answer) {}
    // The body is a coroutine, so the failure reaches whoever awaits the result and is not thrown
    // at the call itself. Each listing gives the one answer it was built with, however often it is
    // asked.
    asio::awaitable<std::vector<TemplateTrack>> readTracks() override {
        if (answer_ == Answer::failure) throw std::runtime_error("Pro Tools is not running");
        // Nothing in this class completes `never_`, so the reader stays suspended here and the
        // column keeps its loading look.
        if (answer_ == Answer::never) co_return co_await never_.wait();
        co_return shownTemplate();
    }
    static std::vector<TemplateTrack> shownTemplate() {
        using K = TemplateTrack::Kind;
        // The entries cover the cases a row can show: DX and DX Group share a colour but differ in
        // kind, MX Stems has no colour of its own but names MX Group, and Verb Aux is neither
        // audio nor folder.
        return {{"DX", 0xFF4A90D9u, K::audio, std::nullopt},
                {"DX Group", 0xFF4A90D9u, K::folder, std::nullopt},
                {"PFX", 0xFFE0A030u, K::audio, std::nullopt},
                {"MX", 0xFF5CB85Cu, K::audio, std::nullopt},
                {"MX Stems", std::nullopt, K::audio, "MX Group"},
                {"Verb Aux", std::nullopt, K::other, std::nullopt},
                {"Sync Dialogue", 0xFFBE8911u, K::audio, std::nullopt}};
    }

private:
    Answer answer_;
    OneShot<std::vector<TemplateTrack>> never_;
};

// Everything one drawn step needs, in one object. Two lambdas capture `this`, so a step must stay
// at one address: the states create it with make_shared and hand it to the sheet. Members are
// destroyed in reverse order, so this object's hold on the model goes before the listing, store,
// manager and settings the model was built from.
struct ShownStep {
    ImportSettings settings;
    // The settings are read when the manager asks, not copied here, so the rows the constructor
    // adds afterwards are still seen.
    ProjectManager manager{[this] { return settings.categorySettings; }};
    ShownStore store;
    ShownListing listing;
    std::shared_ptr<SessionDataViewModel> model;

    ShownStep(ShownListing::Answer answer, StepMode mode, bool multi) : listing(answer) {
        // The track names in these rows (DX, MX, PFX and Sync Dialogue below) must match names in
        // shownTemplate(); a route to any other name is one the template lacks, which
        // matchingColumn brings about on purpose with Foley.
        settings.categorySettings.categoryRows[ClipCategory::speech] = {std::nullopt, std::nullopt, std::nullopt, "DX", true};
        settings.categorySettings.categoryRows[ClipCategory::music] = {std::nullopt, std::nullopt, std::nullopt, "MX", false};
        settings.categorySettings.categoryRows[ClipCategory::sfx] = {std::nullopt, std::nullopt, std::nullopt, "PFX", false};
        // A template track of a subcategory's colour: an organise's session holds it, an import routes to it.
        settings.categorySettings.bucketRows["dx-sync-dialogue"] = {
            std::nullopt, 0xFFB97C25u, ProToolsPaletteCell{1, 11}, "Sync Dialogue", false};
        // Set before the model is created, so that it starts out over these options.
        store.data.audioMediaOption = SessionData::AudioMediaOption::consolidateFromSource;
        store.data.timecodeMapping = SessionData::TimecodeMapping::mapStartTimecode;
        model = std::make_shared<SessionDataViewModel>(manager, store, listing, [this] { return settings; }, mode, multi);
        // Only the organise mode gets the extra Sync Dialogue track. The same project is passed
        // for both of the manager's project arguments.
        const auto shown = project(multi, mode == StepMode::zedizove);
        manager.load(shown, shown, std::nullopt);
        // Entered only once the manager holds the project, since the step works on its tracks.
        model->enterFromVisualizer(std::nullopt, std::nullopt);
        // Gives the listing time to answer, because callers use the model's rows as soon as the
        // constructor returns. With Answer::never the read is still pending after this.
        pumpEvents(30);
    }

    // Builds seven tracks, or eight when organised. With `multi`, four come from Reel 1 and three
    // from Reel 2; otherwise their source is the empty string.
    static Project project(bool multi, bool organised) {
        // One AAF's tracks name no source.
        const std::string reel1 = multi ? "Reel 1.aaf" : "", reel2 = multi ? "Reel 2.aaf" : "";
        std::vector<StepTrack> tracks{
            {"Boom_L", ClipCategory::speech, reel1},
            {"Boom_R", ClipCategory::speech, reel1},
            {"Lav 1", ClipCategory::speech, reel1},
            {"Door slam", ClipCategory::sfx, reel1},
            {"Score A", ClipCategory::music, reel2},
            {"Crowd walla", ClipCategory::others, reel2},
            {"Lav 2", ClipCategory::speech, reel2}};
        if (organised) tracks.emplace_back("Sync Dialogue", ClipCategory::speech, reel2);
        auto p = stepProject(tracks);
        p.sampleRate = 48000;
        return p;
    }
};

// The whole step at a given size. A single import also assigns its last row to Sync Dialogue,
// which needs the rows that ShownStep's constructor has already waited for.
std::unique_ptr<QWidget> sessionScreen(StepMode mode, bool multi, QSize size) {
    auto sheet = std::make_unique<QWidget>();
    sheet->resize(size);
    // The sheet keeps the step alive, since the view below is given the model by reference.
    auto& step = keepWith(*sheet, std::make_shared<ShownStep>(ShownListing::Answer::tracks, mode, multi));
    // Its dot turns to the colour the subcategory's track lands in.
    if (mode == StepMode::importAAF && !multi) step.model->assign("Sync Dialogue", step.model->rows().back().id);
    // Parented to the sheet, which deletes it. No layout is set, so the view has to be sized by
    // hand to fill the sheet.
    auto* view = new SessionDataView(*step.model, [] {}, [] {}, mode == StepMode::zedizove ? "Zedizove" : "Import",
                                     true, sheet.get());
    view->resize(size);
    return sheet;
}

// A sheet of the panel grey.
std::unique_ptr<QWidget> panelGreySheet(QSize size) {
    auto sheet = std::make_unique<QWidget>();
    sheet->setPalette(PanelColors::darkPalette());
    sheet->setAutoFillBackground(true);
    // Copied after the dark palette is set, so only the window colour changes and the other roles
    // stay dark. The fill flag above makes the sheet paint that colour.
    QPalette p = sheet->palette();
    p.setColor(QPalette::Window, PanelColors::grey(38.0 / 255.0));
    sheet->setPalette(p);
    sheet->resize(size);
    return sheet;
}

// The options column alone at its width in the screen above, the timecode kept absolute: every menu shows
// its whole title.
std::unique_ptr<QWidget> optionsColumnAbsolute() {
    auto sheet = panelGreySheet({520, 880});
    auto& step = keepWith(
        *sheet, std::make_shared<ShownStep>(ShownListing::Answer::tracks, StepMode::importAAF, false));
    // Replaces both options that ShownStep set, before the column is built, so the column opens on
    // the new values.
    step.model->update([](SessionData d) {
        d.timecodeMapping = SessionData::TimecodeMapping::maintainAbsolute;
        d.audioMediaOption = SessionData::AudioMediaOption::copyFromSource;
        return d;
    });
    auto* column = new SessionDataColumn(*step.model, sheet.get());
    // A margin of 16 on each side: 520 - 32 = 488 wide and 880 - 32 = 848 high. A new sheet size
    // needs new numbers here.
    column->setGeometry(16, 16, 488, 848);
    return sheet;
}

// The matching column alone, over the panel grey.
std::unique_ptr<QWidget> matchingColumn(ShownListing::Answer answer, bool missingRoute) {
    auto sheet = panelGreySheet({520, 460});
    auto& step = keepWith(*sheet, std::make_shared<ShownStep>(answer, StepMode::importAAF, true));
    if (missingRoute) {
        // A copy, so the ids used below come from one list even if assigning changes the model's
        // own rows.
        const auto rows = step.model->rows();
        // No track in shownTemplate() is called Foley, so this row's route has nothing to land on.
        step.model->assign("Foley", rows.at(2).id);
        // The two clicks go to the rows after the routed one: first a plain click, then a toggle
        // on its neighbour. `at` throws if there are fewer than five rows.
        step.model->click(rows.at(3).id, MatchTemplateRows::ClickKind::plain);
        step.model->click(rows.at(4).id, MatchTemplateRows::ClickKind::toggle);
    }
    auto* column = new MatchTemplateColumn(*step.model, sheet.get());
    column->setGeometry(16, 16, 488, 428);
    return sheet;
}

// The first widget of type T under `sheet` (the views here have no meta-object of their own).
template <class T> T* shownChild(QWidget& sheet) {
    // The search goes through all descendants but does not test `sheet` itself. Without a match
    // the result is null.
    for (auto* w : sheet.findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
}

// Each entry has a name and a function that builds the widget. The optional third function gets
// the built widget and drives it further.
const RenderStateGroup states{
    {"session-data-import", [] { return sessionScreen(StepMode::importAAF, false, {1100, 860}); }},
    {"session-data-multi-aaf", [] { return sessionScreen(StepMode::importAAF, true, {1100, 860}); }},
    {"session-data-organise", [] { return sessionScreen(StepMode::zedizove, false, {1100, 760}); }},
    {"session-data-timecode-absolute", optionsColumnAbsolute},
    {"matching-loading", [] { return matchingColumn(ShownListing::Answer::never, false); }},
    {"matching-missing-route", [] { return matchingColumn(ShownListing::Answer::tracks, true); }},
    {"matching-failed", [] { return matchingColumn(ShownListing::Answer::failure, false); }},
    {"matching-picker-searching",
     [] {
         // The column keeps its height of 428, so the taller sheet leaves free room below it for
         // the open menu.
         auto sheet = matchingColumn(ShownListing::Answer::tracks, false);
         sheet->resize(520, 560);
         return sheet;
     },
     [](QWidget& sheet) {
         shownChild<MatchTemplateColumn>(sheet)->rowViews().at(1)->picker()->click();
         // The menu is looked up only after the click has been processed, since it does not exist
         // before the picker opens it.
         pumpEvents(30);
         auto* menu = shownChild<TemplateTrackMenu>(sheet);
         // Of the listed track names only MX and MX Stems contain these letters, there in
         // capitals.
         if (menu) menu->searchField()->setText(QStringLiteral("mx"));
         pumpEvents(300);
     }},
};

} // namespace session_data_states
} // namespace kadro
