// The settings window's look of standard controls, and that controls elsewhere keep theirs.
#include "Kadro2PanelUI/Views/Settings/SettingsWindowStyle.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kadro {
namespace {

// Compares channel by channel, limit included, and ignores alpha: with the default of 6, reds of
// 53 and 59 match while 53 and 60 do not.
bool near(const QColor& a, const QColor& b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor pixel(QWidget& widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }

TEST(SettingsWindowStyle, CombosInsideAreFlatTranslucentFacesAndOutsideKeepTheirLook) {
    QWidget window;
    SettingsWindowStyle::apply(window);
    SettingsWindowStyle::fillWithBackground(window);
    auto* inside = new QComboBox(&window);
    inside->addItems({"Keep original file name", "Rename all"});
    auto* list = new QListWidget(&window);
    list->addItems({"One", "Two", "Three"});
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(inside);
    layout->addWidget(list);
    QWidget elsewhere;
    auto* outside = new QComboBox(&elsewhere);
    outside->addItems({"Keep original file name", "Rename all"});
    // This combo is in no layout, so it is sized by hand to the other's size hint, which keeps the
    // two sample points comparable.
    outside->resize(inside->sizeHint());
    window.show();
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // White at 10 % over the window's grey of 31.
    const QColor face = QColor::fromRgbF(31 / 255.0 * 0.9 + 0.1, 31 / 255.0 * 0.9 + 0.1, 31 / 255.0 * 0.9 + 0.1);
    // Mid-width and two pixels down keeps clear of the rounded corners and the text. The whole
    // window is grabbed because the face is translucent and needs the background beneath it: 31 *
    // 0.9 + 25.5 gives about 53 per channel, too far from the bare 31 to be confused with it.
    const QPoint inFace = inside->mapTo(&window, QPoint(inside->width() / 2, 2));
    EXPECT_TRUE(near(pixel(window, inFace), face)) << pixel(window, inFace).name().toStdString();
    EXPECT_FALSE(near(pixel(elsewhere, outside->mapTo(&elsewhere, QPoint(outside->width() / 2, 2))), face));
    EXPECT_TRUE(outside->styleSheet().isEmpty() && elsewhere.styleSheet().isEmpty());
    // Rounded: the corner shows the window, not the face.
    const QPoint corner = inside->mapTo(&window, QPoint(0, 0));
    EXPECT_TRUE(near(pixel(window, corner), SettingsWindowStyle::windowBackground()))
        << pixel(window, corner).name().toStdString();

    list->setCurrentRow(1);
    // The item's rectangle is in viewport coordinates, hence the grab of the viewport. Four pixels
    // from the right edge lies well past the short text, on the bare selection colour.
    const QRect row = list->visualItemRect(list->item(1));
    EXPECT_TRUE(near(pixel(*list->viewport(), QPoint(row.right() - 4, row.center().y())),
                     SettingsWindowStyle::accent().toRgb(), 10));
}

TEST(SettingsWindowStyle, MenuItemsAreAtLeast120By24WithARoundedAccentHighlight) {
    QWidget window;
    SettingsWindowStyle::apply(window);
    // Declared after its parent, so it is destroyed first and detaches itself; in the other order
    // the window would try to delete an object on the stack.
    QMenu menu(&window);
    QAction* shortItem = menu.addAction("A");
    QAction* longItem = menu.addAction("A much longer entry of the menu than the minimum");
    menu.addSeparator();
    QAction* disabled = menu.addAction("Disabled");
    disabled->setEnabled(false);
    // popup() returns at once, unlike exec(), so the test can go on while the menu is up.
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The short entry shows the minimum width and the fixed height, while the long one below must
    // grow past that minimum.
    const QRect item = menu.actionGeometry(shortItem);
    EXPECT_GE(item.width(), SettingsWindowStyle::menuItemMinimumWidth);
    EXPECT_EQ(item.height(), SettingsWindowStyle::menuItemHeight);
    EXPECT_GT(menu.actionGeometry(longItem).width(), SettingsWindowStyle::menuItemMinimumWidth);

    menu.setActiveAction(shortItem);
    // Lets the event loop handle the change of active item before the single grab that the colour
    // checks below share.
    QTest::qWait(20);
    const QImage image = menu.grab().toImage();
    // The centre of an item at least 120 wide lies well to the right of the lone letter, so the
    // sample hits the highlight and not the text.
    EXPECT_TRUE(near(image.pixelColor(item.center().x(), item.center().y()), SettingsWindowStyle::accent().toRgb(), 10));
    EXPECT_FALSE(near(image.pixelColor(item.left() + 1, item.top() + 1), SettingsWindowStyle::accent().toRgb(), 10))
        << "inset, with rounded corners";
    const QRect off = menu.actionGeometry(disabled);
    EXPECT_FALSE(near(image.pixelColor(off.center()), SettingsWindowStyle::accent().toRgb(), 10));
    menu.close();
}

} // namespace
} // namespace kadro
