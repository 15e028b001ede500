#pragma once
// Test-only reader of property lists through Python's plistlib, an independent reader: each body's
// value (or a part of it) as one compact JSON text with sorted keys.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kadro::testing {

// One line per body, in order: `json.dumps(plistlib.load(body)<part>)`, where `part` is a Python
// subscript such as "['value']" or empty for the whole value. The files are written into `folder`.
inline std::vector<std::string> plistlibJsonLines(const std::vector<std::vector<std::uint8_t>>& bodies,
                                                  const std::filesystem::path& folder,
                                                  const std::string& part = {}) {
    std::string files;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const auto file = folder / ("body-" + std::to_string(i) + ".plist");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bodies[i].data()), static_cast<std::streamsize>(bodies[i].size()));
        files += " '" + file.string() + "'";
    }
    const std::string command = "/usr/bin/python3 -c \"import json,plistlib,sys\n"
                                "for f in sys.argv[1:]: print(json.dumps(plistlib.load(open(f,'rb'))" +
                                part + ",sort_keys=True,separators=(',',':')))\"" + files;
    std::vector<std::string> lines;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::string line;
        while (std::fgets(buffer, sizeof buffer, p)) {
            line += buffer;
            if (line.back() != '\n') continue;
            line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
        }
        ::pclose(p);
    }
    return lines;
}

} // namespace kadro::testing
