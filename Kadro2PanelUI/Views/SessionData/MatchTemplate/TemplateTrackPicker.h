#pragma once
// The destination button of a track-matching row: where the row's clips land (a template track, one
// the template lacks, or a new track). A click opens the template-track menu in a popover; a pick goes
// to `onPick` and closes it.
#include "Kadro2PanelUI/Components/Cards/AnimatedLevel.h"
#include "Kadro2PanelUI/Components/Popover/OverlayPopover.h"
#include "Kadro2PanelUI/Core/Pipeline/MatchTemplateRows.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackMenuModel.h"
#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include "KadroShared/Models/Template/TemplateTrack.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

namespace kadro {

class TemplateTrackMenu;

class TemplateTrackPicker final : public norvi::editor::HoverTracking<QAbstractButton> {
public:
    using Pick = std::function<void(const std::optional<std::string>&)>;

    // What the picker shows; two pickers are equal when these are.
    struct Inputs {
        MatchTemplateRows::Destination destination;
        std::uint32_t colorARGB = 0;
        std::optional<std::vector<TemplateTrack>> tracks; // none while loading
        bool operator==(const Inputs&) const = default;
    };

    static constexpr int plateHeight = 28;

    TemplateTrackPicker(Inputs inputs, Pick onPick, QWidget* parent = nullptr);
    // An open popover closes with its picker.
    ~TemplateTrackPicker() override;

    static QColor menuBackground();
    static std::vector<TemplateTrack> filtered(const std::vector<TemplateTrack>& tracks, const QString& query) {
        return TemplateTrackMenuModel::filtered(tracks, query);
    }
    // "Template track: " and the track's name or "New Track".
    static QString accessibleLabel(const MatchTemplateRows::Destination& destination);

    const Inputs& inputs() const { return inputs_; }
    // New inputs; an open menu follows them.
    void setInputs(Inputs inputs);
    bool isPresented() const { return popover_ != nullptr; }
    TemplateTrackMenu* menu() const;
    // The label shown on the plate, and whether it is in the secondary style.
    QString label() const;
    bool isLabelSecondary() const { return !inputs_.destination.templateTrack; }
    // Where the indicator (dot, ring or warning) is drawn.
    QRectF indicatorRect() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void hoverChanged() override;

private:
    void present();
    std::optional<std::string> chosenName() const;

    Inputs inputs_;
    Pick onPick_;
    QPointer<OverlayPopover> popover_;
    AnimatedLevel hover_;
};

} // namespace kadro
