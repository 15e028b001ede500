/*
 * Keeps the open sheets in line with the three pending requests of the track actions. A sheet's
 * callback commits or dismisses through the actions, which changes the request; the next `refresh`
 * then closes or replaces the sheet. The request's id alone decides whether a shown sheet still
 * fits.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActionSheets.h"

#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/BatchRenameSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/CreateTrackSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/RenameTrackSheet.h"

namespace kadro {

TrackActionSheets::TrackActionSheets(std::shared_ptr<TrackActions> actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    // The host exists only to own this logic: it takes no space and no mouse events.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    refresh_ = std::make_unique<QueuedRefresh>(*actions_, this, [this] { refresh(); });
    // Shows requests that were already pending before this host was made.
    refresh();
}

// The sheets are children of the window, not of this host, so they must be deleted here. The
// `QPointer` members read null for a sheet that is already gone, and deleting null does nothing.
TrackActionSheets::~TrackActionSheets() {
    for (QWidget* sheet : std::initializer_list<QWidget*>{rename_.sheet, batch_.sheet, create_.sheet})
        delete sheet;
}

// Keeps the sheet when the id is unchanged, otherwise drops it and makes one for the new request,
// if any. When the request is still set but its sheet has been destroyed, a new sheet is made.
template <class Sheet, class Request, class Make>
void TrackActionSheets::present(Shown<Sheet>& shown, const std::optional<Request>& request, Make make) {
    const std::optional<Uuid> id = request ? std::optional<Uuid>(request->id) : std::nullopt;
    if (shown.sheet && shown.id == id) return;
    // Deferred, because a refresh may run inside a handler of this very sheet.
    if (shown.sheet) shown.sheet->deleteLater();
    shown = {};
    if (!request) return;
    Sheet* sheet = make(*request);
    // The flags are passed again because `setParent` with a parent alone clears the window flags
    // and would embed the sheet in the window.
    sheet->setParent(window(), sheet->windowFlags());
    shown = {sheet, id};
    sheet->show();
}

// The callbacks hold the actions weakly and carry a copy of the request, so they neither keep the
// actions alive nor depend on the published value, which a dismissal clears.
void TrackActionSheets::refresh() {
    std::weak_ptr<TrackActions> weak = actions_;
    present(rename_, actions_->singleRename(), [weak](const TrackActions::SingleRename& request) {
        return new RenameTrackSheet(
            request.name,
            [weak, request](const std::string& name) {
                if (auto actions = weak.lock()) actions->commitRename(request, name);
            },
            [weak] {
                if (auto actions = weak.lock()) actions->dismissSingleRename();
            });
    });
    present(batch_, actions_->batchRename(), [weak](const TrackActions::BatchRename& request) {
        return new BatchRenameSheet(
            request,
            [weak, request](const std::vector<std::string>& names) {
                if (auto actions = weak.lock()) actions->commitBatchRename(request, names);
            },
            [weak] {
                if (auto actions = weak.lock()) actions->dismissBatchRename();
            });
    });
    present(create_, actions_->newTrack(), [this, weak](const TrackActions::NewTrack& request) {
        return new CreateTrackSheet(
            actions_->categories(),
            [weak, request](const std::string& name, ClipCategory category) {
                if (auto actions = weak.lock()) actions->commitNewTrack(request, name, category);
            },
            [weak] {
                if (auto actions = weak.lock()) actions->dismissNewTrack();
            });
    });
}

} // namespace kadro
