// Kept lines leave the pixels of the painter's own text, left or centred, for plain, overflowing, broken
// and decorated texts, under translations and scales, and follow a change of font.
#include "NorviEditorEngine/Views/Ink/ShapedTextCache.h"

#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <optional>

namespace norvi::editor {
namespace {

// One way to set up the painter. The rectangle is in the painter's coordinates, so the shift and
// scale apply to it too.
struct ShapedTextSetup {
    const char* name;
    double dx, dy, scale;
    QRectF rect;
    std::optional<Qt::LayoutDirection> direction; // the painter's own when none
};

// The partial points test positions between pixels, and the 40 by 8 rectangle is too small for the
// longer texts, so they run over its edges. The last two force a layout direction; the others
// leave the painter's own.
const ShapedTextSetup shapedTextSetups[] = {
    {"plain", 0, 0, 1, QRectF(10, 10, 200, 20), {}},
    {"partial points", 3.3, 0.7, 1, QRectF(10.4, 12.25, 200, 20), {}},
    {"scaled", 1, 2, 2, QRectF(5, 5, 150, 18), {}},
    {"overflowing", 0, 0, 1, QRectF(10, 10, 40, 8), {}},
    {"left to right", 0, 0, 1, QRectF(10, 10, 200, 20), Qt::LeftToRight},
    {"right to left", 0, 0, 1, QRectF(10, 10, 200, 20), Qt::RightToLeft}};

// Includes letters that a font may join or kern (ffi, AV, Wa), spaces at both ends, an ampersand
// and letters given as UTF-8 bytes. Just one text holds line breaks; the expected cache size in
// the first test relies on that.
const char* const shapedTexts[] = {"Marker 12",
                                   "Dialogue: \"pick-up\" ffi AV Wa",
                                   "two\nlines\tand\rtabs",
                                   "\xd7\xa2\xd7\x91\xd7\xa8\xd7\x99\xd7\xaa mixed",
                                   "  spaced  ",
                                   "A&B"};

// The letter spacing of 0.2 gives glyphs partial advances, so rounding them would shift the later
// letters. An underlined font is drawn correctly but not kept.
QFont shapedTextFont(bool underlined = false) {
    QFont font = QApplication::font();
    font.setPointSizeF(9);
    font.setWeight(QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    font.setUnderline(underlined);
    return font;
}

// Paints on a fresh image of fixed size, so two results can be compared with ==. The font and pen
// are set before `draw` runs, which may still change them, as the test without a pen does.
QImage paintedText(const ShapedTextSetup& setup, const QFont& font,
                   const std::function<void(QPainter&)>& draw) {
    QImage image(420, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(58, 53, 32));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(setup.dx, setup.dy);
    painter.scale(setup.scale, setup.scale);
    if (setup.direction) painter.setLayoutDirection(*setup.direction);
    painter.setFont(font);
    painter.setPen(QColor(232, 200, 64));
    draw(painter);
    return image;
}

// Left and centred lines are kept; right-aligned and wrapped ones are the painter's own.
const int shapedTextFlags[] = {Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Qt::AlignCenter,
                               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, Qt::AlignRight,
                               Qt::AlignLeft | Qt::TextWordWrap};

TEST(ShapedTextCache, KeptLinesLeaveThePixelsOfThePaintersText) {
    // The default font is read from the application, so the application must exist before
    // shapedTextFont is called.
    viewtests::viewApplication();
    for (const bool underlined : {false, true}) {
        const QFont font = shapedTextFont(underlined);
        for (const ShapedTextSetup& setup : shapedTextSetups) {
            for (const int flags : shapedTextFlags) {
                // A new cache for each pair of setup and flags, so that its size at the end counts
                // the texts of that pair alone.
                ShapedTextCache cache;
                for (const char* text : shapedTexts) {
                    const QString s = QString::fromUtf8(text);
                    const QImage expected =
                        paintedText(setup, font, [&](QPainter& p) { p.drawText(setup.rect, flags, s); });
                    // Both passes must equal the same expected image: a kept line that was stored
                    // wrongly would show only in the second.
                    for (int pass = 0; pass < 2; ++pass) // shaped, then kept
                        EXPECT_EQ(paintedText(setup, font,
                                              [&](QPainter& p) { cache.draw(p, setup.rect, flags, s); }),
                                  expected)
                            << setup.name << " '" << text << "' flags " << flags << " underlined "
                            << underlined << " pass " << pass;
                }
                // Three things rule out keeping: an underline, a right-to-left painter and a flag
                // outside keptFlags. A setup without a direction compares unequal to RightToLeft,
                // so it counts as kept.
                const bool kept = !underlined && setup.direction != Qt::RightToLeft &&
                                  !(flags & ~ShapedTextCache::keptFlags);
                // With TextSingleLine a line break does not split the text, so all six are kept.
                // Under plain AlignCenter the broken one is left to the painter, which makes five.
                // Where nothing is kept, the size must be 0 even though the texts were drawn.
                const std::size_t broken = flags & Qt::TextSingleLine ? 0 : 1; // the text with a line break
                EXPECT_EQ(cache.size(), kept ? std::size(shapedTexts) - broken : 0u)
                    << setup.name << " flags " << flags << " underlined " << underlined;
            }
        }
    }
}

// A line whose height is not whole points is centred unrounded, as the painter centres it.
TEST(ShapedTextCache, CentresALineOfPartialHeightAsThePainterDoes) {
    viewtests::viewApplication();
    for (const double points : {8.5, 9.5, 11.0})
        for (const double scale : {1.0, 2.0})
            for (int height = 14; height <= 26; height += 3) {
                QFont font = shapedTextFont();
                font.setPointSizeF(points);
                const ShapedTextSetup setup{"centred", 0, 0, scale, QRectF(0, 0.25, 120, height), {}};
                // The casts turn both flag types into int, so that the list has a single element
                // type.
                for (const int flags : {int(Qt::AlignLeft | Qt::AlignVCenter), int(Qt::AlignCenter)}) {
                    ShapedTextCache cache;
                    EXPECT_EQ(paintedText(setup, font,
                                          [&](QPainter& p) { cache.draw(p, setup.rect, flags, "Dx Boom"); }),
                              paintedText(setup, font,
                                          [&](QPainter& p) { p.drawText(setup.rect, flags, "Dx Boom"); }))
                        << points << " points at " << scale << ", " << height << " high, flags " << flags;
                }
            }
}

// Draws the same text in two sizes through one cache. A cache that looked at the text alone would
// return the 9-point line for the 14-point font.
TEST(ShapedTextCache, AChangedFontShapesTheTextAnew) {
    viewtests::viewApplication();
    const ShapedTextSetup& setup = shapedTextSetups[0];
    QFont larger = shapedTextFont();
    larger.setPointSizeF(14);
    ShapedTextCache cache;
    const QString text = "Marker 7";
    // The image is dropped; this call is here to fill the cache with the smaller line.
    paintedText(setup, shapedTextFont(), [&](QPainter& p) {
        cache.draw(p, setup.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    });
    const QImage expected = paintedText(setup, larger, [&](QPainter& p) {
        p.drawText(setup.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    });
    EXPECT_EQ(paintedText(setup, larger,
                          [&](QPainter& p) {
                              cache.draw(p, setup.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                                         text);
                          }),
              expected);
    // Still one entry: the line in the old font was given up, not kept beside the new one.
    EXPECT_EQ(cache.size(), 1u);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

// With room for two, the third distinct text empties the cache before it is stored. The size so
// falls from 2 to 1; dropping a single old entry would have left 2.
TEST(ShapedTextCache, PastItsCapacityANewTextStartsItAfresh) {
    viewtests::viewApplication();
    const ShapedTextSetup& setup = shapedTextSetups[0];
    ShapedTextCache cache(2);
    const auto draw = [&](const QString& text) {
        paintedText(setup, shapedTextFont(),
                    [&](QPainter& p) { cache.draw(p, setup.rect, Qt::AlignLeft, text); });
    };
    draw("0:01");
    draw("0:02");
    // Drawing a kept text again must neither add an entry nor empty the full cache.
    draw("0:01"); // kept: no new text
    EXPECT_EQ(cache.size(), 2u);
    draw("0:03");
    EXPECT_EQ(cache.size(), 1u);
}

// Compares with an image on which nothing was drawn. An empty text and a missing pen must also
// leave no entry, or invisible texts would use up the capacity.
TEST(ShapedTextCache, AnEmptyTextOrNoPenDrawsNothing) {
    viewtests::viewApplication();
    const ShapedTextSetup& setup = shapedTextSetups[0];
    ShapedTextCache cache;
    const QImage blank = paintedText(setup, shapedTextFont(), [](QPainter&) {});
    EXPECT_EQ(paintedText(setup, shapedTextFont(),
                          [&](QPainter& p) { cache.draw(p, setup.rect, Qt::AlignLeft, ""); }),
              blank);
    EXPECT_EQ(paintedText(setup, shapedTextFont(),
                          [&](QPainter& p) {
                              // Set inside the callback, because paintedText sets a visible pen
                              // just before calling it.
                              p.setPen(Qt::NoPen);
                              cache.draw(p, setup.rect, Qt::AlignLeft, "hidden");
                          }),
              blank);
    EXPECT_EQ(cache.size(), 0u);
}

} // namespace
} // namespace norvi::editor
