// The multi-AAF arrangement screen: empty; manual, chained and stacked entries with an overlap; both
// banners in consolidated mode; the reading scrim; the unreadable notice; a narrow list; non-drop 29.97
// reels in a drop-frame session, chained to whole minutes.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeView.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFOverlayFade.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFReadingScrim.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

namespace kadro {
namespace multi_aaf_states {

using LinkMode = MultiAAFArrangeEntry::LinkMode;

MultiAAFArrangeEntry::Metadata meta(std::int64_t rate, double fps, double seconds, std::int64_t tracks,
                                    std::int64_t clips, std::int64_t bytes, std::string start = "01:00:00:00") {
    return {std::int64_t(seconds * double(rate)), rate, fps, tracks, clips, bytes, std::move(start)};
}

// A: manual at 01:00:00:00; B chained after it; C stacked on B; D typed to overlap A. C may run at another
// rate, from a start of its own (a drop-frame one says so).
MultiAAFArrangement fourReels(double otherFrameRate = 25, std::int64_t otherSampleRate = 48000,
                              std::string otherStart = "01:00:00:00") {
    auto a = MultiAAFArranger::adding({{"/Media/Reel 1.aaf", meta(48000, 25, 600, 24, 412, 3'145'728)},
                                       {"/Media/Reel 2.aaf", meta(48000, 25, 540, 18, 301, 2'621'440)},
                                       {"/Media/Reel 2 backup.aaf", meta(otherSampleRate, otherFrameRate, 540,
                                                                         18, 301, 2'600'000, otherStart)},
                                       {"/Media/Titles with a rather long file name that will not fit.aaf",
                                        meta(48000, 25, 90, 2, 6, 204'800)}},
                                      false, {});
    a = MultiAAFArranger::settingLinkMode(a.entries[2].id, LinkMode::stack, a);
    return *MultiAAFArranger::settingStart(a.entries[3].id, "01:05:00:00", a);
}

// The screen over a model holding `arrangement`, kept alive with the view.
std::unique_ptr<MultiAAFArrangeView> screenWith(MultiAAFArrangement arrangement, QSize size,
                                                std::optional<std::string> notice = {}) {
    auto model = std::make_shared<MultiAAFArrangeModel>(
        nullptr, []() -> asio::awaitable<std::optional<std::string>> { co_return std::nullopt; }, [] { return false; },
        WorkerPool::shared());
    model->setArrangement(std::move(arrangement));
    if (notice) model->setUnreadableNotice(notice);
    auto screen = std::make_shared<MultiAAFArrangeScreen>(model, std::make_shared<ContinuousClock>(), [] {},
                                                          [](const MultiAAFArrangePlan&) {});
    auto view = std::make_unique<MultiAAFArrangeView>(*screen, [](QWidget&) { return MultiAAFArrangeModel::Paths{}; });
    keepWith(*view, screen);
    keepWith(*view, model);
    view->resize(size);
    return view;
}

const QSize screenSize{1142, 900};

// Three 29.97 reels of 21 minutes into a session at 29.97 drop frame: the starts are its labels.
MultiAAFArrangement dropFrameSession() {
    MultiAAFArrangement session;
    session.sessionStartTimecode = "01:00:00;00";
    const double ntsc = 30000.0 / 1001;
    return MultiAAFArranger::adding({{"/Media/Reel 1.aaf", meta(48000, ntsc, 1260, 12, 220, 3'145'728)},
                                     {"/Media/Reel 2.aaf", meta(48000, ntsc, 1260, 12, 198, 2'621'440)},
                                     {"/Media/Reel 3.aaf", meta(48000, ntsc, 1260, 12, 240, 2'900'000)}},
                                    true, session);
}

const RenderStateGroup states{
    {"multi-aaf-empty",
     [] {
         return screenWith({}, {1142, 620});
     }},
    {"multi-aaf-entries", [] { return screenWith(fourReels(), screenSize); }},
    {"multi-aaf-banners",
     [] {
         auto a = fourReels(30000.0 / 1001, 44100, "01:00:00;00");
         a.importMode = MultiAAFImportMode::consolidated;
         return screenWith(a, screenSize);
     }},
    {"multi-aaf-notice",
     [] { return screenWith(fourReels(), screenSize, "Couldn't read 2 file(s): notes.aaf, DR_Empty.aaf"); }},
    {"multi-aaf-reading",
     [] {
         // The scrim as a read shows it (a read's status is the model's own to set).
         auto view = screenWith(fourReels(), screenSize);
         view->scrim().setStatus(QString::fromStdString(MultiAAFArrangeModel::progressText(3, 5)));
         view->scrimFade().setShown(true);
         return view;
     }},
    {"multi-aaf-narrow",
     [] {
         return screenWith(fourReels(), {440, 900});
     }},
    {"multi-aaf-drop-frame-session",
     [] {
         return screenWith(dropFrameSession(), {1142, 620});
     }},
};

} // namespace multi_aaf_states
} // namespace kadro
