#pragma once
#include "NorviQuillonKit/Quillon/PanelDragClip.h"

#include <QMimeData>

#include <functional>
#include <optional>
#include <string>

namespace kadro {

// The one item of a panel drag: it lists only the host's payload type and asks the plug-in for the
// payload when the drop target reads it.
class PanelClipMimeData final : public QMimeData {
public:
    static const QString quillonType; // "com.avid.custom-aax.dawproject"
    using MakePayload = std::function<std::optional<std::string>(const quillon::PanelDragClip&)>;

    PanelClipMimeData(quillon::PanelDragClip clip, MakePayload makePayload)
        : clip_(std::move(clip)), makePayload_(std::move(makePayload)) {}

    QStringList formats() const override { return {quillonType}; }
    bool hasFormat(const QString& mimeType) const override { return mimeType == quillonType; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    quillon::PanelDragClip clip_;
    MakePayload makePayload_;
};

} // namespace kadro
