// The visualiser's track actions over a project of the corpus's WAVs: the header menu for one and for
// three tracks with its category submenu, and the rename, create and batch rename sheets (each method).
// Without the corpus the states that need the project draw a note instead.
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Render/States/VisualizerScene.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/BatchRenameSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/CreateTrackSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormBox.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormField.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/RenameTrackSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackMenuPopup.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <functional>

namespace kadro {
namespace visualizer_track_states {

QLabel* missingCorpus() {
    return new QLabel("The corpus's WAVs are missing: no project to draw.");
}

// A popup drawn in place, as a plain widget.
QWidget* inPlace(QWidget* popup) {
    popup->setParent(nullptr);
    popup->setWindowFlags(Qt::Widget);
    popup->adjustSize();
    return popup;
}

// A menu as it draws itself, as a picture (a menu does not paint as a child widget).
QLabel* drawn(QMenu& menu) {
    menu.adjustSize();
    auto* picture = new QLabel;
    picture->setPixmap(menu.grab());
    return picture;
}

// The tracks whose lanes are selected, and the pressed one.
using Press = std::function<std::pair<std::vector<EntityID<Track>>, EntityID<Track>>(const VisualizerScene&)>;

// The header menu of a pressed lane beside its category submenu.
std::unique_ptr<QWidget> headerMenu(const Press& press, const QString& caption) {
    RenderCanvas canvas(1140);
    const auto scene = loadVisualizerScene();
    if (!scene) {
        canvas.add("", missingCorpus());
        return canvas.take();
    }
    const auto [selected, pressed] = press(*scene);
    auto& engine = *scene->editor->engine;
    engine.selectTrack(std::nullopt);
    for (const auto& t : selected) engine.toggleTrackSelection(scene->lane(t));
    const auto items = scene->actions->headerMenu(scene->lane(pressed));
    canvas.add(caption, visualizerScreen(*scene, {1100, 480}));
    QMenu* menu = TrackMenuPopup::make(*items, canvas.sheet());
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    QMenu* sub = menu->actions().back()->menu();
    canvas.add("Its menu", drawn(*menu));
    if (sub) canvas.add("The category submenu", drawn(*sub));
    keepWith(canvas.sheet(), scene);
    return canvas.take();
}

std::unique_ptr<QWidget> oneTrack() {
    return headerMenu([](const VisualizerScene& s) { return std::pair(std::vector<EntityID<Track>>{}, s.boom); },
                      "A right click on the Boom header");
}

std::unique_ptr<QWidget> threeTracks() {
    return headerMenu(
        [](const VisualizerScene& s) {
            return std::pair(std::vector<EntityID<Track>>{s.dialog, s.boom, s.music}, s.boom);
        },
        "A right click on one of three selected headers (the first a folded pair)");
}

// A sheet drawn in place of its window.
std::unique_ptr<QWidget> sheetState(const QString& caption, QWidget* sheet) {
    RenderCanvas canvas;
    canvas.add(caption, inPlace(sheet));
    return canvas.take();
}

std::unique_ptr<QWidget> renameSheet() {
    return sheetState("Rename one track", new RenameTrackSheet("Dialog", {}, {}));
}

std::unique_ptr<QWidget> createSheet() {
    const auto settings = CategorySettings::factory().renaming(ClipCategory::speech, "Dialogue");
    return sheetState("Create new track: a name typed, the settings naming speech \"Dialogue\"",
                      new CreateTrackSheet(settings, {}, {}));
}

TrackActions::BatchRename batchRequest() {
    TrackActions::BatchRename request;
    request.id = Uuid::random();
    for (const char* name : {"Dlg 1", "Dlg 2", "Amb", "Dlg 3", "Boom", "Dlg 4", "Dlg 5", "Wild"}) {
        request.trackIDs.push_back(EntityID<Track>{Uuid::random()});
        request.names.push_back(name);
    }
    request.others = {"DX 2", "Score"};
    return request;
}

std::unique_ptr<QWidget> batchSheet(BatchRenameSheet::Method method, const QString& caption) {
    auto* sheet = new BatchRenameSheet(batchRequest(), {}, {});
    sheet->setMethod(method);
    const auto fields = sheet->fieldsBox().findChildren<QLineEdit*>(); // the form fields
    if (method == BatchRenameSheet::Method::replace) {
        fields[0]->setText("Dlg");
        fields[1]->setText("DX");
    } else if (method == BatchRenameSheet::Method::add) {
        fields[0]->setText("_PFX");
    } else {
        fields[0]->setText("Reel 1");
        fields[1]->setText("3");
    }
    return sheetState(caption, sheet);
}

const RenderStateGroup states{
    {"visualizer-track-menu-one", oneTrack, [](QWidget&) { pumpEvents(400); }},
    {"visualizer-track-menu-three", threeTracks, [](QWidget&) { pumpEvents(400); }},
    {"visualizer-rename-sheet", renameSheet,
     [](QWidget& sheet) {
         if (auto* s = dynamic_cast<RenameTrackSheet*>(sheet.findChild<QDialog*>())) s->field().selectAll();
     }},
    {"visualizer-create-sheet", createSheet,
     [](QWidget& sheet) {
         if (auto* s = dynamic_cast<CreateTrackSheet*>(sheet.findChild<QDialog*>())) s->nameField().setText("ADR Group");
     }},
    {"visualizer-batch-rename-replace",
     [] { return batchSheet(BatchRenameSheet::Method::replace, "Replace \"Dlg\" with \"DX\" (\"DX 2\" is taken)"); }},
    {"visualizer-batch-rename-add", [] { return batchSheet(BatchRenameSheet::Method::add, "Add \"_PFX\" after each name"); }},
    {"visualizer-batch-rename-format",
     [] { return batchSheet(BatchRenameSheet::Method::format, "Format \"Reel 1\" numbered from 3"); }},
};

} // namespace visualizer_track_states
} // namespace kadro
