/*
 * Derives everything the menu shows from four inputs and the query, without keeping state of its
 * own. body makes the decision, and note and entries both ask it first, so for one query at most
 * one of them has something to show.
 */
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackMenuModel.h"

#include "Kadro2PanelUI/Updates/HorizontalSpace.h"

namespace kadro {
namespace {

std::optional<QString> menuTagOf(TemplateTrack::Kind kind) {
    switch (kind) {
    case TemplateTrack::Kind::audio: return std::nullopt;
    case TemplateTrack::Kind::folder: return QStringLiteral("Folder");
    case TemplateTrack::Kind::other: return QStringLiteral("Other");
    }
    return std::nullopt;
}

} // namespace

std::vector<TemplateTrack> TemplateTrackMenuModel::filtered(const std::vector<TemplateTrack>& tracks,
                                                            const QString& query) {
    // Both sides are brought to the composed form, so an accented letter stored as letter plus
    // combining mark still matches one typed as a single character.
    const auto needle = HorizontalSpace::trimmed(query).normalized(QString::NormalizationForm_C);
    if (needle.isEmpty()) return tracks;
    std::vector<TemplateTrack> kept;
    for (const auto& t : tracks)
        if (QString::fromStdString(t.name).normalized(QString::NormalizationForm_C).contains(needle, Qt::CaseInsensitive))
            kept.push_back(t);
    return kept;
}

TemplateTrackMenuModel::Entry TemplateTrackMenuModel::firstEntry() const {
    // Checked exactly when no name is chosen.
    return {firstTitle, std::nullopt, std::nullopt, !chosenName, std::nullopt};
}

// The order matters: a failure hides any tracks, and missing tracks mean loading, while an empty
// list means a note.
TemplateTrackMenuModel::Body TemplateTrackMenuModel::body(const QString& query) const {
    if (failureText) return Body::failure;
    if (!tracks) return Body::loading;
    if (tracks->empty() || filtered(*tracks, query).empty()) return Body::note;
    return Body::entries;
}

std::optional<QString> TemplateTrackMenuModel::note(const QString& query) const {
    switch (body(query)) {
    case Body::failure: return failureText;
    case Body::note:
        // An empty list gets its own text, even when a query is typed.
        if (tracks->empty()) return QStringLiteral("No tracks found");
        return QStringLiteral("No tracks match \"") + query + QLatin1Char('"');
    case Body::loading:
    case Body::entries: break;
    }
    return std::nullopt;
}

std::vector<TemplateTrackMenuModel::Entry> TemplateTrackMenuModel::entries(const QString& query) const {
    std::vector<Entry> out;
    if (body(query) != Body::entries) return out;
    // Tracks are compared by name alone, so two tracks with the chosen name are both checked.
    for (const auto& t : filtered(*tracks, query))
        out.push_back({QString::fromStdString(t.name), t.colorARGB.value_or(uncolouredDot), menuTagOf(t.kind),
                       chosenName == t.name, t.name});
    return out;
}

} // namespace kadro
