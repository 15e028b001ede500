#pragma once
// The folders of audio the daemon extracted for this panel that its views may still play, and the word
// to the daemon once they no longer may. The audio is played while the analysis that extracted it is held
// (its dialog, the visualiser, the session data) until a job made from it has ended: the finished screen
// leads only to Start new. Main thread.
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

namespace kadro {

class SessionAnalysis;

class ExtractedAudioHold {
public:
    using Release = std::function<void(std::vector<std::filesystem::path>)>;

    explicit ExtractedAudioHold(Release release) : release_(std::move(release)) {}

    // What the rule above keeps: the analysis's folders, none without one or once its job ended.
    static std::vector<std::filesystem::path> needed(const SessionAnalysis* analysis, bool jobEnded);
    // Lets go of the folders held that `needed` leaves out (one release for them all), then holds `needed`.
    void review(const std::vector<std::filesystem::path>& needed);
    const std::set<std::filesystem::path>& held() const { return held_; }

private:
    Release release_;
    std::set<std::filesystem::path> held_;
};

} // namespace kadro
