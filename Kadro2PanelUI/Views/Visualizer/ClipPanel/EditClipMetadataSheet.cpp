#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/EditClipMetadataSheet.h"

#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/LabelInk.h"
#include "Kadro2PanelUI/Views/Visualizer/RoundedPlate.h"
#include "Kadro2PanelUI/Views/Visualizer/SheetFrame.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kadro {
namespace {

QLineEdit* slateField(QVBoxLayout& stack, const QString& label, const std::string& value) {
    auto* caption = new QLabel(label);
    caption->setFont(PanelFont::of(TextStyle::subheadline));
    label_ink::tint(*caption, label_ink::secondary());
    stack.addWidget(caption);
    stack.addSpacing(5);
    auto* plate = new RoundedPlate({PanelColors::kadroARGB(0xFF25282E), PanelColors::white(20.0 / 255), 1, 8});
    auto* inside = new QVBoxLayout(plate);
    inside->setContentsMargins(10, 9, 10, 9);
    auto* edit = new QLineEdit(QString::fromStdString(value));
    edit->setFont(PanelFont::of(TextStyle::body));
    edit->setAccessibleName(label);
    label_ink::plainField(*edit, label_ink::primary());
    inside->addWidget(edit);
    stack.addWidget(plate);
    return edit;
}

} // namespace

EditClipMetadataSheet::EditClipMetadataSheet(OnSave onSave, std::function<void()> onCancel, const std::string& scene,
                                             const std::string& take, QWidget* parent)
    : VisualizerSheet(parent, onCancel), onSave_(std::move(onSave)) {
    auto* frame = new SheetFrame(340, PanelColors::grey(55.0 / 255));
    auto* stack = BoxLayouts::column(frame, {20, 20, 20, 20}, 0);
    stack->addWidget(SheetFrame::title("Edit metadata"));
    stack->addSpacing(16);
    scene_ = slateField(*stack, "Scene", scene);
    stack->addSpacing(12);
    take_ = slateField(*stack, "Take", take);
    stack->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new ChromeButton("Cancel");
    auto cancelled = [onCancel] {
        if (onCancel) onCancel();
    };
    connect(cancel, &QAbstractButton::clicked, this, cancelled);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), cancel), &QShortcut::activated, this, cancelled);
    buttons->addWidget(cancel);
    auto* saveButton = new KadroCTAButton("Save", {true, false});
    connect(saveButton, &QAbstractButton::clicked, this, [this] { save(); });
    buttons->addWidget(saveButton);
    stack->addLayout(buttons);
    for (QLineEdit* edit : {scene_, take_}) connect(edit, &QLineEdit::returnPressed, this, [this] { save(); });
    setBody(frame);
}

void EditClipMetadataSheet::save() const {
    if (onSave_) onSave_(scene_->text().toStdString(), take_->text().toStdString());
}

} // namespace kadro
