// The options column's rows as the step model stands: blocks per mode, locks with their notes, dividers
// and what each row writes.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataColumnModel.h"

#include "Kadro2PanelUI/tests/SessionDataStepFixture.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using ColumnBlocks = std::vector<SessionDataColumnModel::Block>;
using RowKind = SessionDataColumnModel::Row::Kind;

using CountingStore = testing::StepOptionsStore;

// Answers at once with an empty list and never suspends, so no test in this fixture is left with a
// pending read to finish.
class NoListing final : public TemplateTrackListing {
public:
    asio::awaitable<std::vector<TemplateTrack>> readTracks() override { co_return std::vector<TemplateTrack>{}; }
};

std::vector<QString> titlesOf(const ColumnBlocks& blocks) {
    std::vector<QString> titles;
    for (const auto& b : blocks)
        titles.push_back(b.title);
    return titles;
}

// Returns a reference into the vector it was given. A caller passing a temporary has to copy the
// block within the same statement, and only a named vector may be bound by reference. The first
// matching title wins. A missing title throws with that title as its message, so a renamed block
// fails the test instead of reading a wrong row.
const SessionDataColumnModel::Block& blockTitled(const ColumnBlocks& blocks, const char* title) {
    for (const auto& b : blocks)
        if (b.title == title) return b;
    throw std::out_of_range(title);
}

class SessionDataColumnModelTest : public ::testing::Test {
protected:
    // Builds a new model on each call and keeps it in the fixture, because the rows' callbacks are
    // run after this returns and act on that model. Tests fill the store and settings beforehand.
    ColumnBlocks blocksFor(SessionDataViewModel::Mode mode, bool isMultiAAF) {
        model = std::make_shared<SessionDataViewModel>(manager, store, listing, [this] { return settings; }, mode,
                                                       isMultiAAF);
        return SessionDataColumnModel::blocks(*model);
    }

    // Declared ahead of the manager, whose callback reads it. The model comes last, so it is
    // destroyed before the manager, store and listing it was built with.
    ImportSettings settings;
    ProjectManager manager{[this] { return settings.categorySettings; }};
    CountingStore store;
    NoListing listing;
    std::shared_ptr<SessionDataViewModel> model;
};

TEST_F(SessionDataColumnModelTest, BlocksPerMode) {
    using Titles = std::vector<QString>;
    EXPECT_EQ(titlesOf(blocksFor(SessionDataViewModel::Mode::importAAF, false)),
              (Titles{"Template Tracks", "Session Data", "Main Playlist Options", "Media Options",
                      "Timecode Mapping Options", "Sample Rate Conversion Options"}));
    EXPECT_EQ(titlesOf(blocksFor(SessionDataViewModel::Mode::zedizove, false)),
              (Titles{"Template Tracks", "Main Playlist Options", "Media Options", "Sample Rate Conversion Options"}));
    // Taken by value, since the vector from blocksFor is gone at the end of this statement.
    const auto rate = blockTitled(blocksFor(SessionDataViewModel::Mode::zedizove, false), "Sample Rate Conversion Options");
    EXPECT_EQ(rate.rows.at(0).label, "Dest Sample Rate: 48000 Hz");
}

TEST_F(SessionDataColumnModelTest, MultiAAFLocksTimecodeUnderItsNote) {
    // With this mapping the start field would normally be open, as the single-AAF half below
    // shows, so the lock seen here can only come from the multi-AAF flag.
    store.data.timecodeMapping = SessionData::TimecodeMapping::mapStartTimecode;
    const auto timecode = blockTitled(blocksFor(SessionDataViewModel::Mode::importAAF, true), "Timecode Mapping Options");
    ASSERT_EQ(timecode.rows.size(), 4u);
    EXPECT_EQ(timecode.rows[0].kind, RowKind::note);
    EXPECT_TRUE(timecode.rows[0].label.startsWith("Placement is automatic for multi-AAF"));
    EXPECT_FALSE(timecode.rows[1].dividerBefore); // the note joins the dropdown directly
    EXPECT_FALSE(timecode.rows[1].isEnabled);
    EXPECT_EQ(timecode.rows[1].value, int(SessionData::TimecodeMapping::mapStartTimecode));
    EXPECT_FALSE(timecode.rows[2].isEnabled); // the start field even with its mapping chosen
    EXPECT_FALSE(timecode.rows[3].isEnabled); // never
    EXPECT_TRUE(timecode.rows[3].dividerBefore);

    const auto single = blockTitled(blocksFor(SessionDataViewModel::Mode::importAAF, false), "Timecode Mapping Options");
    // Without the note each row moves up by one: the dropdown is row 0 here and row 1 above, the
    // start field row 1 instead of row 2.
    ASSERT_EQ(single.rows.size(), 3u);
    EXPECT_TRUE(single.rows[0].isEnabled);
    EXPECT_TRUE(single.rows[1].isEnabled);
    EXPECT_EQ(single.rows[1].trailing, SessionDataColumnModel::Row::Trailing::timecode);
}

