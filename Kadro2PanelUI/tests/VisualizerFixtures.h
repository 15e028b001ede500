#pragma once
// The visualiser's test project over the real engine, adapter and project manager: a folded stereo pair
// of dialogue tracks, a boom track whose clip lacks SCENE and TAKE, music, effects and a picture track,
// every audio clip playing a corpus WAV. Skips without the corpus.
#include "Kadro2PanelUI/tests/TimelineBridgeFixtures.h"

#include "KadroShared/Testing/Corpus.h"

#include <gtest/gtest.h>

#include <QObject>

#include <vector>

namespace kadro::testing {

// The child widgets of `parent` that are `T`s (the panel's widget classes carry no meta-object of their
// own, so findChildren cannot tell them apart).
template <class T> std::vector<T*> widgetsOf(const QObject& parent) {
    std::vector<T*> out;
    for (QObject* child : parent.findChildren<QObject*>())
        if (auto* widget = dynamic_cast<T*>(child)) out.push_back(widget);
    return out;
}

class VisualizerTest : public TimelineBridgeTest {
protected:
    void SetUp() override {
        TimelineBridgeTest::SetUp();
        corpus = corpusDir();
        if (corpus.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus or $KADRO_CORPUS_DIR); skipping";
        settings = settings.settingMonoToStereo(ClipCategory::speech, true);
        dialogL = sketch.track("Dialog_L", ClipCategory::speech);
        dialogR = sketch.track("Dialog_R", ClipCategory::speech);
        boom = sketch.track("Boom", ClipCategory::speech);
        music = sketch.track("Score", ClipCategory::music, 2);
        effects = sketch.track("Doors", ClipCategory::sfx);
        picture = sketch.track("Picture", ClipCategory::video, 1, MediaType::video);
        leftClip = playing(sketch, dialogL, audioFile("LogicProX AAF Test_8#01.L.wav"), 0);
        rightClip = playing(sketch, dialogR, audioFile("LogicProX AAF Test_8#01.R.wav"), 0);
        for (auto id : {leftClip, rightClip}) sketch.project.clips[id].metadata = {{"SCENE", "12"}, {"TAKE", "3"}};
        boomClip = playing(sketch, boom, audioFile("speech-sample.wav"), 96000);
        musicClip = playing(sketch, music, audioFile("speech-sample_1.wav"), 48000);
        sketch.project.clips[musicClip].channelCount = 2;
        effectsClip = playing(sketch, effects, audioFile("m18dbs24le@48k-mono.wav"), 240000);
        pictureClip = sketch.clip(picture, 0, 480000);
        loadSketch();
    }

    std::filesystem::path audioFile(const std::string& name) const {
        return corpus / "aaf/libaaf/aaf/Audio Files" / name;
    }
    // Loads the sketch as both original and edited project and brings the engine to it.
    void loadSketch() {
        load(sketch.project);
        if (!adapter) makeAdapter();
        quiesce();
    }
    // The engine lane that shows `track`.
    Uuid laneOf(const EntityID<Track>& track) const { return *adapter->lane(track); }
    Track trackNow(const EntityID<Track>& id) const { return *manager.project()->track(id); }
    std::size_t undoSteps() const { return manager.history().undoStack.size(); }

    std::filesystem::path corpus;
    ProjectSketch sketch;
    EntityID<Track> dialogL, dialogR, boom, music, effects, picture;
    EntityID<Clip> leftClip, rightClip, boomClip, musicClip, effectsClip, pictureClip;
};

} // namespace kadro::testing
