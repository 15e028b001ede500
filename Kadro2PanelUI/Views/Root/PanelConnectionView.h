#pragma once
// The content area before the daemon has answered the trust question: "Connecting to Kadro…" with a
// small progress indicator, or, once the client holds an error text, "Could not connect to Kadro", the
// text and "Retry". Redrawn in one queued step after the client's changes.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kadro {

class KadroPanelClient;

class PanelConnectionView final : public QWidget {
public:
    static constexpr const char* connectingText = "Connecting to Kadro\u2026";
    static constexpr const char* failedTitle = "Could not connect to Kadro";

    PanelConnectionView(std::shared_ptr<KadroPanelClient> client, QWidget* parent = nullptr);

    bool showsFailure() const;

private:
    void refresh();

    std::shared_ptr<KadroPanelClient> client_;
    QLabel* title_;
    QLabel* detail_;
    QProgressBar* progress_;
    QPushButton* retry_;
    QueuedRefresh refreshSoon_{this, [this] { refresh(); }};
};

} // namespace kadro
