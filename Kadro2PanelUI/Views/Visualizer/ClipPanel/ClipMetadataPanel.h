#pragma once
// The clip inspector: a 320-point column with the clip's name and colour, the incomplete-metadata
// banner, the metadata rows, the track and its category, and the preview or pause, edit and move
// actions. Shows what it is given and hands every click to its callback.
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelContent.h"

#include <QScrollArea>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kadro {

class PanelActionButton;

class ClipMetadataPanel final : public QScrollArea {
public:
    struct Inputs {
        ClipPanelContent content;
        bool isFromAAF = true;
        bool isReadOnly = false;
        bool isPlaying = false;
        bool operator==(const Inputs&) const = default;
    };
    struct Actions {
        std::function<void()> onClose;
        std::function<void()> onPreview;
        std::function<void()> onPause;
        std::function<void()> onEdit;
        std::function<void()> onMove;
    };

    // The warning colour.
    static const QColor& amber();
    // A 9 × 9 opaque chip of the ARGB colour (its alpha byte left out).
    static QPixmap swatch(std::uint32_t argb);

    ClipMetadataPanel(Inputs inputs, Actions actions, QWidget* parent = nullptr);

    const Inputs& inputs() const { return inputs_; }
    // Rebuilds the column when the inputs differ.
    void setInputs(Inputs inputs);

    QWidget* banner() const { return banner_; }
    QWidget* metadataSection() const { return metadata_; }
    std::vector<PanelActionButton*> actionButtons() const;
    QLabel& nameLabel() const { return *name_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    QWidget* header();
    QWidget* makeBanner(const std::string& text);
    QWidget* makeMetadata();
    QWidget* makeTrack();
    QWidget* makeActions();

    Inputs inputs_;
    Actions actions_;
    QLabel* name_ = nullptr;
    QWidget* banner_ = nullptr;
    QWidget* metadata_ = nullptr;
    QWidget* actionsSection_ = nullptr;
};

} // namespace kadro
