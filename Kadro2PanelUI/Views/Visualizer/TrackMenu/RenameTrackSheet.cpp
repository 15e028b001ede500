/*
 * Builds the sheet's body, a title, a centred field on a plate and the buttons, and keeps `name_`
 * in step with the field. Return and the primary button share one submit handler, which hands over
 * `name_`. The sheet doesn't close itself on submit; that is left to whoever handles the
 * callbacks.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/RenameTrackSheet.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/RoundedPlate.h"
#include "Kadro2PanelUI/Views/Visualizer/SheetFrame.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/DialogButtons.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kadro {

RenameTrackSheet::RenameTrackSheet(const std::string& name, std::function<void(const std::string&)> onRename,
                                   std::function<void()> onCancel, QWidget* parent)
    : VisualizerSheet(parent, onCancel), name_(name), field_(nullptr), buttons_(nullptr) {
    auto* frame = new SheetFrame(360, PanelColors::grey(38.0 / 255));
    auto* stack = BoxLayouts::column(frame, {24, 20, 24, 16}, 12);
    stack->addWidget(SheetFrame::title("Rename track"));

    auto* plate = new RoundedPlate({PanelColors::white(0.04)}, frame);
    plate->setFixedSize(300, 30);
    auto* plateRow = new QVBoxLayout(plate);
    plateRow->setContentsMargins(20, 0, 20, 0);
    field_ = new QLineEdit(QString::fromStdString(name), plate);
    field_->setPlaceholderText("Track name");
    field_->setAlignment(Qt::AlignCenter);
    field_->setFont(PanelFont::of(TextStyle::body));
    label_ink::plainField(*field_, form_look::secondary());
    plateRow->addWidget(field_);
    stack->addSpacing(8);
    stack->addWidget(plate);

    // Reads `name_` when it runs, not when it is made, so it sends the latest text. An empty
    // handler makes submitting do nothing.
    auto submit = [this, onRename] {
        if (onRename) onRename(name_);
    };
    // Connected after the field got its first text, which is fine because `name_` already starts
    // with the same name; submitting without an edit sends that name.
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { name_ = text.toStdString(); });
    connect(field_, &QLineEdit::returnPressed, this, submit);
    buttons_ = new DialogButtons("Ok", true, submit, onCancel, frame);
    stack->addSpacing(8);
    stack->addWidget(buttons_);
    setBody(frame);
}

// The base class handles the event first, then the field takes the focus, so the user can type at
// once.
void RenameTrackSheet::showEvent(QShowEvent* event) {
    VisualizerSheet::showEvent(event);
    field_->setFocus();
}

} // namespace kadro
