#pragma once
// The latest published panel release, from the update endpoint's JSON document.
#include <QString>
#include <QUrl>

#include <optional>
#include <string_view>

namespace kadro {

struct PanelUpdate {
    QString version; // horizontal space trimmed, never empty
    std::optional<QString> notes;
    bool isMandatory = false;
    QUrl downloadURL;

    friend bool operator==(const PanelUpdate&, const PanelUpdate&) = default;

    // This build's download key among an entry's platforms: "linux_x86_64", or "linux_arm64" on arm64.
    static const char* platformKey();

    // The first entry of `product` in the document, when it has a version and this platform's address;
    // none otherwise. Throws DecodingError when the document is not the wire format (a key of the wrong
    // type in any entry included).
    static std::optional<PanelUpdate> published(std::string_view product, std::string_view body);
};

} // namespace kadro
