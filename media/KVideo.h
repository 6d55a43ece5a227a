// Plays an Ogg Theora file into a picture: a decode thread of its own decodes frames ahead into eight
// slots, and the main thread's update uploads the oldest one once the video clock reaches its start time.
// The decode thread waits while no slot is free (or the data has ended) and wakes when one comes back.
// Only the video stream is played; a sound track is skipped. Owned by its user (the movie picture); every
// operation is for the main thread.
#pragma once

#include "platform/KObjectListable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KGraphic;
class KSysLock;
class KSysThread;
class KVideoDecoder;

class KVideo : public KObjectListable {
public:
    static constexpr int kSlots = 8;

    KVideo();
    ~KVideo() override;
    KVideo(const KVideo &) = delete;
    KVideo &operator=(const KVideo &) = delete;

    // Closes what was open and opens an ".ogv" or ".ogg" file. True also for a file without a Theora
    // stream: it has no picture and is finished at once. Fails before a window (renderer) exists.
    bool openVideo(const char *path, bool preload);
    // Stops the decode thread and releases the decoder, the slots and the picture.
    void closeVideo();
    // Once per game update: shows the next frame when it is due; sleeps 1 ms until finished.
    void updateVideo();
    // Plays again from time 0 (a paused video stays paused at 0).
    void rewind();
    void pause();
    void resume();
    // Video time in seconds; the first reading after an open or rewind starts the clock.
    double getTime();

    KGraphic *getKGraphic() const { return picture_.get(); }
    bool isFrameShown() const { return frameShown_; }
    bool isFinished() const { return finished_; }
    bool isPaused() const { return pauseStart_ != kUnset; }
    // Theora frame number of the frame shown last; 0 after open and rewind.
    int32_t getFrameNumber() const { return currentFrame_; }

    // The clock and the update's sleep: KMiscTools::getElapsedMs and a real sleep unless replaced. Tests
    // and tools step time with their own; null restores the default.
    using ClockFunction = uint32_t (*)();
    using SleepFunction = void (*)(unsigned ms);
    static void setClock(ClockFunction now, SleepFunction sleep);

    // For tests and tools: true when the decode thread can do nothing more until the next update (no
    // free slot, or the end of the data) and no decode step runs.
    bool isDecodeIdle();

private:
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;
    struct Slot {
        double displayTime = 0;
        int32_t frameNumber = 0;
        bool repeat = false; // the frame is the one shown before: pixels not filled, nothing to upload
        std::vector<uint32_t> pixels;
    };

    // Slot numbers in order, held in place: a slot is in one queue at a time, so eight places serve and
    // the queues never allocate.
    class SlotQueue {
    public:
        bool empty() const { return count_ == 0; }
        int front() const { return at_[first_]; }
        void push_back(int slot) { at_[(first_ + count_++) % kSlots] = slot; }
        void pop_front() { first_ = (first_ + 1) % kSlots, --count_; }
        void clear() { first_ = count_ = 0; }

    private:
        int at_[kSlots] = {};
        int first_ = 0, count_ = 0;
    };

    struct Wake;

    static void decodeThreadRoutine(void *video, long);
    bool hasDecodeWork() const;
    void wakeDecoder();
    void decodeStep(int slot);
    void resetSlots();
    void releaseOpen();

    std::unique_ptr<KSysThread> thread_;
    std::unique_ptr<KSysLock> lock_;       // the two slot queues
    std::unique_ptr<KSysLock> decodeLock_; // the decoder: held by a whole decode step, by rewind and close
    std::unique_ptr<Wake> wake_;           // signalled under lock_ when a slot frees or the thread must stop
    std::atomic<bool> stopRequest_{false};
    std::atomic<double> currentTime_{0};
    int32_t currentFrame_ = 0;
    std::unique_ptr<KVideoDecoder> decoder_;
    bool opened_ = false;
    std::atomic<bool> endOfData_{false};
    bool finished_ = false;
    bool frameShown_ = false;
    std::unique_ptr<KGraphic> picture_;
    uint32_t clockBase_ = kUnset, lastReading_ = kUnset, pauseStart_ = kUnset;
    Slot slots_[kSlots];
    SlotQueue ready_, free_;
    int decodingSlot_ = -1;
    std::string path_;
};
