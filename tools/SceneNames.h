// The record field names of scene texts, shared by the test-data tools that write scene files
// (mire-btl --scene and mire-scene).
#pragma once

#include "objects/SceneObjectRecord.h"

#include <string>

// Scene files: each line whose first word names a field of the scene-object record has it replaced by
// "KEY TYPE"; line numbers stay as written.
inline std::string SceneNamesToKeys(const std::string &source) {
    std::string out;
    size_t start = 0;
    while (start <= source.size()) {
        const size_t newline = source.find('\n', start);
        const std::string line =
            source.substr(start, newline == std::string::npos ? newline : newline - start);
        const size_t first = line.find_first_not_of(" \t");
        const size_t end = first == std::string::npos ? first : line.find_first_of(" \t#", first);
        const int key =
            first == std::string::npos ? -1 : Mire::SceneObjectKeyByName(line.substr(first, end - first));
        int type = 0;
        const char *name = nullptr;
        if (key >= 0 && Mire::SceneObjectKeyInfo(key, type, name))
            out += line.substr(0, first) + std::to_string(key) + " " + std::to_string(type) +
                   (end == std::string::npos ? std::string() : line.substr(end));
        else
            out += line;
        if (newline == std::string::npos) break;
        out += '\n';
        start = newline + 1;
    }
    return out;
}
