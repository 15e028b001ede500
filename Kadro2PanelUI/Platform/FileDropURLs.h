#pragma once
// The files of one drop onto the panel: the local files of its data, in drag order, repeats kept;
// text, web addresses and anything else leave nothing. Filtering by kind is the caller's.
#include <QMimeData>

#include <filesystem>
#include <vector>

namespace kadro {

class FileDropURLs {
public:
    static std::vector<std::filesystem::path> urls(const QMimeData& data);
};

} // namespace kadro
