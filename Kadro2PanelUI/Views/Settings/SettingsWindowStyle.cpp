/*
 * Darkens the settings window and dresses its controls. Applying the style puts the dark palette
 * on the window and leaves a styler object behind as its child, which follows the widget tree
 * through event filters and dresses widgets once they are polished. Combo boxes and menus take the
 * shared style sheet, while item views get a palette with two changed roles. As a child of the
 * window, the styler ends with it.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsWindowStyle.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QComboBox>
#include <QMenu>
#include <QWidget>

namespace kadro {
namespace {

// Dresses the window's combo boxes and menus with the style sheet one by one, and its lists and tables
// through their palettes. A style sheet on the window itself would give everything inside it the host
// application's palette (Qt's style sheets draw with that one), light where the window is dark.
class ControlStyler final : public QObject {
public:
    explicit ControlStyler(QWidget& window) : QObject(&window) { adopt(window); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends child events to the direct parent, so the filter has to sit on each widget of
        // the tree, not just on the window.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            auto* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(child);
                // A child that has just been added may not be made yet: it is dressed once polished.
                if (event->type() == QEvent::ChildAdded)
                    adopt(*widget);
                else
                    dress(*widget);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void adopt(QWidget& widget) {
        // Installing the same filter twice on a widget does not make it run twice, so a subtree
        // that is moved to another parent may be adopted again.
        widget.installEventFilter(this);
        for (auto* inside : widget.findChildren<QWidget*>()) {
            inside->installEventFilter(this);
            // Widgets polished before they were adopted send no further ChildPolished for it, so
            // they are dressed here; the others wait for that event.
            if (inside->testAttribute(Qt::WA_WState_Polished)) dress(*inside);
        }
    }

    static void dress(QWidget& widget) {
        // A widget with a style sheet of its own keeps it. The same test stops a second dressing
        // of a combo box or menu, which carries the shared sheet after the first.
        if (!widget.styleSheet().isEmpty()) return;
        if (qobject_cast<QComboBox*>(&widget) || qobject_cast<QMenu*>(&widget)) {
            widget.setStyleSheet(SettingsWindowStyle::styleSheet());
        } else if (qobject_cast<QAbstractItemView*>(&widget)) {
            QPalette palette = widget.palette();
            palette.setColor(QPalette::Highlight, SettingsWindowStyle::accent());
            palette.setColor(QPalette::HighlightedText, Qt::white);
            widget.setPalette(palette);
        }
    }
};

// Writes a colour in style sheet form. The alpha is printed in fixed notation with three decimals,
// never with an exponent: white at 10 % becomes rgba(255, 255, 255, 0.100).
QString cssColour(const QColor& colour) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'f', 3);
}

} // namespace

QColor SettingsWindowStyle::accent() { return PanelColors::accent(); }

QColor SettingsWindowStyle::windowBackground() { return PanelColors::grey(31.0 / 255.0); }

QColor SettingsWindowStyle::popupFace() { return PanelColors::white(0.1); }

QString SettingsWindowStyle::styleSheet() {
    const QString accentColour = cssColour(accent());
    const QString face = cssColour(popupFace());
    // The arguments below fill the placeholders in rising order, so their order must match the
    // numbers. Sizes in the sheet exclude padding and margins: a menu item is 120 - 52 = 68 wide,
    // and 2 × 22 padding plus 2 × 4 margin bring it back to 120; its height of 24 - 2 = 22 regains
    // 2 from the margins.
    return QStringLiteral(
               "QAbstractItemView { selection-background-color: %1; selection-color: white; }"
               "QComboBox { background: %2; border: none; border-radius: %3px; color: white;"
               "  padding: 3px 24px 3px 9px; min-height: 18px; combobox-popup: 0; }"
               "QComboBox:disabled { color: rgba(255, 255, 255, 0.35); }"
               "QComboBox::drop-down { border: none; width: 20px; }"
               "QComboBox::down-arrow { image: url(:/norvi/icons/chevron.up.chevron.down.svg); width: 11px;"
               "  height: 11px; }"
               "QComboBox QAbstractItemView { background: #2b2b2b; border: 1px solid rgba(255, 255, 255, 0.1);"
               "  padding: 4px 0px; outline: none; color: white; }"
               "QComboBox QAbstractItemView::item { min-width: %4px; height: %5px; margin: 1px 4px;"
               "  padding-left: 22px; border-radius: 5px; }"
               "QComboBox QAbstractItemView::item:selected { background: %1; color: white; }"
               "QMenu { background: #2b2b2b; border: 1px solid rgba(255, 255, 255, 0.1); padding: 4px 0px; }"
               "QMenu::item { min-width: %6px; height: %5px; margin: 1px 4px; padding: 0px 22px 0px 22px;"
               "  border-radius: 5px; color: white; }"
               "QMenu::item:selected { background: %1; color: white; }"
               "QMenu::item:disabled { color: rgba(255, 255, 255, 0.3); background: transparent; }"
               "QMenu::separator { height: 1px; background: rgba(255, 255, 255, 0.12); margin: 4px 10px; }"
               "QMenu::indicator { width: 12px; height: 12px; left: 6px; }")
        .arg(accentColour, face)
        .arg(faceCornerRadius)
        .arg(menuItemMinimumWidth - 26)
        .arg(menuItemHeight - 2)
        .arg(menuItemMinimumWidth - 52);
}

void SettingsWindowStyle::fillWithBackground(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, windowBackground());
    widget.setPalette(palette);
    // Without this a child widget would not paint its Window colour and its parent would show
    // through.
    widget.setAutoFillBackground(true);
}

void SettingsWindowStyle::apply(QWidget& window) {
    // Set before the styler is made, since the styler at once dresses the polished item views,
    // starting from the palette each has at that moment.
    window.setPalette(PanelColors::darkPalette());
    new ControlStyler(window);
}

} // namespace kadro
