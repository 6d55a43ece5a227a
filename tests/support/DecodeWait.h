#pragma once

#include <chrono>
#include <thread>

namespace MireTest {

// Waits until a video's decode thread has done all it can for now (`isDecodeIdle`), so that what a test
// sees next doesn't depend on how fast the machine decodes. False when it is still busy at `deadline`: a
// decoder that never settles fails its test instead of holding the run until its time-out.
template <class Video> bool AwaitDecodeIdle(Video &video, std::chrono::steady_clock::time_point deadline) {
    while (!video.isDecodeIdle()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

// The deadline of a wait for the decoders: a minute, more than any placeholder clip takes on a loaded
// machine.
inline std::chrono::steady_clock::time_point DecodeDeadline() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(60);
}

} // namespace MireTest
