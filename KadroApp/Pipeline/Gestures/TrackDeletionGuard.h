#pragma once
// Deletes tracks only when a fresh read of the session shows they may go: audio tracks (by the track
// list) whose session-text rows are none, or only rows the caller calls unwanted. A folder, another kind
// of track, a name the text does not list and a track holding other clips are kept.
#include "KadroApp/ProTools/ProToolsSessionControlling.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <asio/awaitable.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class TrackDeletionGuard {
public:
    enum class Keep { folder, notAudio, unlisted, holdsClips, unreadable };
    struct Kept {
        std::string track;
        Keep reason;
        bool operator==(const Kept&) const = default;
    };
    struct Outcome {
        std::vector<std::string> deleted;
        std::vector<std::string> notDeleted; // allowed, but still present after the deletion
        std::vector<Kept> kept;

        // Every asked name not deleted, in the order asked.
        std::vector<std::string> remaining(const std::vector<std::string>& asked) const;
    };
    // Whether a row of the track is material the caller wants gone with it.
    using UnwantedRow =
        std::function<bool(std::string_view track, const norvi::protools::ProToolsSessionText::Row&)>;

    // Every row of the named tracks is unwanted (the tracks the user removed from the project).
    static UnwantedRow allRowsOf(std::set<std::string> tracks);

    // Pure: which asked names may be deleted, given the track list and a session text read after it.
    static Outcome decide(const std::vector<std::string>& asked, const std::vector<ProToolsTrackInfo>& tracks,
                          const norvi::protools::ProToolsSessionText& text, const UnwantedRow& unwanted = {});

    // Reads the track list and the session text, deletes what `decide` allows; never throws but for
    // cancellation (an unreadable session keeps every name). `known`, a session text read after the
    // asked tracks last changed, stands in for reading the text again.
    static asio::awaitable<Outcome>
    deleteTracks(ProToolsSessionControlling& session, std::vector<std::string> asked,
                 UnwantedRow unwanted = {}, std::optional<norvi::protools::ProToolsSessionText> known = {});
};

} // namespace kadro
