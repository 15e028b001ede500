/*
 * Paints each symbol the icon set names into a transparent image and inspects the pixels, so one
 * that draws nothing, or in another colour, fails under its own name.
 */
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace norvi::editor {
namespace {

// Icons are paths only: they draw into an image without an application.
TEST(EditorIcons, EverySymbolDrawsInTheGivenColour) {

    const QStringList names = EditorIcons::names();
    for (const char* symbol : {"house", "arrow.right", "chevron.right"}) EXPECT_TRUE(names.contains(symbol)) << symbol;
    for (const QString& symbol : names) {
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EditorIcons::paint(painter, symbol, QRectF(0, 0, 24, 24), Qt::red);
        // The painter must be finished before the image is read.
        painter.end();
        int inked = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Antialiased edges are partly transparent and can round to a slightly different
                // red, so only opaque pixels are compared.
                if (pixel.alpha() == 255) {
                    ++inked;
                    EXPECT_EQ(pixel.rgb(), QColor(Qt::red).rgb()) << symbol.toStdString();
                }
            }
        EXPECT_GT(inked, 10) << symbol.toStdString();
    }
    EXPECT_FALSE(EditorIcons::contains("no.such.symbol"));
    EXPECT_FALSE(ReduceMotion::isOn()) << "off by default";
}

} // namespace
} // namespace norvi::editor
