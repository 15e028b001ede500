#pragma once
// The template's tracks read live from the session open in Pro Tools; each successful read is kept in
// the list's file. Main thread only.
#include "KadroApp/Pipeline/Template/TemplateTrackListing.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Models/Template/TemplateTrackList.h"

#include <filesystem>

namespace kadro {

class LiveTemplateTrackList final : public TemplateTrackListing {
public:
    LiveTemplateTrackList(ProToolsSessionControlling& session, const std::filesystem::path& directory)
        : session_(session), list_(directory) {}

    // A failed session read passes through unchanged and leaves the file as it was.
    asio::awaitable<std::vector<TemplateTrack>> readTracks() override;

    const TemplateTrackList& list() const { return list_; }

private:
    ProToolsSessionControlling& session_;
    TemplateTrackList list_;
};

} // namespace kadro
