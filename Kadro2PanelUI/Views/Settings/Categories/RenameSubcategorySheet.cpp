/*
 * Builds a small form around one text field and reports through two callbacks, without closing
 * itself. Return in the field and the "Save" button share save(), while "Reset" calls the rename
 * callback directly with an empty text. An event filter on the field swaps its style sheet as the
 * focus comes and goes.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/RenameSubcategorySheet.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/Categories/DialogTextButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace kadro {
namespace {

// The border is 1 pixel wide in both states, so a focus change alters its colour without moving
// the text.
QString renameFieldStyle(bool isFocused) {
    return QStringLiteral("QLineEdit { background: #2F2F2F; color: white; border-radius: 8px; padding: 9px 10px;"
                          " border: 1px solid %1; }")
        .arg(isFocused ? PanelColors::accent().name() : QStringLiteral("rgba(255,255,255,0.0784)"));
}

} // namespace

RenameSubcategorySheet::RenameSubcategorySheet(std::optional<std::string> catalogName,
                                               std::function<void(const std::string&)> onRename,
                                               std::function<void()> onCancel, const std::string& name,
                                               QWidget* parent)
    : QWidget(parent), onRename_(std::move(onRename)), onCancel_(std::move(onCancel)),
      name_(new QLineEdit(QString::fromStdString(name))) {
    setPalette(PanelColors::darkPalette());
    setFixedWidth(sheetWidth);
    auto* column = BoxLayouts::column(this, {20, 20, 20, 20}, 0);
    auto* title = new QLabel("Rename subcategory");
    title->setFont(PanelFont::of(TextStyle::title2, QFont::DemiBold));
    column->addWidget(title);
    column->addSpacing(14);
    name_->setFont(PanelFont::of(TextStyle::body));
    name_->setPlaceholderText(catalogName ? QString::fromStdString(*catalogName) : QStringLiteral("Subcategory name"));
    name_->setStyleSheet(renameFieldStyle(false));
    name_->installEventFilter(this);
    connect(name_, &QLineEdit::returnPressed, this, [this] { save(); });
    column->addWidget(name_);
    column->addSpacing(18);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // Without a catalogue name there is nothing to return to, so reset_ stays null and callers of
    // resetButton() must check for that.
    if (catalogName) {
        reset_ = new DialogTextButton("Reset", false, [this] {
            if (onRename_) onRename_("");
        });
        buttons->addWidget(reset_);
    }
    // The stretch keeps "Cancel" and "Save" at the right edge, whether or not "Reset" stands at
    // the left.
    buttons->addStretch(1);
    cancel_ = new DialogTextButton("Cancel", false, [this] { cancel(); });
    save_ = new DialogTextButton("Save", true, [this] { save(); });
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);
}

// Saving an emptied field hands over the same empty text as "Reset", even for a subcategory that
// has no "Reset" button.
void RenameSubcategorySheet::save() {
    if (onRename_) onRename_(name_->text().toStdString());
}

void RenameSubcategorySheet::cancel() {
    if (onCancel_) onCancel_();
}

// Done at each showing, so typing can start without a click in the field.
void RenameSubcategorySheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    name_->setFocus();
}

// The state is taken from the event type, as the filter runs before the field has handled the
// event. Returning false lets the event go on to the field, which still needs it for its cursor.
bool RenameSubcategorySheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == name_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        name_->setStyleSheet(renameFieldStyle(event->type() == QEvent::FocusIn));
    return false;
}

void RenameSubcategorySheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), PanelColors::grey(38.0 / 255));
}

} // namespace kadro
