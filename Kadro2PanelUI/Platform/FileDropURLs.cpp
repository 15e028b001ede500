/*
 * Collects the paths of the local-file URLs in dropped data, giving an empty list when the data
 * carries no URLs.
 */
#include "Kadro2PanelUI/Platform/FileDropURLs.h"

#include <QUrl>

namespace kadro {

std::vector<std::filesystem::path> FileDropURLs::urls(const QMimeData& data) {
    std::vector<std::filesystem::path> files;
    if (!data.hasUrls()) return files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    return files;
}

} // namespace kadro
