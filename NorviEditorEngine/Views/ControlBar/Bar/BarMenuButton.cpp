/*
 * Shows a bar menu as flat text and rebuilds its popup from a plain description. `apply` compares
 * the description with the last one shown and, when they differ, copies its texts and items into
 * the widgets; choosing an item passes its position to the callback given at construction.
 */
#include "NorviEditorEngine/Views/ControlBar/Bar/BarMenuButton.h"

#include "NorviEditorEngine/Views/Ink/LinkCursor.h"

#include <QMenu>
#include <QPainter>

namespace norvi::editor {

BarMenuButton::BarMenuButton(std::function<void(std::size_t)> onChoose, QWidget* parent)
    : QToolButton(parent), onChoose_(std::move(onChoose)), menu_(new QMenu(this)) {
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMenu(menu_);
    setFixedHeight(24);
    setFocusPolicy(Qt::NoFocus);
    QFont face = font();
    face.setPixelSize(11);
    face.setWeight(QFont::DemiBold);
    setFont(face);
    linkCursor(*this);
}

void BarMenuButton::apply(const BarMenu& menu) {
    // Repeated refreshes with an equal menu stop here, so the actions of a popup that may be open
    // are not cleared and created again.
    if (menu == shown_) return;
    shown_ = menu;
    setText(QString::fromStdString(menu.label));
    setFixedWidth(int(menu.width));
    setToolTip(QString::fromStdString(menu.help));
    setAccessibleName(QString::fromStdString(menu.accessibilityLabel));
    setAccessibleDescription(QString::fromStdString(menu.accessibilityValue));
    menu_->clear();
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        QAction* action = menu_->addAction(QString::fromStdString(menu.items[i].label));
        action->setCheckable(true);
        action->setChecked(menu.items[i].checked);
        // The index is captured by value and follows the order of `menu.items`, so the callback's
        // owner must read it against that same order.
        QObject::connect(action, &QAction::triggered, this, [this, i] { onChoose_(i); });
    }
}

} // namespace norvi::editor

namespace norvi::editor {

// Drawn by hand: the label at the leading edge in the foreground, no bezel and no menu arrow.
void BarMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(rect()).adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace norvi::editor
