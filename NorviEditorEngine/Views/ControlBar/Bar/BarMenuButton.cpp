#include "NorviEditorEngine/Views/ControlBar/Bar/BarMenuButton.h"

#include "NorviEditorEngine/Views/Ink/LinkCursor.h"

#include <QMenu>

namespace norvi::editor {

BarMenuButton::BarMenuButton(std::function<void(std::size_t)> onChoose, QWidget* parent)
    : QToolButton(parent), onChoose_(std::move(onChoose)), menu_(new QMenu(this)) {
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMenu(menu_);
    setFixedHeight(24);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet("QToolButton { text-align: left; padding-left: 2px; border: none; }"
                  " QToolButton::menu-indicator { image: none; width: 0; }");
    QFont face = font();
    face.setPointSizeF(11);
    face.setWeight(QFont::DemiBold);
    setFont(face);
    linkCursor(*this);
}

void BarMenuButton::apply(const BarMenu& menu) {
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
        QObject::connect(action, &QAction::triggered, this, [this, i] { onChoose_(i); });
    }
}

} // namespace norvi::editor
