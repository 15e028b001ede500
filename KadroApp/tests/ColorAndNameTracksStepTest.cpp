// The colour-and-name step against a scripted session: the scripting route with its None, Default and
// out-of-palette cases, the Color Palette window route and its order, and the renames in the naming
// style with their dedupe and partial failure.
#include "KadroApp/Pipeline/Steps/ColorAndNameTracksStep.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/tests/ListedTrack.h"
#include "KadroApp/tests/NamedTrack.h"

#include "KadroShared/Testing/LogCapture.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

namespace kadro {
namespace {

using testing::listedTrack;
using ::testing::ElementsAre;
using Style = ImportSettings::ColorStyle;
using Cell = ProToolsPaletteCell;
using CallList = std::vector<std::string>;

// An empty list gives an empty string and a single name stands without a comma, so {"Dialog",
// "Voice"} becomes "Dialog, Voice". Expected calls and the keys of unpaintable are written in this
// form, so a change of separator here breaks both.
std::string joinedForCall(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// A session that answers the step's reads and records its colours, gestures and renames.
class PaintingSession : public testing::ScriptedProToolsSession {
public:
    std::vector<ProToolsTrackInfo> tracks;
    // Handed out as it stands. Left empty it sends the step down the Color Palette window route,
    // and a filled one down the scripting route.
    std::vector<std::string> palette;
    // An empty list means "use tracks", so a test that sets neither gets a session that answers
    // with no names at all.
    std::vector<std::string> sessionNames; // else the names of `tracks`
    bool trackListFails = false;
    bool trackNamesFail = false;
    bool setColorFails = false;
    std::set<std::string> refusedRenames; // current names whose every rename is refused
    std::set<std::string> unpaintable;    // selections, as "A, B", that the palette does not paint
    std::string selected;

    asio::awaitable<std::vector<ProToolsTrackInfo>> trackList() override {
        // The overrides record the call before anything can throw, so a failed call still shows in
        // the list. An asio awaitable does not run its body until it is awaited, so an entry here
        // also proves that the step awaited the call.
        calls.push_back("trackList");
        if (trackListFails) throw std::runtime_error("no answer");
        co_return tracks;
    }
    asio::awaitable<std::vector<std::string>> trackColorPalette() override {
        calls.push_back("trackColorPalette");
        co_return palette;
    }
    asio::awaitable<void> setTrackColor(std::vector<std::string> names, std::int64_t index) override {
        calls.push_back("setTrackColor(" + joinedForCall(names) + "; " + std::to_string(index) + ")");
        if (setColorFails) throw std::runtime_error("SetTrackColor failed");
        co_return;
    }
    asio::awaitable<void> selectAllClips(std::string onTrack) override {
        calls.push_back("selectAllClips(" + onTrack + ")");
        throw std::runtime_error("no clips"); // tolerated by the step
        // Never reached, yet needed: co_return is what makes this function a coroutine. Without it
        // the exception would leave the plain call itself instead of surfacing at the co_await.
        co_return;
    }
    asio::awaitable<void> selectTracks(std::vector<std::string> names) override {
        calls.push_back("selectTracks(" + joinedForCall(names) + ")");
        // colorSelection receives no track names, so the latest selection is kept here for it to
        // check against unpaintable. selectAllClips does not touch it.
        selected = joinedForCall(names);
        co_return;
    }
    asio::awaitable<void> colorSelection(std::int64_t row, std::int64_t column) override {
        calls.push_back("colorSelection(" + std::to_string(row) + "_" + std::to_string(column) + ")");
        // The whole joined selection has to match. With "Dialog" in the set, painting Dialog alone
        // fails while "Dialog, Voice" still succeeds.
        if (unpaintable.contains(selected)) throw std::runtime_error("palette not found");
        co_return;
    }
    asio::awaitable<void> settle(std::int64_t milliseconds) override {
        calls.push_back("settle(" + std::to_string(milliseconds) + ")");
        co_return;
    }
    asio::awaitable<void> closeColorPalette() override {
        calls.push_back("closeColorPalette");
        co_return;
    }
    // The flag is ignored, so a test cannot tell from the recorded call which value the step
    // passed.
    asio::awaitable<std::vector<std::string>> trackNames(bool) override {
        calls.push_back("trackNames");
        if (trackNamesFail) throw std::runtime_error("no answer");
        // The explicit list wins over the names derived from tracks. That lets a test give the
        // name read an answer that differs from the track list.
        if (!sessionNames.empty()) co_return sessionNames;
        std::vector<std::string> names;
        for (const auto& t : tracks)
            names.push_back(t.name);
        co_return names;
    }
    asio::awaitable<void> renameTrack(std::string current, std::string to) override {
        calls.push_back("renameTrack(" + current + " -> " + to + ")");
        // The check is on the current name, so a second attempt with another target is refused
        // too. An accepted rename changes neither tracks nor sessionNames; a later trackNames
        // would still give the old names.
        if (refusedRenames.contains(current)) throw std::runtime_error("name refused");
        co_return;
    }
};

// The suffix runs from 10 to 99, which keeps it at two digits, and repeats after 90 entries.
// Within the 69 colours used here the strings are all different, so a log line that quotes
// palette[7], "#FF000017", proves which index was looked up.
std::vector<std::string> paletteOf(std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back("#FF0000" + std::to_string(10 + i % 90));
    return out;
}

CategoryRowSettings stepColorRow(Cell cell, std::optional<std::string> templateTrack = std::nullopt) {
    CategoryRowSettings row;
    // The same value in each row built here, so the differing indexes the tests expect can come
    // from the cell alone.
    row.color = 0xFF336699;
    row.proToolsColor = cell;
    row.templateTrack = std::move(templateTrack);
    return row;
}

struct ColorRun {
    PaintingSession session;
    ImportJob job;
    // Copied out of the run's context, which lives no longer than run(). It maps a project track's
    // id to the name it was given in the session.
    std::unordered_map<EntityID<Track>, std::string> liveNames;

    // Speech on 1_8, music on 1_15 with the template track "MX", sfx on 1_24 (outside a 69-colour palette).
    ColorRun() {
        auto& s = job.importSettings.categorySettings;
        s.categoryRows = {{ClipCategory::speech, stepColorRow({1, 8})},
                          {ClipCategory::music, stepColorRow({1, 15}, "MX")},
                          {ClipCategory::sfx, stepColorRow({1, 24})}};
        // Leaves the three category rows above as the rows in play, whatever the settings hold by
        // default.
        s.bucketRows.clear();
        session.palette = paletteOf(69);
    }
    // The returned reference points into job.edited.tracks, and adding another track may move the
    // elements. Tests that need an id later therefore take a copy with const auto.
    Track& track(std::string name, ClipCategory category) {
        job.edited.tracks.push_back(testing::namedTrack(std::move(name), category));
        return job.edited.tracks.back();
    }
    // Runs the step to its end; rethrows its error.
    void run(bool colours = true, bool names = true) {
        ImportRunContext context(job, session, nullptr);
        ColorAndNameTracksStep step("ColorAndNameTracks", ImportRow::coloringTracks,
                                    ImportFailurePolicy::continues, colours, names);
        asio::io_context io;
        auto done = asio::co_spawn(io, step.run(context), asio::use_future);
        // Drives the coroutine on this thread until no work is left. It has to come before
        // done.get(), which would otherwise wait for a step that nobody runs.
        io.run();
        // Taken before done.get(), because that call rethrows the step's error. In this order a
        // test can still check which tracks were renamed before a partial failure.
        liveNames = context.liveNames;
        done.get();
    }
};

TEST(ColorAndNameTracksStep, ScriptingRouteColoursEachCellInOneCommand) {
    ColorRun r;
    r.track("Dialog", ClipCategory::speech);
    r.track("Music", ClipCategory::music);
    r.track("Voice", ClipCategory::speech);
    r.track("Hits", ClipCategory::sfx);
    // MX is listed before Music, yet the expected command names Music first: the project's tracks
    // lead and the template track joins the group of its row.
    r.session.tracks = {listedTrack("Dialog"), listedTrack("MX"), listedTrack("Music"),
                        listedTrack("Voice"), listedTrack("Hits")};
    testing::LogCapture log;

    r.run(true, false);

    // The command counts from one and the log from zero: cell 1_8 is index 7 and is sent as 8,
    // cell 1_15 is index 14 and is sent as 15. Hits has a cell outside the palette, so no command
    // goes out for it.
    EXPECT_THAT(r.session.calls,
                ElementsAre("trackList", "trackNames", "trackColorPalette", "setTrackColor(Dialog, Voice; 8)",
                            "setTrackColor(Music, MX; 15)"));
    EXPECT_THAT(
        log.messages("[Colors]", "ptsl"),
        ElementsAre("[Colors] 2 track(s) → cell 1_8 = index 7 (" + r.session.palette[7] + ")",
                    "[Colors] 2 track(s) → cell 1_15 = index 14 (" + r.session.palette[14] + ")",
                    "[Colors] Cell 1_24 is outside the 69-colour palette: 1 track(s) left uncoloured"));
}

TEST(ColorAndNameTracksStep, NoneAndDefaultOnBothRoutes) {
    // A paletteSize of 0 picks the window route. In the script commands -1 stands for None and -2
    // for Default. The four tracks are the two project tracks, the template track Dx and the
    // folder that holds it. The folder's 68 is index 67 counted from one, which fits rows of 23
    // cells: 2 * 23 + 21 = 67.
    const struct {
        const char* what;
        Style style;
        std::size_t paletteSize;
        CallList colourCalls;
        std::vector<std::string> lines; // ptsl and automation "[Colors]" lines
    } cases[] = {
        {"none by script",
         Style::none,
         69,
         {"setTrackColor(Dialog, Music, DX Folder, Dx; -1)"},
         {"[Colors] 4 track(s) → None"}},
        {"none by window",
         Style::none,
         0,
         {},
         {"[Colors] 4 track(s) on None left as they are: the Color Palette window has no None cell (Pro "
          "Tools "
          "before 2025.10)"}},
        // Folders take the palette's cell 3_22, whose index is 67 in a 69-colour palette.
        {"default by script",
         Style::proToolsDefault,
         69,
         {"setTrackColor(Dialog, Music, Dx; -2)", "setTrackColor(DX Folder; 68)"},
         {"[Colors] 3 track(s) → Default",
          "[Colors] 1 folder(s) → cell 3_22, the colour Default gives an audio track"}},
        // A palette without cell 3_22 leaves the folders as they are.
        {"default by script, short palette",
         Style::proToolsDefault,
         60,
         {"setTrackColor(Dialog, Music, Dx; -2)"},
         {"[Colors] 3 track(s) → Default"}},
        {"default by window",
         Style::proToolsDefault,
         0,
         {"selectAllClips(Dialog)", "selectTracks(Dialog)", "colorSelection(3_22)", "settle(500)",
          "closeColorPalette", "selectAllClips(Dialog)", "selectTracks(Dialog, Music, DX Folder, Dx)",
          "colorSelection(3_22)", "closeColorPalette"},
         {}},
    };
    for (const auto& c : cases) {
        ColorRun r;
        r.job.importSettings.colorStyle = c.style;
        // Brings Dx, and through it the enclosing DX Folder, into the colouring. The music row
        // still names MX, which this session does not hold, so it adds nothing.
        r.job.importSettings.categorySettings.categoryRows[ClipCategory::speech].templateTrack = "Dx";
        r.track("Dialog", ClipCategory::speech);
        r.track("Music", ClipCategory::music);
        r.session.tracks = {listedTrack("DX Folder", ProToolsTrackInfo::Kind::basicFolder),
                            listedTrack("Dx", ProToolsTrackInfo::Kind::audio, "DX Folder"),
                            listedTrack("Dialog"), listedTrack("Music")};
        r.session.palette = paletteOf(c.paletteSize);
        testing::LogCapture log;

        r.run(true, false);

        // The three reads come first in all the cases, even where no colour call follows: the step
        // has to see the palette before it can choose a route.
        CallList expected = {"trackList", "trackNames", "trackColorPalette"};
        expected.insert(expected.end(), c.colourCalls.begin(), c.colourCalls.end());
        EXPECT_EQ(r.session.calls, expected) << c.what;
        auto lines = log.messages("[Colors]", "ptsl");
        // Appended after the ptsl lines, so the comparison says nothing about the order in which
        // lines of the two categories were written.
        for (auto& line : log.messages("[Colors]", "automation"))
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST(ColorAndNameTracksStep, WindowRoutePaintsTheFirstTrackAloneThenEveryGroup) {
    ColorRun r;
    r.session.palette.clear();
    r.track("Dialog", ClipCategory::speech);
    r.track("Music", ClipCategory::music);
    r.track("Voice", ClipCategory::speech);
    r.session.tracks = {listedTrack("Dialog"), listedTrack("Music"), listedTrack("Voice")};

    r.run(true, false);

    // The first pass paints Dialog alone, waits and closes the window; the second pass then paints
    // Dialog again with its group. One group follows the other without a close between them, and a
    // single close ends the pass. selectAllClips throws each time in this fake, and the
    // selectTracks after it shows that the step carries on.
    EXPECT_THAT(r.session.calls,
                ElementsAre("trackList", "trackNames", "trackColorPalette", "selectAllClips(Dialog)",
                            "selectTracks(Dialog)", "colorSelection(1_8)", "settle(500)", "closeColorPalette",
                            "selectAllClips(Dialog)", "selectTracks(Dialog, Voice)", "colorSelection(1_8)",
                            "selectAllClips(Music)", "selectTracks(Music)", "colorSelection(1_15)",
                            "closeColorPalette"));
}

TEST(ColorAndNameTracksStep, WindowRouteToleratesOnlyTheOpeningFailure) {
    const auto windowRun = [](std::set<std::string> unpaintable) {
        // Held by pointer so that the lambda can return the run without copying or moving the
        // session inside it.
        auto r = std::make_unique<ColorRun>();
        r->session.palette.clear();
        r->track("Dialog", ClipCategory::speech);
        r->track("voice", ClipCategory::speech);
        r->session.unpaintable = std::move(unpaintable);
        r->session.tracks = {listedTrack("Dialog"), listedTrack("voice")};
        r->session.sessionNames = {"Dialog", "voice"};
        return r;
    };
    // The palette does not open from Dialog alone: logged, closed, and the group is painted all the same.
    testing::LogCapture log;
    auto opening = windowRun({"Dialog"});
    opening->run();
    EXPECT_THAT(log.messages("[Colors]", "automation"),
                ElementsAre("[Colors] Could not open the palette from \"Dialog\": palette not found"));
    // Compared with a successful opening, settle(500) is missing while closeColorPalette stays.
    // The renames still follow, and Dialog gets none because it already has its styled name.
    EXPECT_THAT(opening->session.calls,
                ElementsAre("trackList", "trackNames", "trackColorPalette", "selectAllClips(Dialog)",
                            "selectTracks(Dialog)", "colorSelection(1_8)", "closeColorPalette",
                            "selectAllClips(Dialog)", "selectTracks(Dialog, voice)", "colorSelection(1_8)",
                            "closeColorPalette", "trackNames", "renameTrack(voice -> Voice)"));

    // A group that cannot be painted ends the step: no closing, no renames.
    auto group = windowRun({"Dialog, voice"});
    EXPECT_THROW(group->run(), std::runtime_error);
    EXPECT_EQ(group->session.calls.back(), "colorSelection(1_8)");
    // The one close belongs to the opening pass, where Dialog alone could be painted. The failing
    // group adds no second one.
    EXPECT_EQ(std::count(group->session.calls.begin(), group->session.calls.end(), "closeColorPalette"), 1);
}

TEST(ColorAndNameTracksStep, FailingSetColourEndsTheStepBeforeTheRenames) {
    ColorRun r;
    r.track("dialog", ClipCategory::speech);
    r.track("music", ClipCategory::music);
    r.session.setColorFails = true;
    r.session.tracks = {listedTrack("dialog"), listedTrack("music")};
    EXPECT_THROW(r.run(), std::runtime_error);
    // The error from the speech group stops the step at once: the music group is not tried, and
    // the second trackNames, which would begin the renames, is absent.
    EXPECT_THAT(r.session.calls,
                ElementsAre("trackList", "trackNames", "trackColorPalette", "setTrackColor(dialog; 8)"));
}

TEST(ColorAndNameTracksStep, RenamesInTheNamingStyleBesideTakenNames) {
    ColorRun r;
    // A copy, not a reference, since the track() calls below may move the stored tracks.
    const auto steps = r.track("foley steps", ClipCategory::sfx);
    const auto dialog = r.track("dialog", ClipCategory::speech);
    r.track("Music", ClipCategory::music); // already styled
    // A second project track that Pro Tools shows under the same name follows the rename.
    const auto dialogAgain = r.track("dialog", ClipCategory::speech);
    // "Foley Steps" belongs to no project track here, so it blocks that styled name and pushes
    // "foley steps" on to "Foley Steps 1". "Dialog" is free, because a track's own name in another
    // case does not count as a clash.
    r.session.sessionNames = {"Foley Steps", "foley steps", "dialog", "Music"};
    testing::LogCapture log;

    r.run(false, true);

    EXPECT_THAT(r.session.calls, ElementsAre("trackNames", "renameTrack(foley steps -> Foley Steps 1)",
                                             "renameTrack(dialog -> Dialog)"))
        << "no colour read with colours off; a change of case alone is a rename";
    EXPECT_THAT(log.messages("[Names]", "ptsl"),
                ElementsAre("[Names] \"foley steps\" → \"Foley Steps 1\": the styled name is taken"));
    EXPECT_EQ(r.liveNames.at(steps.id), "Foley Steps 1");
    EXPECT_EQ(r.liveNames.at(dialog.id), "Dialog");
    EXPECT_EQ(r.liveNames.at(dialogAgain.id), "Dialog");
    // The three entries are the foley track and both dialog tracks, which share one rename call.
    // Music was not renamed and so has no entry.
    EXPECT_EQ(r.liveNames.size(), 3u);
}

// The style reaches only names the job makes: a template track's name (the settings' or the job's
// template list) and a name the session held before the job stand exactly; an organise held every name
// its original project shows.
TEST(ColorAndNameTracksStep, TemplateNamesAndNamesHeldBeforeTheJobStandExactly) {
    // The two kinds learn about earlier names from different places: singleAAF from the context's
    // preexistingTrackNames, zedizove from the tracks of job.original. Each pass fills just its
    // own source, so neither can hide a failure of the other.
    for (const auto kind : {ImportJob::Kind::singleAAF, ImportJob::Kind::zedizove}) {
        ColorRun r;
        r.job.kind = kind;
        r.job.templateTrackNames = {"Hard FX"};
        r.track("MX", ClipCategory::music);      // the settings' template track
        r.track("Hard FX", ClipCategory::sfx);   // the job's template list
        r.track("old dx", ClipCategory::speech); // held before the job
        r.track("dialog", ClipCategory::speech);
        Track held;
        // Both names are set alike, so the test does not depend on which of them the step reads.
        held.name = held.proToolsName = "old dx";
        r.job.original.tracks = {held};
        r.session.sessionNames = {"MX", "Hard FX", "old dx", "dialog"};
        if (kind == ImportJob::Kind::singleAAF) r.job.original.tracks.clear();

        // ColorRun::run builds its own context, which leaves no chance to set
        // preexistingTrackNames. The same sequence is therefore spelled out here, with the names
        // in place before the step starts.
        ImportRunContext context(r.job, r.session, nullptr);
        if (kind == ImportJob::Kind::singleAAF) context.preexistingTrackNames = {"old dx"};
        ColorAndNameTracksStep step("ColorAndNameTracks", ImportRow::coloringTracks, ImportFailurePolicy::continues,
                                    false, true);
        asio::io_context io;
        auto done = asio::co_spawn(io, step.run(context), asio::use_future);
        io.run();
        done.get();

        EXPECT_THAT(r.session.calls, ElementsAre("trackNames", "renameTrack(dialog -> Dialog)")) << enumText(kind);
    }
}

TEST(ColorAndNameTracksStep, RefusedRenameFailsPartiallyAfterTryingEveryTrack) {
    ColorRun r;
    r.track("dialog", ClipCategory::speech);
    const auto music = r.track("music", ClipCategory::music);
    r.session.sessionNames = {"dialog", "music"};
    r.session.refusedRenames = {"dialog"};
    testing::LogCapture log;
    try {
        r.run(false, true);
        // Records the failure without leaving the test, so the checks below still run if no
        // exception comes.
        ADD_FAILURE() << "expected a partial failure";
    } catch (const ImportStepError& e) {
        // Counts tracks, not attempts: dialog was refused twice, as "Dialog" and as "Dialog 1",
        // and still counts once.
        EXPECT_EQ(e.message(), "1 track(s) could not be renamed");
        EXPECT_TRUE(e.isPartial());
        EXPECT_EQ(e.items(), (std::vector<IssueItem>{{"dialog", std::nullopt, std::nullopt}}));
    }
    // After the first refusal the step tries one numbered name, then moves on to music. The error
    // is thrown once all tracks have had their turn.
    EXPECT_THAT(r.session.calls,
                ElementsAre("trackNames", "renameTrack(dialog -> Dialog)", "renameTrack(dialog -> Dialog 1)",
                            "renameTrack(music -> Music)"));
    // The filter includes the target "Dialog" with its closing quote, so a line about "Dialog 1"
    // would not match it.
    EXPECT_THAT(log.messages("[Names] \"dialog\" → \"Dialog\" refused:", "ptsl"),
                ElementsAre("[Names] \"dialog\" → \"Dialog\" refused: name refused"));
    EXPECT_EQ(r.liveNames.at(music.id), "Music");
    // The refused track gets no entry, so liveNames holds music alone.
    EXPECT_EQ(r.liveNames.size(), 1u);
}

TEST(ColorAndNameTracksStep, ReadsOnlyWhatItNeeds) {
    // No project track and no template track in the session: no palette, no track names.
    ColorRun empty;
    empty.run();
    // The music row still names the template track MX, and that is the reason for reading the
    // track list. With no match in it there is nothing to colour or rename, and the step stops
    // there.
    EXPECT_THAT(empty.session.calls, ElementsAre("trackList"));
    ColorRun noTemplates;
    // Removes the last reason to read the session: with no project track and no template name, not
    // even the track list is asked for.
    noTemplates.job.importSettings.categorySettings.categoryRows[ClipCategory::music].templateTrack.reset();
    noTemplates.run();
    EXPECT_TRUE(noTemplates.session.calls.empty()) << ::testing::PrintToString(noTemplates.session.calls);

    // Unreadable tracks cost the template entries only; unreadable names give way to the project's own.
    ColorRun r;
    r.track("dialog", ClipCategory::speech);
    r.session.trackListFails = true;
    r.session.trackNamesFail = true;
    r.run();
    // Names are read once for the colours and again for the renames, and both reads fail here. The
    // step falls back on "dialog" from the project each time, so the track is still coloured and
    // renamed.
    EXPECT_THAT(r.session.calls,
                ElementsAre("trackList", "trackNames", "trackColorPalette", "setTrackColor(dialog; 8)",
                            "trackNames", "renameTrack(dialog -> Dialog)"));
}

// A project track an earlier step removed (an emptied stereo pair) is neither coloured nor renamed: one
// unknown name would fail the whole set-colour command.
TEST(ColorAndNameTracksStep, TracksNoLongerInTheSessionAreLeftOut) {
    ColorRun r;
    r.track("dialog", ClipCategory::speech);
    r.track("amb_l", ClipCategory::speech);
    // With sessionNames empty, this list also answers trackNames, so amb_l is missing from both
    // reads.
    r.session.tracks = {listedTrack("dialog")};
    testing::LogCapture log;

    // run() would rethrow an error, so returning normally shows that a missing track is logged and
    // skipped and does not count as a partial failure.
    r.run();

    EXPECT_THAT(r.session.calls,
                ElementsAre("trackList", "trackNames", "trackColorPalette", "setTrackColor(dialog; 8)",
                            "trackNames", "renameTrack(dialog -> Dialog)"));
    EXPECT_THAT(log.messages("[Colors] 1 track(s) no longer", "ptsl"),
                ElementsAre("[Colors] 1 track(s) no longer in the session left out: amb_l"));
    EXPECT_THAT(log.messages("[Names] 1 track(s) no longer", "ptsl"),
                ElementsAre("[Names] 1 track(s) no longer in the session not renamed: amb_l"));
}

} // namespace
} // namespace kadro
