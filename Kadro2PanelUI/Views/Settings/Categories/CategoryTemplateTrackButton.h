#pragma once
// The "Template track" cell of a row: the routed track with its colour, "Select track" or "Opening…".
// A click asks the settings model to read the template's tracks, then opens the searchable track menu
// in a pop-up under the button, or asks for a template first. The read holds the model, not the
// button: a button rebuilt or gone meanwhile is left alone.
#include "Kadro2PanelUI/Views/Settings/Categories/TemplateTrackButtonState.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <memory>

namespace kadro {

class ActivitySpinner;
class PanelPopover;
class QueuedRefresh;
class TemplateTrackMenu;

class CategoryTemplateTrackButton final : public QAbstractButton {
public:
    CategoryTemplateTrackButton(std::shared_ptr<SettingsPanelModel> model, SettingsPanelModel::TrackOwner owner,
                                std::function<void()> onChooseTemplate, QWidget* parent = nullptr);
    ~CategoryTemplateTrackButton() override;

    const SettingsPanelModel::TrackOwner& owner() const { return owner_; }
    TemplateTrackButtonState state() const { return TemplateTrackButtonState::of(*model_, owner_); }
    // Follows the model (on each of its changes): title, icon, enabled state and an open menu's inputs.
    void refresh();
    bool isPresented() const;
    TemplateTrackMenu* menu() const;
    PanelPopover* popover() const;
    void press();
    // Opens the menu; reads the tracks first when the model has none.
    void presentMenu();

    QSize sizeHint() const override { return {140, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pick(const std::optional<std::string>& name);
    QWidget* makeMenu();

    std::shared_ptr<SettingsPanelModel> model_;
    SettingsPanelModel::TrackOwner owner_;
    std::function<void()> onChooseTemplate_;
    ActivitySpinner* spinner_;
    QPointer<PanelPopover> popover_;
    std::optional<QString> shownFailure_;
    std::unique_ptr<QueuedRefresh> refresh_;
};

} // namespace kadro
