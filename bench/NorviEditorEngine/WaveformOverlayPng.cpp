// Renders the waveform overlay's states to PNG files for a person to look at:
//   bench_WaveformOverlayPng [folder]   (default: the current folder)
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "NorviEditorEngine/EditorTesting/ClipSnapshots.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

#include <asio/io_context.hpp>

#include <cmath>
#include <cstdio>

using namespace norvi::editor;

namespace {

// Holds its builds until released, so a frame can be shown before they land.
class HeldQueue final : public TileBuildQueue {
public:
    void add(std::shared_ptr<TileBuildOperation> operation) override { held.push_back(std::move(operation)); }
    std::size_t operationCount() const override { return held.size(); }
    void release() {
        auto run = std::move(held);
        held.clear();
        for (auto& operation : run)
            operation->run();
    }
    std::vector<std::shared_ptr<TileBuildOperation>> held;
};

// 4 s of 48 kHz speech-like bursts in bins of 64 frames; channel 1 quieter, the last lane near silent.
PeakPyramid generated(int seed, float scale) {
    const int bins = 48000 * 4 / 64;
    std::vector<float> mins(bins), maxs(bins), rms(bins);
    for (int b = 0; b < bins; ++b) {
        const double t = double(b * 64) / 48000;
        const double burst =
            std::max(0.0, std::sin(t * 3.1 + seed)) * std::exp(-3 * std::fmod(t + seed * 0.1, 0.7));
        const double wobble = 0.6 + 0.4 * std::sin(t * 37 + seed * 2);
        const float level = float(scale * (0.85 * burst * wobble + 0.01));
        mins[b] = -level;
        maxs[b] = level * 0.9f;
        rms[b] = level * 0.45f;
    }
    return PeakPyramid(mins, maxs, rms, 64);
}

ClipRenderSnapshot clip(std::int64_t row, double start, double duration, int channels, float scale,
                        std::uint32_t rgb) {
    ClipRenderSnapshot s = viewtests::clipSnapshot(row, start, duration, 48000, rgb);
    for (int c = 0; c < channels; ++c)
        s.pyramids.push_back(generated(int(row) * 3 + c, c ? scale * 0.6f : scale));
    for (int c = 0; c < channels; ++c)
        s.channelPeaks.push_back(c ? scale * 0.6f * 0.86f : scale * 0.86f);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    asio::io_context io;
    kadro::MainExecutor::install(io.get_executor());
    kadro::ManualClock clock(kadro::ManualClock::Sleeps::waitForAdvance);
    auto visible = std::make_shared<HeldQueue>();
    auto warmup = std::make_shared<HeldQueue>();
    qputenv("NORVIEDITOR_WAVEFORM_COLD_FALLBACK", "1");
    WaveformMetalOverlayView view(clock, nullptr, visible, warmup);
    view.resize(900, 4 * 96);
    view.show();
    view.logLine = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    view.setPointsPerSecond(200);
    const std::vector<ClipRenderSnapshot> clips{
        clip(0, 0.2, 2.5, 2, 0.9f, 0x3b82f6),  clip(0, 2.9, 1.4, 1, 0.3f, 0x3b82f6),
        clip(1, 0.5, 3.5, 1, 0.9f, 0xf59e0b),  clip(2, 0.1, 0.05, 2, 0.9f, 0x10b981),
        clip(2, 1.0, 3.0, 2, 0.04f, 0x10b981), clip(3, 0.3, 3.6, 2, 0.0f, 0xef4444)};
    view.setSnapshots(clips);
    auto save = [&](const char* name) {
        view.renderFrame();
        const QString path = folder + "/" + name + ".png";
        QImage shown(view.backingImage().size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(QColor(90, 90, 96));
        QPainter(&shown).drawImage(0, 0, view.backingImage());
        if (!shown.save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            std::exit(1);
        }
        int coarse = 0;
        for (const auto& [key, entry] : view.tileCache()->entries())
            coarse += entry.isCoarse;
        std::printf("%s (%zu tiles, %d coarse)\n", qPrintable(path), view.tileCache()->entries().size(),
                    coarse);
    };
    auto deliver = [&] {
        visible->release();
        warmup->release();
        io.restart();
        io.poll();
    };
    save("1-cold-coarse-fallback");
    deliver();
    save("2-exact-full");
    view.setRenderMode(WaveformRenderMode::minMax);
    save("3-exact-minmax");
    view.setRenderMode(WaveformRenderMode::full);
    view.setPointsPerSecond(100); // a zoom step out: the held tiles scaled until the new ones land
    save("4-stale-after-zoom");
    deliver();
    save("5-exact-after-zoom");
    // A trim preview of the orange clip: its first second cut away.
    auto store = std::make_shared<ClipRenderOverrideStore>();
    view.setOverrides(store);
    store->update({clips[2].clipID, 1.5, 2.5, 1.0, 0, 0});
    view.renderFrame();
    deliver();
    save("6-trim-preview");
    return 0;
}
