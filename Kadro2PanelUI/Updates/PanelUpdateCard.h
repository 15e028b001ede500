#pragma once
// The card of a release: its name and version, the installed version, the notes (scrolling above 180
// points), the restart hint and the Download button.
#include "Kadro2PanelUI/Updates/PanelUpdate.h"

#include <QWidget>

#include <functional>

class QScrollArea;

namespace kadro {

class KadroCTAButton;

class PanelUpdateCard final : public QWidget {
public:
    static constexpr int notesMaximumHeight = 180;

    PanelUpdateCard(const PanelUpdate& update, const QString& installedVersion, const QString& displayName,
                    std::function<void()> onDownload, QWidget* parent = nullptr);

    KadroCTAButton& downloadButton() const { return *download_; }
    QScrollArea* notesArea() const { return notes_; } // none without notes

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitNotes();

    KadroCTAButton* download_ = nullptr;
    QScrollArea* notes_ = nullptr;
};

} // namespace kadro
