/*
 * Computes the blocks of the options column from the current state of the step model. Small
 * builders fill one row each with its label, value and lock, and attach a closure that writes a
 * choice back to the model. Nothing is cached: a write changes the model, and the next call to
 * blocks() shows the result. The closures hold a reference to the model and look the data up again
 * when they run, so they never write back an old copy of the other options.
 */
#include "Kadro2PanelUI/Views/SessionData/SessionDataColumnModel.h"

namespace kadro {
namespace {

using ColumnRow = SessionDataColumnModel::Row;
using ColumnKind = ColumnRow::Kind;
using ColumnOptions = SessionData;
using PlaylistOption = ColumnOptions::MainPlaylistOption;

ColumnRow columnRowOf(ColumnKind kind, const QString& label, bool isOn = false, bool isEnabled = true) {
    ColumnRow r;
    r.kind = kind;
    r.label = label;
    r.isOn = isOn;
    r.isEnabled = isEnabled;
    return r;
}

// A toggle writing one Boolean field.
ColumnRow columnToggle(SessionDataViewModel& m, const char* label, bool ColumnOptions::*field) {
    // The member pointer serves both directions: it reads the state shown now and names the field
    // written later. update() hands over the current data, so the other fields keep their values.
    auto r = columnRowOf(ColumnKind::toggle, QString::fromUtf8(label), m.sessionData().*field);
    r.onChange = [&m, field](bool on) {
        m.update([&](ColumnOptions d) {
            d.*field = on;
            return d;
        });
    };
    return r;
}

// Builds one choice of the main playlist group. The rows need no link between them: picking one
// stores its option, and at the next computation only the row whose option equals the stored one
// is on. A locked choice can still show as selected, but its action returns without writing.
ColumnRow columnRadio(SessionDataViewModel& m, const char* label, ColumnOptions::MainPlaylistOption option, bool enabled) {
    auto r = columnRowOf(ColumnKind::radio, QString::fromUtf8(label), m.sessionData().mainPlaylistOption == option, enabled);
    r.action = [&m, option, enabled] {
        if (!enabled) return;
        m.update([&](ColumnOptions d) {
            d.mainPlaylistOption = option;
            return d;
        });
    };
    return r;
}

// Builds a dropdown for an enum field. The row kit deals in plain integers, so each choice is cast
// to int for the list and the picked number is cast back to E on selection. That cast checks
// nothing, so the numbers passed to onSelect must come from the row's own options.
template <class E> ColumnRow columnDropdown(SessionDataViewModel& m, const char* label, E ColumnOptions::*field, bool enabled,
                                std::vector<std::pair<E, const char*>> choices) {
    auto r = columnRowOf(ColumnKind::dropdown, QString::fromUtf8(label), false, enabled);
    for (const auto& [value, title] : choices)
        r.options.emplace_back(int(value), QString::fromUtf8(title));
    r.value = int(m.sessionData().*field);
    r.onSelect = [&m, field](int value) {
        m.update([&](ColumnOptions d) {
            d.*field = E(value);
            return d;
        });
    };
    return r;
}

ColumnRow columnNote(const char* text) { return columnRowOf(ColumnKind::note, QString::fromUtf8(text)); }

// Dividers between consecutive rows, except where a row says it joins its neighbour directly.
std::vector<ColumnRow> columnSeparated(std::vector<ColumnRow> rows, const std::vector<bool>& joinsNext) {
    // Entry i of joinsNext speaks for the gap between rows i and i + 1, so the list needs at least
    // one entry fewer than there are rows; a further one is ignored. The first row never gets a
    // divider.
    for (std::size_t i = 1; i < rows.size(); ++i)
        rows[i].dividerBefore = !joinsNext[i - 1];
    return rows;
}

SessionDataColumnModel::Block columnMediaBlock(SessionDataViewModel& m) {
    using A = ColumnOptions::AudioMediaOption;
    using V = ColumnOptions::VideoMediaOption;
    const auto& d = m.sessionData();
    // The handle size can be edited only while audio is consolidated from source. The row stays in
    // place when locked, so switching the audio option does not alter the column's shape.
    auto handle = columnRowOf(ColumnKind::value, QStringLiteral("Handle Size"), false, d.audioMediaOption == A::consolidateFromSource);
    handle.trailing = ColumnRow::Trailing::handleSize;
    std::vector<ColumnRow> rows{columnDropdown<A>(m, "Audio Media Options", &ColumnOptions::audioMediaOption, true,
                                      {{A::linkToSource, "Link to source media"},
                                       {A::copyFromSource, "Copy from source media"},
                                       {A::consolidateFromSource, "Consolidate from source media"},
                                       {A::forceToTargetSessionFormat, "Force to target format"}}),
                          handle,
                          columnDropdown<V>(m, "Video Media Options", &ColumnOptions::videoMediaOption, m.importsVideo(),
                                      {{V::linkToSource, "Link to source media"},
                                       {V::copyFromSource, "Copy from source media"},
                                       {V::importAsOfflineSatellite, "Import as offline Satellite"}})};
    std::vector<bool> joins{false, false, false};
    if (!m.importsVideo()) {
        rows.push_back(columnNote("Video is not imported (Settings \u203A Include video)."));
        // The last entry stood unused after the video row; now it covers the gap between that row
        // and the note. With four rows and {false, false, true}, rows 1 and 2 get a divider and
        // the note at index 3 sits directly under the dropdown.
        joins.back() = true;
    }
    return {QStringLiteral("Media Options"), columnSeparated(std::move(rows), joins)};
}

SessionDataColumnModel::Block columnTimecodeBlock(SessionDataViewModel& m) {
    using T = ColumnOptions::TimecodeMapping;
    const auto& d = m.sessionData();
    const bool multi = m.isMultiAAF();
    std::vector<ColumnRow> rows;
    std::vector<bool> joins;
    if (multi) {
        rows.push_back(columnNote("Placement is automatic for multi-AAF: each file is imported with absolute timecode and "
                            "repositioned to its arranged spot. Timecode mapping is fixed and cannot be changed here."));
        // This entry must come before the three added below, since it belongs to the note at the
        // top. The result is {true, false, false, false}: the dropdown joins the note, and the two
        // rows after it are divided.
        joins.push_back(true);
    }
    rows.push_back(columnDropdown<T>(m, "Timecode Mapping", &ColumnOptions::timecodeMapping, !multi,
                               {{T::maintainAbsolute, "Maintain absolute values"},
                                {T::maintainRelative, "Maintain relative values"},
                                {T::mapStartTimecode, "Map start timecode to"}}));
    // The start field needs both a single-file import and the mapping that uses it; with several
    // files it stays locked whatever mapping is stored.
    auto start = columnRowOf(ColumnKind::value, QStringLiteral("Map start timecode to"), false,
              !multi && d.timecodeMapping == T::mapStartTimecode);
    start.trailing = ColumnRow::Trailing::timecode;
    rows.push_back(start);
    // Shows the stored flag but is locked in every case, so its handler has nothing to write.
    auto adjust = columnRowOf(ColumnKind::checkbox, QStringLiteral("Adjust Session Start Time to Match Source"),
               d.adjustsSessionStartToMatchSource, false);
    adjust.onChange = [](bool) {};
    rows.push_back(adjust);
    joins.insert(joins.end(), {false, false, false});
    return {QStringLiteral("Timecode Mapping Options"), columnSeparated(std::move(rows), joins)};
}

} // namespace

// Puts the blocks together in display order. An AAF import gives six; other modes leave out
// Session Data and Timecode Mapping Options and give four.
std::vector<SessionDataColumnModel::Block> SessionDataColumnModel::blocks(SessionDataViewModel& m) {
    const bool importsAAF = m.mode() == SessionDataViewModel::Mode::importAAF;
    std::vector<Block> out;

    auto templates = columnRowOf(ColumnKind::toggle, QStringLiteral("Import Template Tracks"), m.importsTemplateTracks());
    // This switch lives in the step model and not in SessionData, so it has its own setter and
    // does not pass through update() to the store.
    templates.onChange = [&m](bool on) { m.setImportsTemplateTracks(on); };
    out.push_back({QStringLiteral("Template Tracks"),
                   columnSeparated({templates, columnNote("Bring the template\u2019s tracks into the session. Set the template in Settings.")},
                             {false, false})});
    if (importsAAF) {
        auto clips = columnToggle(m, "Only Include Clips on Timeline", &ColumnOptions::importsClipsAndMedia);
        clips.help = QStringLiteral("Off: Pro Tools imports the tracks without their clips or media.");
        out.push_back({QStringLiteral("Session Data"),
                       columnSeparated({columnToggle(m, "Import Clip Gain", &ColumnOptions::importsClipGain),
                                  columnToggle(m, "Import Volume Automation", &ColumnOptions::importsVolumeAutomation), clips},
                                 {false, false, false})});
    }
    out.push_back({QStringLiteral("Main Playlist Options"),
                   columnSeparated({columnRadio(m, "Import - Replace Existing", PlaylistOption::replaceExisting, true),
                              columnRadio(m, "Import - Overlay New On Existing", PlaylistOption::overlayNewOnExisting, false),
                              columnRadio(m, "Do Not Import", PlaylistOption::doNotImport, true)},
                             {false, false, false})});
    out.push_back(columnMediaBlock(m));
    if (importsAAF) out.push_back(columnTimecodeBlock(m));
    // A value row with no trailing field, so the rate is part of the label. A single row needs no
    // dividers.
    auto rate = columnRowOf(ColumnKind::value, QStringLiteral("Dest Sample Rate: %1 Hz").arg(m.sampleRate()));
    out.push_back({QStringLiteral("Sample Rate Conversion Options"), {rate}});
    return out;
}

} // namespace kadro
