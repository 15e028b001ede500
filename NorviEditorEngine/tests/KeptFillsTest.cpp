// Kept fills leave the pixels of the painter's own fills over a busy target, opaque and translucent, as
// the path moves within and across device pixels; where the painter does not move by whole device
// pixels or draws at partial opacity, the path is filled as it is and nothing is kept.
#include "NorviEditorEngine/Views/Ink/KeptFills.h"

#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <bit>
#include <cstdint>
#include <functional>

namespace norvi::editor {
namespace {

struct KeptFillSetup {
    const char* name;
    double dx, dy, scale, opacity;
    bool kept;
};

const KeptFillSetup keptFillSetups[] = {{"whole pixels", 3, 2, 1, 1, true},
                                        {"partial pixels", 3.25, 0.5, 1, 1, false},
                                        {"scaled", 1, 1, 2, 1, false},
                                        {"half opacity", 3, 2, 1, 0.5, false}};

QImage keptFillTarget(QImage::Format format) {
    QImage image(320, 48, format);
    std::uint32_t seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    return image;
}

QImage keptFillPainted(const QImage& target, const KeptFillSetup& setup,
                       const std::function<void(QPainter&)>& fill) {
    QImage image = target.copy();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRect(8, 4, 290, 40));
    painter.translate(setup.dx, setup.dy);
    painter.scale(setup.scale, setup.scale);
    painter.setOpacity(setup.opacity);
    fill(painter);
    return image;
}

QPainterPath keptFillFlag(double x) {
    QPainterPath flag;
    flag.moveTo(x - 4, 33);
    flag.lineTo(x + 4, 33);
    flag.lineTo(x, 40);
    flag.closeSubpath();
    return flag;
}

QPainterPath keptFillPlate(double x, double width) {
    QPainterPath plate;
    plate.addRoundedRect(QRectF(x + 4, 17, width, 15), 2, 2);
    return plate;
}

TEST(KeptFills, KeptImagesLeaveThePixelsOfTheFills) {
    viewtests::viewApplication();
    const QColor yellow(0xE8, 0xC8, 0x40), plate(0x3A, 0x35, 0x20, 0xDD);
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage target = keptFillTarget(format);
        for (const KeptFillSetup& setup : keptFillSetups) {
            KeptFills fills;
            // Fractional places, then the same ones a few whole points along (a scroll), which reuse them.
            for (const double scroll : {0.0, -7.0, 11.0})
                for (int i = 0; i < 24; ++i) {
                    const double x = 12 + i * 9.375 + scroll, width = 20 + (i % 3) * 13;
                    const auto flag = [x] { return keptFillFlag(x); };
                    const auto label = [x, width] { return keptFillPlate(x, width); };
                    const QImage expected = keptFillPainted(target, setup, [&](QPainter& p) {
                        p.fillPath(flag(), yellow);
                        p.fillPath(label(), plate);
                    });
                    const QImage kept = keptFillPainted(target, setup, [&](QPainter& p) {
                        fills.fill(p, 0, {x, 40}, flag, yellow);
                        fills.fill(p, std::bit_cast<std::uint64_t>(width), {x + 4, 17}, label, plate);
                    });
                    EXPECT_EQ(kept, expected) << setup.name << " format " << format << " x " << x;
                }
            // Steps of 9.375 points come back to a place within a pixel every 8: 8 flags, and 24 plates
            // of 3 widths.
            EXPECT_EQ(fills.size(), setup.kept ? 32u : 0u) << setup.name;
        }
    }
}

TEST(KeptFills, AShapeOrColourKeptApartAndPastCapacityStartedAfresh) {
    viewtests::viewApplication();
    const QImage target = keptFillTarget(QImage::Format_RGB32);
    const KeptFillSetup& setup = keptFillSetups[0];
    KeptFills fills(3);
    const auto paint = [&](std::uint64_t shape, double width, const QColor& colour) {
        const auto plate = [width] { return keptFillPlate(40.5, width); };
        EXPECT_EQ(keptFillPainted(target, setup,
                                  [&](QPainter& p) {
                                      fills.fill(p, shape, {44.5, 17}, plate, colour);
                                  }),
                  keptFillPainted(target, setup, [&](QPainter& p) { p.fillPath(plate(), colour); }))
            << width;
    };
    paint(std::bit_cast<std::uint64_t>(20.0), 20, Qt::red);
    paint(std::bit_cast<std::uint64_t>(60.0), 60, Qt::red); // the same place, a wider plate
    paint(std::bit_cast<std::uint64_t>(20.0), 20, Qt::blue);
    EXPECT_EQ(fills.size(), 3u);
    paint(std::bit_cast<std::uint64_t>(33.0), 33, Qt::red);
    EXPECT_EQ(fills.size(), 1u);
    fills.clear();
    EXPECT_EQ(fills.size(), 0u);
}

} // namespace
} // namespace norvi::editor
