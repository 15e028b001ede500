#pragma once
// The stand-in's Pro Tools window, menus and dialogs, as far as the gestures of the user-interface
// automation reach them: the edit-selection links, the Track menu's delete, width change and
// duplicate, the Color Palette and Video windows, the Tab key, the track name menu's "Move to", and
// the dialogs an import raises. Gestures act on the open session; a refused gesture changes nothing.
// Not thread-safe: it lives in the host's session store and is used under the host's lock.
#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Session/StandInSession.h"

#include "KadroApp/ProTools/MissingFilesChoice.h"
#include "KadroApp/ProTools/ProToolsPaletteClick.h"
#include "KadroApp/ProTools/ProToolsSelectionLink.h"
#include "KadroApp/ProTools/ProToolsVideoWindowClosure.h"

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

class StandInUserInterface {
public:
    // Why a gesture could not be made: StandInRefusal's gesture cases.
    using Refusal = StandInRefusal;

    struct Dialog {
        enum class Kind { frameRateAlert, missingFiles, automationMismatch };
        Kind kind = Kind::frameRateAlert;
        std::string text;
        // Missing Files: the buttons offered.
        std::vector<kadro::MissingFilesChoice> offers;
    };

    // ---- the state tests arrange and read ----
    bool running = true;
    // Whether Pro Tools can come to the front; when it cannot, `frontmostOther` stays in front.
    bool canComeToFront = true;
    std::string frontmostOther = "org.example.Finder";
    bool linkTimelineAndEdit = true;
    bool linkTrackAndEdit = true;
    bool videoWindowOpen = false;
    bool colorPaletteOpen = false;
    // How the palette cells are hit; the cells are StandInPalette's.
    kadro::ProToolsPaletteClick paletteClick = kadro::ProToolsPaletteClick::pressedCell;
    std::vector<Dialog> dialogs;
    // Whether an import whose time-code rate is not the session's raises the frame-rate alert and
    // completes only once it is answered, as the host's windows do; off, the alert is answered at once.
    bool raisesFrameRateAlerts = false;
    // Whether an import of an AAF whose linked files are not all where its links say raises the Missing
    // Files dialog (both choices offered), as the host does when it cannot find the media.
    bool asksForMissingMedia = false;
    // Gestures (by the names in `performed`) refused as a menu item that cannot be found.
    std::set<std::string> refusedGestures;
    // Track-menu deletes that are pressed but leave the tracks where they are.
    int ignoredMenuDeletes = 0;
    // Tracks with automation: their width change asks for one more confirmation (the automation
    // mismatch), which the gesture accepts.
    std::set<std::string> tracksWithAutomation;
    // Tracks whose width the menu command leaves as it is.
    std::set<std::string> widthRefusingTracks;
    // How many copies of the last selected track "Duplicate Tracks" leaves out.
    std::int64_t duplicatesLeftOut = 0;
    // How the next "Move to" gestures land, one each, front first; a full landing once they run out.
    enum class Landing { full, partial, stuck };
    std::vector<Landing> moveLandings;
    // The gestures made, in order: "prepare", "delete", "width", "duplicate", "color", "closePalette",
    // "closeVideo", "tab", "scroll", "moveTo", "frameRate", "missingFiles", "automationMismatch".
    std::vector<std::string> performed;

    void raise(Dialog dialog) { dialogs.push_back(std::move(dialog)); }
    // Closes the first open dialog of `kind` (its window was answered); false when none is open.
    bool close(Dialog::Kind kind);
    bool isOpen(Dialog::Kind kind) const;

    // ---- gestures ----
    std::vector<kadro::ProToolsSelectionLink> prepare();
    void deleteSelectedTracks(StandInSession& session);
    // Answers the open frame-rate alerts; how many.
    std::int64_t answerFrameRateAlerts();
    // The button pressed in an open Missing Files dialog (`preferring` where offered); none without one.
    std::optional<kadro::MissingFilesChoice> answerMissingFiles(kadro::MissingFilesChoice preferring);
    std::int64_t dismissAutomationMismatch();
    // One confirmation per track whose width changed, one more per such track with automation.
    std::int64_t changeSelectedTracksWidth(StandInSession& session, bool toStereo);
    // Copies named "<name>.dup<k>" right after each selected track; yields the options not found (none).
    std::vector<std::string> duplicateSelectedTracks(StandInSession& session, std::int64_t count);
    // Cells counted from 1; colours the selected tracks with the cell's palette colour.
    kadro::ProToolsPaletteClick colorSelection(StandInSession& session, std::int64_t row,
                                               std::int64_t column);
    bool closeColorPalette();
    kadro::ProToolsVideoWindowClosure closeVideoWindow();
    void pressTab();
    void scrollSelectedTrackIntoView(const StandInSession& session, const std::string& trackName);
    // Moves the selected tracks (folders with their members) into the folder titled `to` (exactly,
    // else ignoring case), or to the top level for "Top": right after the folder they leave when that
    // folder lies directly in the destination, else at its end. A partial landing moves only the first
    // selected track (with its members), a stuck one nothing.
    void moveSelectedTracks(StandInSession& session, const std::string& throughMenuOf, const std::string& to);

private:
    // Running, not refused, no dialog in the way.
    void gate(const std::string& gesture, bool dialogsMatter = true);
    void bringToFront();
    std::int64_t answerAll(Dialog::Kind kind, const char* gesture);
};

} // namespace standin
