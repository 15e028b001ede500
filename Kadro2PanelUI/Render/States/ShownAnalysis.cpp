/*
 * Supplies the waiting and the sample data behind the drawn analyses: a wait that suspends its
 * caller on an entry of its own, and a session payload filled with fixed values, of which only the
 * name and the number of tracks vary.
 */
#include "Kadro2PanelUI/Render/States/ShownAnalysis.h"

#include "Kadro2PanelUI/Render/RenderStateRegistry.h"

namespace kadro {

using morvane::AAFSessionPayload;

asio::awaitable<void> Held::wait() {
    never.emplace_back();
    // Each waiter holds its own copy, since a later emplace_back may move the vector's elements
    // while this one is suspended.
    auto mine = never.back();
    co_await mine.wait();
}

AAFSessionPayload shownPayload(const std::string& name, int tracks) {
    AAFSessionPayload p;
    p.info.name = name;
    p.info.sampleRate = 48000;
    p.info.bitDepth = 24;
    p.info.timelineFPS = 25;
    p.info.timecodeStart = "01:00:00:00";
    p.info.durationTimecode = "00:21:34:12";
    p.info.durationSeconds = 1294.5;
    p.metadata.tier1 = AAFSessionPayload::Tier1{};
    p.metadata.tier1->kind = "Composition";
    p.metadata.tier1->mediaStatus = "Embedded";
    p.metadata.tier2 = AAFSessionPayload::Tier2{};
    p.metadata.tier2->sourceSoftware = "Picture Editor";
    p.metadata.tier2->sourceSoftwareVersion = "8.4";
    p.summary = AAFSessionPayload::Summary{tracks, tracks * 6, std::nullopt};
    for (int i = 0; i < tracks; ++i) {
        AAFSessionPayload::Track t;
        t.index = i;
        t.name = "A" + std::to_string(i + 1);
        AAFSessionPayload::Clip c;
        c.name = "Take " + std::to_string(i + 1);
        c.mobID = "urn:" + t.name;
        // Ten seconds at the sample rate of 48000. The first track is A1, with the clip Take 1.
        c.durationSamples = 480000;
        t.clips = {c};
        p.tracks.push_back(t);
    }
    return p;
}

} // namespace kadro
