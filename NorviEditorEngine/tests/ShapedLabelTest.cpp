// A shaped label paints as QLabel does: plain lines in each alignment, overflowing, disabled, with a
// changed text and font, and the texts it leaves to QLabel (rich, tabbed, broken, right to left).
#include "NorviEditorEngine/Views/Components/ShapedLabel.h"

#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

namespace norvi::editor {
namespace {

// Builds either label class by the same steps, so a difference in the pixels can come only from
// the classes themselves. A widget need not be shown to be grabbed.
template <typename Label>
QImage shapedLabelPixels(const QString& text, Qt::Alignment alignment, int width, bool enabled,
                         double points) {
    Label label(text);
    QFont font = label.font();
    font.setPointSizeF(points);
    // Ties the weight to the size, which covers two weights without another loop: 11 points is
    // demi-bold, 9.5 is normal.
    font.setWeight(points > 10 ? QFont::DemiBold : QFont::Normal);
    label.setFont(font);
    label.setAlignment(alignment);
    label.setEnabled(enabled);
    // A fixed size instead of the size hint, so that long texts overflow and the alignment has
    // room to show.
    label.resize(width, 22);
    return label.grab().toImage();
}

TEST(ShapedLabel, PaintsAsQLabelDoes) {
    // Fonts and widgets need the application object, so this comes before any label is made.
    viewtests::viewApplication();
    // Eight texts by three alignments, two states and two sizes make 96 comparisons. The escaped
    // bytes are UTF-8, hence fromUtf8 below.
    const char* const texts[] = {"Dx Boom",
                                 "A very long track name that overflows",
                                 "<b>rich</b> name",
                                 "tab\there",
                                 "two\nlines",
                                 "\xd7\xa2\xd7\x91\xd7\xa8\xd7\x99\xd7\xaa",
                                 "A&B",
                                 ""};
    const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                                        Qt::AlignRight | Qt::AlignBottom};
    for (const char* text : texts)
        for (const Qt::Alignment alignment : alignments)
            for (const bool enabled : {true, false})
                for (const double points : {11.0, 9.5}) {
                    const QString s = QString::fromUtf8(text);
                    EXPECT_EQ(shapedLabelPixels<ShapedLabel>(s, alignment, 120, enabled, points),
                              shapedLabelPixels<QLabel>(s, alignment, 120, enabled, points))
                        << "'" << text << "' alignment " << alignment << " enabled " << enabled << " points "
                        << points;
                }
}

TEST(ShapedLabel, FollowsAChangedTextAndFont) {
    viewtests::viewApplication();
    ShapedLabel shaped("0.0 dB");
    QLabel plain("0.0 dB");
    // Changes go through QLabel pointers. As QLabel::setText is not virtual, the shaped label gets
    // no call of its own and has to notice a new text or font by itself.
    for (QLabel* label : {static_cast<QLabel*>(&shaped), &plain})
        label->resize(80, 20);
    EXPECT_EQ(shaped.grab().toImage(), plain.grab().toImage());
    // One entry after the first grab. The changed text and font add a second below, while the
    // first stays.
    EXPECT_EQ(shaped.keptTexts(), 1u);
    for (QLabel* label : {static_cast<QLabel*>(&shaped), &plain}) {
        label->setText("-12.5 dB");
        QFont font = label->font();
        font.setPointSizeF(8.5);
        label->setFont(font);
    }
    EXPECT_EQ(shaped.grab().toImage(), plain.grab().toImage());
    EXPECT_EQ(shaped.keptTexts(), 2u);
    shaped.setTextFormat(Qt::RichText); // left to QLabel
    plain.setTextFormat(Qt::RichText);
    shaped.setText("<i>-12.5 dB</i>");
    plain.setText("<i>-12.5 dB</i>");
    // Compares the pixels alone; the markup must come out as QLabel renders it.
    EXPECT_EQ(shaped.grab().toImage(), plain.grab().toImage());
}

} // namespace
} // namespace norvi::editor
