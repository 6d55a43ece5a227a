// What can stand at a player file's path in place of the file the game wrote: the file damaged, gone,
// or something else put there (a folder, a FIFO, a link leading to the file, to a damaged copy, to a
// folder, to a FIFO, to itself or nowhere). For the tests of the player files' safety.
#pragma once

#include "tests/support/FifoSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace MireTest {

enum class AtPath {
    File,          // the file as the game wrote it
    CutInHalf,     // its first half
    RandomBytes,   // as long as it was, every byte random
    Gone,          // nothing
    Folder,        // a folder holding a file
    Fifo,          // a FIFO, which a plain open would wait on for ever
    LinkToFile,    // a link to a copy of the file as it was
    LinkToDamaged, // a link to a copy cut in half
    LinkNowhere,   // a link to a path where nothing stands
    LinkToItself,  // a link that leads to itself
    LinkToFolder,  // a link to a folder
    LinkToFifo,    // a link to a FIFO
};

inline bool IsLink(AtPath kind) {
    return kind >= AtPath::LinkToFile;
}

// Where the link put at path leads: beside the player files' folders, never below them.
inline std::string LinkTargetOf(const std::string &path) {
    const std::filesystem::path at(path);
    return (at.parent_path().parent_path() / "elsewhere" / at.parent_path().filename() / at.filename())
        .string();
}

// Puts the kind at path in place of the file there. Returns the bytes that stand at the path then as a
// regular file (a damaged file's), or what a link leads to when it leads to a regular file; empty for the
// rest.
inline std::string PutAtPath(const std::string &path, AtPath kind, std::mt19937 &random) {
    namespace fs = std::filesystem;
    const std::string bytes = ReadFileBytes(path);
    if (kind == AtPath::File) return bytes;
    if (kind == AtPath::CutInHalf || kind == AtPath::RandomBytes) {
        std::string damaged = kind == AtPath::CutInHalf ? bytes.substr(0, bytes.size() / 2) : bytes;
        if (kind == AtPath::RandomBytes)
            for (char &c : damaged)
                c = char(random() & 0xFF);
        EXPECT_TRUE(WriteFileBytes(path, damaged));
        return damaged;
    }
    fs::remove(path);
    const std::string target = LinkTargetOf(path);
    std::string led;
    switch (kind) {
    case AtPath::Folder:
        fs::create_directories(path);
        EXPECT_TRUE(WriteFileBytes(path + "/inside.txt", "a file in the folder"));
        return std::string();
    case AtPath::Fifo:
        EXPECT_TRUE(MakeFifo(path));
        return std::string();
    case AtPath::LinkToFile:
    case AtPath::LinkToDamaged:
        fs::create_directories(fs::path(target).parent_path());
        led = kind == AtPath::LinkToFile ? bytes : bytes.substr(0, bytes.size() / 2);
        EXPECT_TRUE(WriteFileBytes(target, led));
        break;
    case AtPath::LinkToFolder:
        fs::create_directories(target);
        break;
    case AtPath::LinkToFifo:
        fs::create_directories(fs::path(target).parent_path());
        EXPECT_TRUE(MakeFifo(target));
        break;
    default:
        break;
    }
    if (kind == AtPath::LinkToItself)
        fs::create_symlink(fs::path(path).filename(), path);
    else if (IsLink(kind))
        fs::create_symlink(target, path);
    return led;
}

} // namespace MireTest
