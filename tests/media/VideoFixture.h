// The harness of the video tests: an OpenGL window for the pictures (the offscreen driver), a stepped video
// clock, a counted update sleep, the engine log in a file of the test's own, and a bounded wait for the
// decode thread.
#pragma once

#include "media/KVideo.h"
#include "tests/media/TheoraClips.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class KGraphic;

namespace VideoTest {

class VideoFixture : public ::testing::Test {
public:
    static int sleeps; // update sleeps since SetUp

protected:
    void SetUp() override;
    void TearDown() override;

    // Skips the test when no OpenGL window can be had.
    void NeedWindow();

    // Writes the bytes as a file below the test's home.
    std::string WriteClip(const std::string &name, const std::string &bytes);
    // The clock in milliseconds since the start of the test (which begins at 5000).
    void SetClock(uint32_t ms);
    // Waits until the decode thread has nothing more to do; fails the test after a generous bound.
    void WaitIdle(KVideo &video);
    // Waits for the decoder, then runs one update.
    void Update(KVideo &video);

    // The lines with that beginning written to the engine log since SetUp, without their time stamps.
    std::vector<std::string> LogLines(const std::string &prefix = "KVideo: ");
    // The pixels last handed to the picture.
    static const std::vector<uint32_t> &Shown(KGraphic *picture);

private:
    std::string logPath_;
};

} // namespace VideoTest
