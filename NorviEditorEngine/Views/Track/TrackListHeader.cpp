/*
 * Builds the whole header in the constructor from the model it takes over: title and count, a
 * stretch, the optional add button, then the overflow button whose menu comes from the model's
 * menuItems(). No code here reads the model again to refresh those widgets, so a new count or
 * selection needs a new header. Clicks and menu items end in the model's callbacks. Later events
 * only repaint the background and, on a palette change, redraw the icons.
 */
#include "NorviEditorEngine/Views/Track/TrackListHeader.h"

#include "NorviEditorEngine/Views/Components/ShapedLabel.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"
#include "NorviEditorEngine/Views/Ink/DestructiveMenuStyle.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Ink/LinkCursor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace norvi::editor {

namespace {

// The pixmap is twice the 14 by 14 icon size set in iconButton, which leaves detail for a display
// scale of 2. The colour is baked into the pixels, so a new colour needs a new icon.
QIcon symbolIcon(const QString& symbol, const QColor& colour) {
    QPixmap pixmap(QSize(28, 28));
    // A new QPixmap starts with undefined pixels, so it is cleared before the symbol is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    EditorIcons::paint(painter, symbol, QRectF(0, 0, 28, 28), colour);
    return QIcon(pixmap);
}

// Colours come from palette roles, so the labels follow the header's appearance.
QLabel* label(const QString& text, bool semibold, QPalette::ColorRole role, QWidget* parent) {
    auto* out = new ShapedLabel(text, parent);
    QFont font = out->font();
    font.setPointSizeF(11);
    if (semibold) font.setWeight(QFont::DemiBold);
    out->setFont(font);
    out->setForegroundRole(role);
    return out;
}

} // namespace

TrackListHeader::TrackListHeader(TrackListHeaderModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 5, 0);
    row->setSpacing(4);
    auto* title = new QWidget(this);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(5);
    titleRow->addWidget(label("Tracks", true, QPalette::WindowText, title));
    titleRow->addWidget(label(QString::number(model_.trackCount), false, QPalette::PlaceholderText, title));
    // The container carries one name for title and count together, with the singular handled by
    // the model.
    title->setAccessibleName(QString::fromStdString(model_.accessibilityLabel()));
    row->addWidget(title);
    row->addStretch(1);

    // Without an add action addButton_ stays null, and callers of addButton() must expect that.
    if (model_.onAddTrack) {
        addButton_ = iconButton("plus", "Add Audio Files");
        QObject::connect(addButton_, &QToolButton::clicked, this, [this] { model_.onAddTrack(); });
        row->addWidget(addButton_);
    }
    menuButton_ = iconButton("ellipsis", "Track list options");
    menu_ = new QMenu(this);
    QPalette menuPalette = menu_->palette();
    menuPalette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent); // no etched disabled text
    menu_->setPalette(menuPalette);
    DestructiveMenuStyle::install(*menu_);
    for (const auto& item : model_.menuItems()) {
        if (item.title.empty()) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(QString::fromStdString(item.title));
        action->setEnabled(item.isEnabled);
        if (item.isDestructive) DestructiveMenuStyle::markDestructive(*action);
        // The callback is copied into the lambda because menuItems() returns a temporary list that
        // is gone once the loop ends.
        QObject::connect(action, &QAction::triggered, this, [run = item.action] { run(); });
    }
    menuButton_->setMenu(menu_);
    // A press opens the menu directly, so this button needs no clicked handler.
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    menuButton_->setStyleSheet("QToolButton::menu-indicator { image: none; width: 0; }");
    row->addWidget(menuButton_);
}

QToolButton* TrackListHeader::iconButton(const QString& symbol, const QString& help) {
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setFixedSize(int(TrackListHeaderModel::controlSide), int(TrackListHeaderModel::controlSide));
    // Kept on the button so that changeEvent can draw the same symbol again in another colour.
    button->setProperty("symbol", symbol);
    button->setIcon(symbolIcon(symbol, palette().color(QPalette::WindowText)));
    button->setIconSize(QSize(14, 14));
    button->setToolTip(help);
    button->setAccessibleName(help);
    linkCursor(*button);
    return button;
}

// Icons don't follow the palette by themselves as the labels do, so they are rendered anew here.
// The null check covers a missing add button and a palette change that arrives before the buttons
// exist.
void TrackListHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    for (QToolButton* button : {addButton_, menuButton_})
        if (button)
            button->setIcon(
                symbolIcon(button->property("symbol").toString(), palette().color(QPalette::WindowText)));
}

void TrackListHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = EditorInk::isDark(*this);
    painter.fillRect(rect(), EditorInk::surface(dark));
    const QColor line = EditorInk::hairline(dark);
    // The last pixel row and column are filled: at a height of 30 the bottom line covers y 29 to
    // 30.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), line);
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), line);
}

} // namespace norvi::editor
