// The categories page of the settings window and its pieces: the page with the supplied template, a
// user template, none and a session being read; an open category with an empty subcategory and its
// recognition chips; the swatch's palette; the template-track button's four looks and its menu failing;
// the tag picker full and empty; both rename sheets and the table's menus.
#include "Kadro2PanelUI/Components/Popover/PanelPopover.h"
#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputDeviceList.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoriesPage.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTable.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTemplateTrackButton.h"
#include "Kadro2PanelUI/Views/Settings/Categories/ColorSwatchPicker.h"
#include "Kadro2PanelUI/Views/Settings/Categories/RenameSubcategorySheet.h"
#include "Kadro2PanelUI/Views/Settings/Categories/SubcategoryTagPickerSheet.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowStyle.h"

#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"


#include <QMenu>
#include <QVBoxLayout>

namespace kadro {
namespace category_editor_states {

// makeModel turns the value into two facts: `supplied` makes isDefaultTemplate answer true, `user`
// sets a template path, and `none` does neither.
enum class Template { supplied, user, none };

// Serves as both the cached and the freshly read track list. Routings elsewhere are chosen against
// these names: "Dialogue" is found here, "Music stems bus 2" is not.
std::vector<TemplateTrack> tracks() {
    return {{"Dialogue", 0xFF3D7BD9, TemplateTrack::Kind::audio, std::nullopt},
            {"Music", 0xFF2FA84F, TemplateTrack::Kind::audio, std::nullopt},
            {"FX Stems", std::nullopt, TemplateTrack::Kind::folder, std::nullopt},
            {"Print", 0xFFB0B0B0, TemplateTrack::Kind::other, std::nullopt}};
}

// The gate is taken by value, so the coroutine frame holds its own OneShot and never refers into
// the caller's vector, whose elements move when it grows.
template <class T> asio::awaitable<T> waitOn(OneShot<T> gate) { co_return co_await gate.wait(); }

// Reads that never end: each waits on a continuation of its own, kept with `owner`.
template <class T> std::function<asio::awaitable<T>()> waitingForever(QObject& owner) {
    // The list is shared between `owner` and the returned function, so it lives as long as either.
    // A second call appends a second gate instead of waiting on the first, and nothing here
    // completes one.
    auto gates = std::make_shared<std::vector<OneShot<T>>>();
    keepWith(owner, gates);
    return [gates] {
        gates->emplace_back();
        return waitOn(gates->back());
    };
}

// Governs readTracks alone. Whatever the value, cachedTracks answers at once and loadTemplate
// waits.
enum class Reads { answer, fail, wait };

std::shared_ptr<SettingsPanelModel> makeModel(QObject& owner, Template shown, ImportSettings settings = {},
                                              Reads reads = Reads::answer) {
    SettingsPanelModel::Configuration c;
    c.settings = std::move(settings);
    // An empty device list keeps the picture independent of the audio hardware of the machine that
    // draws it.
    c.deviceList = makeMainBound<AudioOutputDeviceList>([] { return std::vector<AudioOutputDevice>{}; }, false);
    c.presetStore = SettingsPresetActions::inert();
    if (shown == Template::user) c.templatePath = "/Users/mix/Sessions/Feature Mix Stage.ptx";
    auto& a = c.templateActions;
    a.factoryTemplateName = "Kadro_template";
    a.isDefaultTemplate = [shown] { return shown == Template::supplied; };
    a.cachedTracks = [] { return std::optional(tracks()); };
    if (reads == Reads::fail)
        a.readTracks = []() -> asio::awaitable<std::vector<TemplateTrack>> {
            // The co_return after the throw is never reached, but it makes the lambda a coroutine.
            // The exception is therefore raised when the read is awaited, as a real failed read
            // would be, and not at the call that creates it.
            throw std::runtime_error("Pro Tools is not running");
            co_return std::vector<TemplateTrack>{};
        };
    else if (reads == Reads::wait)
        a.readTracks = waitingForever<std::vector<TemplateTrack>>(owner);
    else
        a.readTracks = []() -> asio::awaitable<std::vector<TemplateTrack>> { co_return tracks(); };
    // Ignores the path it is given and never finishes, so a load started by a render stays in
    // progress for as long as the picture is needed.
    a.loadTemplate = [wait = waitingForever<std::string>(owner)](std::string) { return wait(); };
    // The configuration is moved from here, so every setting and action has to be filled in above.
    auto model = makeMainBound<SettingsPanelModel>(std::move(c));
    keepWith(owner, model);
    return model;
}

std::unique_ptr<QWidget> page(Template shown, bool reading) {
    auto holder = std::make_unique<QWidget>();
    holder->resize(664, 720);
    SettingsWindowStyle::apply(*holder);
    SettingsWindowStyle::fillWithBackground(*holder);
    ImportSettings settings;
    settings.categorySettings = settings.categorySettings.routing(ClipCategory::speech, "Dialogue");
    // The holder is the model's owner, so page and model go away together once the caller releases
    // the returned widget.
    auto model = makeModel(*holder, shown, settings);
    auto* layout = new QVBoxLayout(holder.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CategoriesPage(model));
    // Started after the page exists, so the page sees the load begin. The spawned coroutine needs
    // the event loop to run, which the pumpEvents below provides; since the load never ends, the
    // page is still reading when drawn.
    if (reading) spawn(MainExecutor::get(), model->loadTemplate(""), "render: template read");
    pumpEvents(60);
    return holder;
}

// DX open, with a subcategory of the user's where nothing lands yet and one holding several tags.
std::unique_ptr<QWidget> openCategory() {
    auto holder = std::make_unique<QWidget>();
    holder->resize(664, 760);
    SettingsWindowStyle::apply(*holder);
    SettingsWindowStyle::fillWithBackground(*holder);
    ImportSettings settings;
    auto& s = settings.categorySettings;
    // The editing calls return new settings, hence the assignment back to `s`. The bucket is
    // created before it is renamed, and no tag is sent to "custom-1", which leaves it empty.
    s = s.creatingBucket("custom-1", ClipCategory::speech).renamingBucket("custom-1", "Phone calls");
    // In tagHome the key is a tag and the value the bucket it lands in. These two lines send two
    // more tags to "dx-crowd-walla", and must precede the next assignment or be made on its
    // result.
    s.tagHome["dx-non-verbal"] = "dx-crowd-walla";
    s.tagHome["dx-singing"] = "dx-crowd-walla";
    s = s.routing(ClipCategory::speech, "Dialogue").settingBucketMonoToStereo("dx-crowd-walla", true);
    auto model = makeModel(*holder, Template::supplied, settings);
    // Expanded before the page is constructed, so the page is built with the category already
    // open.
    model->toggleExpanded(ClipCategory::speech);
    auto* layout = new QVBoxLayout(holder.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CategoriesPage(model));
    pumpEvents(60);
    return holder;
}

// The pop-up's content, moved under a caption of the canvas.
QWidget* popoverContent(PanelPopover* popover) {
    // Adding the content to this layout reparents it from the pop-up to the frame, so it is drawn
    // in the canvas and the emptied pop-up can be hidden. The palette is set on the frame for the
    // content to inherit in its new place. A null pop-up, or one without content, gives an empty
    // frame.
    auto* frame = new QWidget;
    frame->setPalette(PanelColors::darkPalette());
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    if (popover && popover->content()) {
        QWidget* content = popover->content();
        layout->addWidget(content);
        popover->hide();
    }
    return frame;
}

std::unique_ptr<QWidget> swatch() {
    RenderCanvas canvas(420);
    auto* picker = new ColorSwatchPicker(0xFF13355F, true, [](auto) {});
    canvas.add("A subcategory's swatch", picker);
    // The picker is placed in the canvas first and presented second; its pop-up is asked for only
    // after that, since popoverContent would draw an empty frame if there were none yet.
    picker->present();
    canvas.add("Its palette: Default selected, with Inherit", popoverContent(picker->popover()));
    return canvas.take();
}

// Starts the template track read a picker's button waits on; the render shows the button meanwhile.
asio::awaitable<void> openTrackPicker(std::shared_ptr<SettingsPanelModel> model, SettingsPanelModel::TrackOwner owner) {
    auto route = model->routeTrackPicker(std::move(owner));
    co_await std::move(route);
}

std::unique_ptr<QWidget> templateButtons() {
    RenderCanvas canvas(380);
    ImportSettings settings;
    // Two routings for two looks: "Dialogue" is among tracks(), so its button can take that
    // track's colour, while "Music stems bus 2" is not. The latter has 17 characters, enough to
    // pass the limit of 14.
    settings.categorySettings =
        CategorySettings{}.routing(ClipCategory::speech, "Dialogue").routing(ClipCategory::music, "Music stems bus 2");
    // Reads::wait keeps the track read pending, which is what holds the last button in its opening
    // look.
    auto model = makeModel(canvas.sheet(), Template::supplied, settings, Reads::wait);
    using Owner = SettingsPanelModel::TrackOwner;
    auto button = [&](Owner owner) {
        auto* b = new CategoryTemplateTrackButton(model, owner, [] {});
        b->setFixedWidth(150);
        return b;
    };
    canvas.add("No track (a category)", button(Owner::ofCategory(ClipCategory::sfx)));
    canvas.add("No track (a subcategory)", button(Owner::ofBucket("fx-foley", ClipCategory::sfx)));
    canvas.add("Routed, in the colour the track lands in", button(Owner::ofCategory(ClipCategory::speech)));
    canvas.add("Routed to a track the template lacks, cut after 14 characters",
               button(Owner::ofCategory(ClipCategory::music)));
    auto* opening = button(Owner::ofBucket("mx-stems", ClipCategory::music));
    canvas.add("Opening (reading the template's tracks)", opening);
    // Uses the same track owner as the `opening` button, so the pending pick belongs to that
    // button and not to the four above it.
    spawn(MainExecutor::get(), openTrackPicker(model, Owner::ofBucket("mx-stems", ClipCategory::music)),
          "render: track picker");
    pumpEvents(30);
    // The button was made before the read began. Events are pumped first so the coroutine reaches
    // its wait, and the refresh then redraws the button from the model's new state.
    opening->refresh();
    return canvas.take();
}

std::unique_ptr<QWidget> templateMenuFailing() {
    RenderCanvas canvas(320);
    auto model = makeModel(canvas.sheet(), Template::supplied, {}, Reads::fail);
    auto* button = new CategoryTemplateTrackButton(model, SettingsPanelModel::TrackOwner::ofCategory(ClipCategory::sfx),
                                                   [] {});
    canvas.add("The button", button);
    button->presentMenu();
    // The failure arrives through the event loop, so it is polled: at most 50 rounds of
    // pumpEvents(10), ending early once the model reports it. Button and menu content are taken
    // only afterwards.
    for (int i = 0; i < 50 && !model->pickerFailed(); ++i)
        pumpEvents(10);
    button->refresh();
    canvas.add("Its menu when the tracks cannot be read", popoverContent(button->popover()));
    return canvas.take();
}

// "dx-crowd-walla" names both a tag and a bucket. The full variant sends another tag to that
// bucket; the empty one moves the tag of that name to "dx-studio-speech", so it no longer lands in
// its own bucket.
std::unique_ptr<QWidget> tagPicker(bool full) {
    CategorySettings s = CategorySettings::initial();
    if (full) {
        s.tagHome["dx-non-verbal"] = "dx-crowd-walla";
        s.tagHome["dx-sync-dialogue"] = "";
    } else {
        s.tagHome["dx-crowd-walla"] = "dx-studio-speech";
    }
    auto sheet = std::make_unique<SubcategoryTagPickerSheet>(s, "dx-crowd-walla", ClipCategory::speech, s.tagHome,
                                                             [](const auto&) {}, [] {});
    sheet->resize(sheet->sizeHint());
    return sheet;
}

// A catalogued subcategory passes its catalogue name, "Crowd / walla", beside a differing current
// name, "Walla"; one of the user's own has no catalogue name and passes nullopt.
std::unique_ptr<QWidget> renameSheet(bool catalogued) {
    auto sheet = std::make_unique<RenameSubcategorySheet>(
        catalogued ? std::optional<std::string>("Crowd / walla") : std::nullopt, [](const std::string&) {}, [] {},
        catalogued ? "Walla" : "");
    sheet->resize(sheet->sizeHint());
    return sheet;
}

// One of the table's menus drawn as a widget of its own, dressed as inside the window.
std::unique_ptr<QWidget> tableMenu(bool ofBucket) {
    // Shared, not unique, because the menu becomes its keeper at the end. The holder owns the
    // table as its child and has the model kept with it.
    auto holder = std::make_shared<QWidget>();
    ImportSettings settings;
    settings.categorySettings = settings.categorySettings.removingBucket("mx-stems", ClipCategory::music);
    auto model = makeModel(*holder, Template::supplied, settings);
    auto* table = new CategoryTable(model, [] {}, holder.get());
    const auto row = ofBucket ? CategoryTableRow::ofBucket("mx-music-vocals", ClipCategory::music)
                              : CategoryTableRow::ofCategory(ClipCategory::music);
    auto menu = table->contextMenu({row});
    SettingsWindowStyle::apply(*menu);
    // popup returns at once, where exec would block until the menu closed, so the steps below can
    // go on while the menu is open.
    menu->popup(QPoint(0, 0));
    pumpEvents(30);
    if (!ofBucket) {
        // Activating an action that has a submenu opens it, so the category's menu is drawn with
        // its submenu. If several have one, the last stays active.
        for (QAction* action : menu->actions())
            if (action->menu()) menu->setActiveAction(action);
        pumpEvents(30);
    }
    // Without this the holder would be destroyed on return, taking with it the table and model the
    // menu was built from.
    keepWith(*menu, holder);
    return menu;
}

const RenderStateGroup states{
    {"categories-page-supplied-template", [] { return page(Template::supplied, false); }},
    {"categories-page-user-template", [] { return page(Template::user, false); }},
    {"categories-page-no-template", [] { return page(Template::none, false); }},
    {"categories-page-reading-session", [] { return page(Template::user, true); }},
    {"categories-open-category", openCategory},
    {"categories-swatch-popover", swatch},
    {"categories-template-buttons", templateButtons},
    {"categories-template-menu-failing", templateMenuFailing},
    {"categories-tag-picker-full", [] { return tagPicker(true); }},
    {"categories-tag-picker-empty", [] { return tagPicker(false); }},
    {"categories-rename-sheet-catalogue", [] { return renameSheet(true); }},
    {"categories-rename-sheet-own", [] { return renameSheet(false); }},
    {"categories-menu-subcategory", [] { return tableMenu(true); }},
    {"categories-menu-category", [] { return tableMenu(false); }},
};

} // namespace category_editor_states
} // namespace kadro
