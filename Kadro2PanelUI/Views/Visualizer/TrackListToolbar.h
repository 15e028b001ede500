#pragma once
// The strip over the track list beside the ruler: a hidden add-track slot, then S and M, lit while any
// lane is soloed or muted and clearing all of them, and the marker switch. Redrawn one queued step
// after every change the engine publishes.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <QAbstractButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kadro {

class TrackListToolbar final : public QWidget {
public:
    // One 28-point square button: its letter and edge in the accent colour while on.
    class CornerButton final : public QAbstractButton {
    public:
        struct Item {
            QString label;
            QString help;
            std::optional<std::uint32_t> colorARGB;
            bool isOn = false;
            bool isEnabled = true;
            bool operator==(const Item&) const = default;
        };
        static constexpr int side = 28;

        explicit CornerButton(QWidget* parent);
        void setItem(Item item);
        const Item& item() const { return item_; }
        QColor tint() const;
        QColor textColour() const;
        QColor edgeColour() const;
        QSize sizeHint() const override { return {side, side}; }

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        Item item_;
    };

    static constexpr std::uint32_t soloColor = 0xFFFFD60A, muteColor = 0xFFFF453A, markerColor = 0xFF0F89E0;

    TrackListToolbar(std::shared_ptr<norvi::editor::MultiTrackEngine> engine, std::function<void()> onAddTrack,
                     bool showsMarkers, std::function<void()> onToggleMarkers, QWidget* parent = nullptr);

    void setShowsMarkers(bool shows);
    void setOnAddTrack(std::function<void()> onAddTrack);
    CornerButton& addButton() const { return *add_; }
    CornerButton& soloButton() const { return *solo_; }
    CornerButton& muteButton() const { return *mute_; }
    CornerButton& markersButton() const { return *markers_; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<norvi::editor::MultiTrackEngine> engine_;
    std::function<void()> onAddTrack_, onToggleMarkers_;
    bool showsMarkers_;
    CornerButton* add_;
    CornerButton* solo_;
    CornerButton* mute_;
    CornerButton* markers_;
    QueuedRefresh refresh_;
};

} // namespace kadro
