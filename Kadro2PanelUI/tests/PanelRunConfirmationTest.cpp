// The run confirmation as the root view shows it over its sheet: the card's height follows its wrapped
// lines with no empty band, the buttons span the card, Return confirms and Escape cancels; a run that
// cannot be confirmed has its button off, and Return does nothing.
#include "Kadro2PanelUI/Views/Root/PanelRunConfirmation.h"
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace kadro {
namespace {

// The card's labels, top to bottom.
std::vector<QLabel*> runCardLabels(const PanelRunConfirmation& card) {
    // The search covers direct children, so a label nested inside a button would not be counted.
    // It returns them in child order, not screen order, hence the sort by y below.
    const auto found = card.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    std::vector<QLabel*> labels(found.begin(), found.end());
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    return labels;
}

// Each case builds a fresh sheet and card, then measures the gaps from top to bottom: 20 above the
// title, 10 to the message, 16 to the confirm button and 16 under the cancel button. An empty band
// anywhere in that column breaks one of these sums.
TEST(PanelRunConfirmation, TheCardIsAsTallAsItsLinesWithoutEmptyBands) {
    const struct {
        const char* what;
        const char* message;
    } cases[] = {
        {"one line", "Into Mix.ptx."},
        {"lines that wrap",
         "Into Mix.ptx.\nTemplate tracks from Dialog Stems.\nThe check found 2 critical issues: "
         "review them before importing."},
    };
    for (const auto& c : cases) {
        QWidget sheet;
        sheet.resize(900, 700);
        sheet.show();
        auto* card = PanelRunConfirmation::presentOver(
            sheet, {"Import into Pro Tools?", "Import 12 Tracks", c.message}, [] {}, [] {});
        // Pending layout and resize events have to run first, or the geometry read below would be
        // from before the lines wrapped.
        QCoreApplication::processEvents();
        const auto labels = runCardLabels(*card);
        ASSERT_EQ(labels.size(), 2u) << c.what;
        const auto* title = labels[0];
        const auto* message = labels[1];
        EXPECT_EQ(title->y(), 20) << c.what;
        // QRect::bottom() is the last row inside the rectangle, so a gap needs one more
        // subtracted. A title at y 20 with height 18 has its bottom at 37, and a message at y 48
        // gives 48 - 37 - 1 = 10.
        EXPECT_EQ(message->y() - title->geometry().bottom() - 1, 10) << c.what;
        // The message's wrapped lines fill its height.
        EXPECT_EQ(message->height(), message->heightForWidth(message->width())) << c.what;
        EXPECT_EQ(card->confirmButton()->y() - message->geometry().bottom() - 1, 16) << c.what;
        EXPECT_EQ(card->height() - card->cancelButton()->geometry().bottom() - 1, 16) << c.what;
        for (const auto* button : {card->confirmButton(), card->cancelButton()})
            EXPECT_EQ(button->geometry(), QRect(16, button->y(), card->width() - 32, button->height()))
                << c.what;
        EXPECT_EQ(card->geometry().center().y(), sheet.rect().center().y()) << c.what;
    }
}

TEST(PanelRunConfirmation, ReturnConfirmsAndEscapeCancels) {
    QWidget sheet;
    sheet.resize(600, 600);
    sheet.show();
    int confirmed = 0, cancelled = 0;
    auto* card = PanelRunConfirmation::presentOver(
        sheet, {"Zedizove the Pro Tools session?", "Zedizove 3 Tracks", "Into Mix.ptx."},
        [&] { ++confirmed; }, [&] { ++cancelled; });
    // The keys go to the card itself, so the result does not depend on which widget has focus. The
    // card is used again after each answer, so answering must not destroy it at once.
    QTest::keyClick(card, Qt::Key_Return);
    QTest::keyClick(card, Qt::Key_Escape);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 1);
    // The button reaches the same callback as Escape, which brings the count to 2.
    QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancelled, 2);
}

TEST(PanelRunConfirmation, ARunThatCannotBeConfirmedIsNotConfirmedByReturnOrClick) {
    QWidget sheet;
    sheet.resize(600, 600);
    sheet.show();
    int confirmed = 0, cancelled = 0;
    RunConfirmation refused{"Import into Pro Tools?", "Import 5 Tracks", "Into Mix.ptx."};
    refused.canConfirm = false;
    auto* card = PanelRunConfirmation::presentOver(sheet, refused, [&] { ++confirmed; }, [&] { ++cancelled; });
    EXPECT_FALSE(card->confirmButton()->isEnabled());
    QTest::keyClick(card, Qt::Key_Return);
    QTest::mouseClick(card->confirmButton(), Qt::LeftButton);
    // Escape still cancels when confirming is off, so the user can leave a refused run.
    QTest::keyClick(card, Qt::Key_Escape);
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(cancelled, 1);
}

} // namespace
} // namespace kadro
