#pragma once
// The file kinds the panel's choosers offer, by file name extension: AAF files (".aaf", any case) and
// Pro Tools sessions (".ptx"; templates, ".ptxt", are not sessions).
#include <QStringList>

namespace kadro {

class ProToolsFileTypes {
public:
    enum class Kind { aaf, proToolsSession };

    // Name patterns, as a directory listing matches them (case-insensitively).
    static QStringList patterns(Kind kind);
    // The chooser's one name filter: "AAF files (*.aaf)".
    static QString nameFilter(Kind kind);
};

} // namespace kadro