TEST_F(SessionDataColumnModelTest, MediaLocksFollowTheAudioOptionAndTheVideoSetting) {
    settings.showsVideoTracks = false;
    store.data.audioMediaOption = SessionData::AudioMediaOption::consolidateFromSource;
    auto media = blockTitled(blocksFor(SessionDataViewModel::Mode::importAAF, false), "Media Options");
    ASSERT_EQ(media.rows.size(), 4u);
    EXPECT_TRUE(media.rows[1].isEnabled);  // handle size while consolidating
    EXPECT_FALSE(media.rows[2].isEnabled); // video without "Include video"
    EXPECT_EQ(media.rows[3].label, QString::fromUtf8("Video is not imported (Settings \u203A Include video)."));
    EXPECT_FALSE(media.rows[3].dividerBefore);

    // The choice goes to the model only. The rows in `media` are a snapshot and keep their old
    // state, so the block has to be built again before its locks can be checked.
    media.rows[0].onSelect(int(SessionData::AudioMediaOption::linkToSource));
    EXPECT_EQ(model->sessionData().audioMediaOption, SessionData::AudioMediaOption::linkToSource);
    // Nothing in this test sets the handle size, so 1000 is the default it began with. Choosing
    // another audio option locks the field but must not reset its number.
    EXPECT_EQ(model->sessionData().handleSizeMilliseconds, 1000); // kept while locked
    media = blockTitled(SessionDataColumnModel::blocks(*model), "Media Options");
    EXPECT_FALSE(media.rows[1].isEnabled);
}

TEST_F(SessionDataColumnModelTest, RowsWriteTheirFieldAndLockedRowsNothing) {
    store.data.mainPlaylistOption = SessionData::MainPlaylistOption::overlayNewOnExisting;
    const auto blocks = blocksFor(SessionDataViewModel::Mode::importAAF, false);
    const auto& playlist = blockTitled(blocks, "Main Playlist Options");
    EXPECT_TRUE(playlist.rows[1].isOn); // shown selected though it cannot be chosen
    EXPECT_FALSE(playlist.rows[1].isEnabled);
    // Calling the action directly goes past the lock a widget would apply, so the row itself has
    // to ignore it: the write count stays at 0.
    playlist.rows[1].action();
    EXPECT_EQ(store.writes, 0);
    playlist.rows[2].action();
    EXPECT_EQ(model->sessionData().mainPlaylistOption, SessionData::MainPlaylistOption::doNotImport);

    // These rows were built before the playlist choice was written, yet their callbacks still
    // reach the current model.
    blockTitled(blocks, "Session Data").rows[0].onChange(false);
    EXPECT_FALSE(model->sessionData().importsClipGain);
    EXPECT_EQ(blockTitled(blocks, "Session Data").rows[2].help,
              "Off: Pro Tools imports the tracks without their clips or media.");
    // The count is remembered instead of written as a number, because the playlist and clip gain
    // changes above have already gone to the store. Only the difference matters: the template
    // switch must add nothing.
    const int writes = store.writes;
    blockTitled(blocks, "Template Tracks").rows[0].onChange(false); // not a session-data write
    EXPECT_FALSE(model->importsTemplateTracks());
    EXPECT_EQ(store.writes, writes);
    EXPECT_TRUE(blockTitled(blocks, "Template Tracks").rows[1].dividerBefore);
}

} // namespace
} // namespace kadro
