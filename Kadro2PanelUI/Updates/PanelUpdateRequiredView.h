#pragma once
// What the panel's content area shows while the available release is mandatory: a heading and the
// release's card, with no way out but the download.
#include "Kadro2PanelUI/Updates/PanelUpdateStore.h"

#include <QWidget>

#include <functional>

namespace kadro {

class PanelUpdateCard;

class PanelUpdateRequiredView final : public QWidget {
public:
    static constexpr QSize blockSize{340, 495};

    PanelUpdateRequiredView(const PanelUpdateStore& store, const PanelUpdate& update,
                            const QString& displayName, std::function<void(const PanelUpdate&)> onDownload,
                            QWidget* parent = nullptr);

    PanelUpdateCard& card() const { return *card_; }

private:
    PanelUpdateCard* card_;
};

} // namespace kadro
