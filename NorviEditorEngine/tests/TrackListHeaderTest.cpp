/*
 * Builds a track list header from a model and checks that its menu titles, enabled items, buttons
 * and painted colours follow the model's counts, flags and callbacks. Each test fills in the model
 * before it constructs the header, then reads the menu as a list of strings, triggers its items or
 * inspects the pixels it draws.
 */
#include "NorviEditorEngine/Views/Track/TrackListHeader.h"
#include "NorviEditorEngine/Views/Track/TrackMenuAction.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <QImage>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace norvi::editor {
namespace {

// Turns the menu into strings, "-" for a separator and " (off)" after a disabled title, so that
// one comparison covers order, wording and enabling.
std::vector<std::string> titlesOf(const QMenu& menu) {
    std::vector<std::string> out;
    for (const QAction* action : menu.actions())
        out.push_back(action->isSeparator()
                          ? "-"
                          : action->text().toStdString() + (action->isEnabled() ? "" : " (off)"));
    return out;
}

// Whether the drawn row of `action` holds the destructive red (its title's pixels).
bool drawnInRed(QMenu& menu, const QAction& action) {
    const QImage image = menu.grab().toImage();
    // Clipping the row to the image keeps pixelColor() within its bounds. The const_cast is there
    // only because actionGeometry() takes a non-const pointer.
    const QRect row = menu.actionGeometry(const_cast<QAction*>(&action)).intersected(image.rect());
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Black, grey and white have equal channels and cannot pass all three limits. One
            // strong pixel is enough, so blended glyph edges do not matter.
            if (c.red() > 180 && c.green() < 120 && c.blue() < 120) return true;
        }
    return false;
}

TEST(TrackListHeaderMenu, TitlesAndEnablingFollowTheFourValues) {
    viewtests::viewApplication();
    struct Case {
        std::int64_t tracks, selected;
        bool mute, solo;
        std::string label;
        std::vector<std::string> menu;
    };
    // The label's plural follows the track count, the remove title's plural the selection. The
    // last two cases swap mute and solo, so mixed-up flags would show.
    const Case cases[] = {
        {0,
         0,
         false,
         false,
         "Track list, 0 tracks",
         {"Remove Selected Track (off)", "-", "Clear All Mutes (off)", "Clear All Solos (off)"}},
        {1,
         1,
         true,
         false,
         "Track list, 1 track",
         {"Remove Selected Track", "-", "Clear All Mutes", "Clear All Solos (off)"}},
        {5,
         2,
         false,
         true,
         "Track list, 5 tracks",
         {"Remove Selected Tracks", "-", "Clear All Mutes (off)", "Clear All Solos"}},
    };
    for (const Case& c : cases) {
        TrackListHeaderModel model;
        model.trackCount = c.tracks;
        model.selectedTrackCount = c.selected;
        model.hasAnyMute = c.mute;
        model.hasAnySolo = c.solo;
        TrackListHeader header(model);
        EXPECT_EQ(model.accessibilityLabel(), c.label);
        EXPECT_EQ(titlesOf(*header.menu()), c.menu) << c.label;
        EXPECT_EQ(header.addButton(), nullptr) << "no add action, no add button";
        EXPECT_EQ(header.menuButton()->toolTip(), "Track list options");
        for (QAction* action : header.menu()->actions())
            if (action->isEnabled()) action->trigger(); // the default actions do nothing
    }
}

TEST(TrackListHeaderMenu, AddActionLeadsTheMenuAndActionsRun) {
    viewtests::viewApplication();
    std::vector<std::string> calls;
    TrackListHeaderModel model;
    model.selectedTrackCount = 1;
    model.onAddTrack = [&] { calls.push_back("add"); };
    model.onRemoveSelectedTracks = [&] { calls.push_back("remove"); };
    TrackListHeader header(model);
    ASSERT_NE(header.addButton(), nullptr);
    EXPECT_EQ(header.addButton()->toolTip(), "Add Audio Files");
    EXPECT_EQ(titlesOf(*header.menu()).front(), "Add Audio Files\u2026");
    EXPECT_EQ(titlesOf(*header.menu())[1], "-");
    header.addButton()->click();
    // Item 0 adds, 1 is the separator and 2 removes. The button and item 0 share one callback,
    // hence "add" twice.
    header.menu()->actions()[0]->trigger();
    header.menu()->actions()[2]->trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"add", "add", "remove"}));

    // Without an id of its own, an action takes its title as the id.
    const TrackMenuAction rename("Rename", [](const kadro::Uuid&) {});
    EXPECT_EQ(rename.id, "Rename");
    EXPECT_EQ(rename.title, "Rename");
}

TEST(TrackListHeaderMenu, OnlyTheEnabledRemoveItemIsDrawnInTheDestructiveRed) {
    viewtests::viewApplication();
    for (const int selected : {0, 1, 2}) {
        TrackListHeaderModel model;
        model.trackCount = 3;
        model.selectedTrackCount = selected;
        // Both clear items are enabled too, so painting every enabled row red would fail here.
        model.hasAnyMute = model.hasAnySolo = true;
        TrackListHeader header(model);
        QMenu& menu = *header.menu();
        // The menu is never shown, so it gets its size here, before its rows are measured and
        // grabbed.
        menu.adjustSize();
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) continue;
            const bool remove = action->text().startsWith("Remove Selected");
            EXPECT_EQ(drawnInRed(menu, *action), remove && selected > 0)
                << action->text().toStdString() << " with " << selected << " selected";
        }
    }
}

} // namespace
} // namespace norvi::editor
