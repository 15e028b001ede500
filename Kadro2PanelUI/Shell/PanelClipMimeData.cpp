/*
 * Makes the payload anew at each read of its one type; a foreign type, an absent maker or no
 * payload gives an invalid QVariant.
 */
#include "Kadro2PanelUI/Shell/PanelClipMimeData.h"

namespace kadro {

const QString PanelClipMimeData::quillonType = QStringLiteral("com.avid.custom-aax.dawproject");

QVariant PanelClipMimeData::retrieveData(const QString& mimeType, QMetaType) const {
    if (mimeType != quillonType || !makePayload_) return {};
    const auto payload = makePayload_(clip_);
    if (!payload) return {};
    return QByteArray::fromStdString(*payload);
}

} // namespace kadro
