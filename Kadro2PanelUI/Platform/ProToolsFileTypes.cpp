/*
 * Builds the file chooser's name filter from the patterns of the chosen kind, so the two cannot
 * disagree.
 */
#include "Kadro2PanelUI/Platform/ProToolsFileTypes.h"

namespace kadro {

QStringList ProToolsFileTypes::patterns(Kind kind) {
    return {kind == Kind::aaf ? QStringLiteral("*.aaf") : QStringLiteral("*.ptx")};
}

QString ProToolsFileTypes::nameFilter(Kind kind) {
    const QString name = kind == Kind::aaf ? QStringLiteral("AAF files") : QStringLiteral("Pro Tools sessions");
    // For a session this yields "Pro Tools sessions (*.ptx)".
    return name + QStringLiteral(" (") + patterns(kind).join(u' ') + u')';
}

} // namespace kadro
