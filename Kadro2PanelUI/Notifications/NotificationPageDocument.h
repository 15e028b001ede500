#pragma once
// The document a custom notification page loads: an HTML source as it is, or a Markdown source
// converted (GitHub-flavoured: tables, strikethrough, task lists; smart punctuation; HTML inside it
// passes unchanged; bare addresses stay text) into a page with the panel's style sheet.
#include "Kadro2PanelUI/Notifications/InAppNotification.h"

namespace kadro {

class NotificationPageDocument {
public:
    // Documents above this many UTF-8 bytes are not shown.
    static constexpr qsizetype maxBytes = 2 * 1024 * 1024;

    static QString of(const InAppNotification::Custom& custom);
    static QString markdownFragment(const QString& source);
    static const QString& markdownStyleSheet();
};

} // namespace kadro
