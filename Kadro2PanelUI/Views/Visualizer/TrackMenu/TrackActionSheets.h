#pragma once
// The invisible host of the track dialogs: one modal sheet per pending request of the track
// actions, replaced when the request's id changes and closed when the request goes. Each sheet hands its
// result to the actions' commit and its cancel back as a cleared request.
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/BatchRenameSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/CreateTrackSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/RenameTrackSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActions.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace kadro {

class QueuedRefresh;

class TrackActionSheets final : public QWidget {
public:
    TrackActionSheets(std::shared_ptr<TrackActions> actions, QWidget* parent = nullptr);
    ~TrackActionSheets() override;

    RenameTrackSheet* renameSheet() const { return rename_.sheet; }
    BatchRenameSheet* batchSheet() const { return batch_.sheet; }
    CreateTrackSheet* createSheet() const { return create_.sheet; }
    // Brings the sheets to the requests now rather than on the next turn.
    void refresh();

private:
    template <class Sheet> struct Shown {
        QPointer<Sheet> sheet;
        std::optional<Uuid> id;
    };
    template <class Sheet, class Request, class Make>
    void present(Shown<Sheet>& shown, const std::optional<Request>& request, Make make);

    std::shared_ptr<TrackActions> actions_;
    Shown<RenameTrackSheet> rename_;
    Shown<BatchRenameSheet> batch_;
    Shown<CreateTrackSheet> create_;
    std::unique_ptr<QueuedRefresh> refresh_;
};

} // namespace kadro
