// The update button with its card as the popover shows it, and the update-required screen.
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Updates/PanelUpdateCard.h"
#include "Kadro2PanelUI/Updates/PanelUpdateRequiredView.h"
#include "Kadro2PanelUI/Updates/PanelUpdateToolbarItem.h"
#include "Kadro2PanelUI/Updates/PanelUpdates.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <QVBoxLayout>

namespace kadro {
namespace update_states {

// A store with a release, without any network.
class HeldRelease final : public PanelUpdateFetching {
public:
    explicit HeldRelease(PanelUpdate update) : update_(std::move(update)) {}
    // Completes without suspending, so a refresh gets its release as soon as it asks; it hands out
    // a copy, so it can be asked again.
    asio::awaitable<PanelUpdateResult> latest() override { co_return update_; }

private:
    PanelUpdate update_;
};

// An optional release carries three lines of notes; a mandatory one carries none, which shows the
// required screen without them. The explicit std::optional gives both branches of the conditional
// a common type.
PanelUpdate release(bool mandatory) {
    return {"2.5.0",
            mandatory
                ? std::nullopt
                : std::optional<QString>("Template matching while importing.\nStereo pairs stay together.\n"
                                         "Faster analysis of long AAFs."),
            mandatory, QUrl("https://kadro.app/download")};
}

std::unique_ptr<QWidget> popover() {
    RenderCanvas canvas;
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(new PanelUpdateCard(release(false), "2.4.0", PanelUpdates::displayName, [] {}));
    holder->setFixedWidth(360);
    // The store is tied to the sheet because the button below works on a reference to it and has
    // to find it alive after this function returns.
    auto& store = keepWith(canvas.sheet(),
                           std::make_shared<PanelUpdateStore>(std::make_shared<HeldRelease>(release(false)),
                                                              "2.4.0", ContinuousClock::shared()));
    // The check has to run before the button is added: spawn only queues it on the main executor,
    // and the pumping lets it finish so that the store already holds the release.
    spawn(MainExecutor::get(), store.refresh(), "preview check");
    pumpEvents(20);
    return canvas
        .add("The update button, a release available (shown once a check finds it)",
             new PanelUpdateToolbarItem(store, PanelUpdates::displayName, [](const PanelUpdate&) {}))
        .add("The card as the update button's popover shows it", holder)
        .take();
}

std::unique_ptr<QWidget> required() {
    auto view = std::make_unique<QWidget>();
    view->resize(420, 620);
    // No refresh is started here: the screen gets the mandatory release directly, and the store is
    // only kept alive with the view for the reference the screen takes.
    auto& store =
        keepWith(*view, std::make_shared<PanelUpdateStore>(std::make_shared<HeldRelease>(release(true)),
                                                           "2.4.0", ContinuousClock::shared()));
    auto* layout = new QVBoxLayout(view.get());
    layout->addWidget(new PanelUpdateRequiredView(store, release(true), PanelUpdates::displayName,
                                                  [](const PanelUpdate&) {}));
    return view;
}

const RenderStateGroup states{
    {"update-popover", popover},
    {"update-required", required},
};

} // namespace update_states
} // namespace kadro
