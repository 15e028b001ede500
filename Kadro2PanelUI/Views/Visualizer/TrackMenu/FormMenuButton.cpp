/*
 * Draws a flat pop-up button from a fixed `Look` and reports the position picked from its menu. A
 * click builds a new menu, an action in it calls `pick`, and `pick` calls the handler. The look
 * never changes here, so a new title or check mark needs a new button. `sizeHint` and `paintEvent`
 * add up the same widths and must be changed together.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormMenuButton.h"

#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSymbolIcon.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormLook.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

namespace kadro {
namespace {

constexpr int menuChipSide = 14;
constexpr int menuSpacing = 8;
constexpr int menuChevronSide = 10;

} // namespace

FormMenuButton::FormMenuButton(Look look, std::function<void(std::size_t)> onPick, QWidget* parent)
    : QAbstractButton(parent), look_(std::move(look)), onPick_(std::move(onPick)) {
    setFont(PanelFont::of(TextStyle::body));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // `popup` returns at once, unlike `exec`, so the choice arrives later through the action's
    // signal.
    connect(this, &QAbstractButton::clicked, this, [this] { makeMenu()->popup(mapToGlobal(QPoint(0, height()))); });
}

QMenu* FormMenuButton::makeMenu() {
    auto* menu = new QMenu(this);
    // Each click makes another menu, which would otherwise stay as a child of the button until the
    // button goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor ink = menu->palette().color(QPalette::WindowText);
    for (std::size_t i = 0; i < look_.items.size(); ++i) {
        QAction* action = menu->addAction(look_.items[i]);
        // With no checked item the optional is empty and equals no index, so no action gets the
        // mark.
        if (look_.checked == i) action->setIcon(SettingsSymbolIcon::make("checkmark", ink, 12));
        action->setIconVisibleInMenu(true);
        connect(action, &QAction::triggered, this, [this, i] { pick(i); });
    }
    return menu;
}

void FormMenuButton::pick(std::size_t index) const {
    if (onPick_ && index < look_.items.size()) onPick_(index);
}

// A 50-pixel title with a chip gives 50 + 8 + 10, plus 14 + 8, plus 2 for the edges: 92 pixels
// wide. Without the chip it is 70.
QSize FormMenuButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(look_.title) + menuSpacing + menuChevronSide;
    if (look_.chip) width += menuChipSide + menuSpacing;
    return {width + 2, std::max(metrics.height(), menuChipSide) + 4};
}

void FormMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Starts one pixel in, half of the 2 that `sizeHint` adds to the width.
    double x = 1;
    const double mid = height() / 2.0;
    if (look_.chip) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelColors::kadroARGB(*look_.chip));
        painter.drawRoundedRect(QRectF(x, mid - menuChipSide / 2.0, menuChipSide, menuChipSide), 3, 3);
        x += menuChipSide + menuSpacing;
    }
    const QFontMetrics metrics(font());
    const int titleWidth = metrics.horizontalAdvance(look_.title);
    painter.setPen(form_look::secondary());
    painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, look_.title);
    x += titleWidth + menuSpacing;
    norvi::editor::EditorIcons::paint(painter, "chevron.up.chevron.down",
                                      QRectF(x, mid - menuChevronSide / 2.0, menuChevronSide, menuChevronSide),
                                      form_look::secondary());
}

} // namespace kadro
