#include "media/KVideo.h"

#include "media/KVideoDecoder.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KList.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/KSysLock.h"
#include "platform/KSysThread.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <thread>

namespace {

void RealSleep(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::atomic<KVideo::ClockFunction> gClock{&KMiscTools::getElapsedMs};
std::atomic<KVideo::SleepFunction> gSleep{&RealSleep};

bool AcceptedExtension(const char *path) {
    const char *dot = std::strrchr(path, '.');
    if (!dot || std::strlen(dot) != 4) return false;
    char lower[5] = {};
    for (int i = 0; i < 4; ++i)
        lower[i] = (dot[i] >= 'A' && dot[i] <= 'Z') ? char(dot[i] - 'A' + 'a') : dot[i];
    return std::strcmp(lower, ".ogv") == 0 || std::strcmp(lower, ".ogg") == 0;
}

// Holds a KSysLock for a scope.
class Hold {
public:
    explicit Hold(KSysLock &lock) : lock_(lock) { lock_.acquire(); }
    ~Hold() { lock_.release(); }
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

private:
    KSysLock &lock_;
};

} // namespace

// The decode thread's wait: on the slot queues' lock, which the condition releases while it waits.
struct KVideo::Wake {
    struct LockRef {
        KSysLock &held;
        void lock() { held.acquire(); }
        void unlock() { held.release(); }
    };
    std::condition_variable_any condition;
};

void KVideo::setClock(ClockFunction now, SleepFunction sleep) {
    gClock = now ? now : &KMiscTools::getElapsedMs;
    gSleep = sleep ? sleep : &RealSleep;
}

KVideo::KVideo() : wake_(std::make_unique<Wake>()), decoder_(std::make_unique<KVideoDecoder>()) {
    KList<KVideo>::instance().add(this);
}

KVideo::~KVideo() {
    closeVideo();
    KList<KVideo>::instance().remove(this);
}

bool KVideo::openVideo(const char *path, bool preload) {
    closeVideo();
    if (!path || !AcceptedExtension(path)) return false;
    path_.assign(path, std::min<size_t>(std::strlen(path), 259));
    const char *name = path_.c_str();
    if (!decoder_->openFile(path, preload)) return false;

    clockBase_ = lastReading_ = pauseStart_ = kUnset;
    const KVideoDecoder::HeaderResult headers = decoder_->scanHeaders(name);
    if (headers == KVideoDecoder::kHeadersFailed) {
        releaseOpen();
        return false;
    }
    resetSlots();
    if (headers == KVideoDecoder::kNoVideoStream) {
        decoder_->release();
        KLog::write("KVideo: %s: no video stream found, WARNING", name);
        // Nothing will ever be shown: an owner waiting for the end must not wait forever.
        finished_ = true;
        return true;
    }
    if (!decoder_->startDecoding(name)) {
        releaseOpen();
        return false;
    }
    picture_.reset(KFactory::createKGraphic());
    if (!picture_) {
        KLog::write("KVideo: %s: no window to show the video in, ERROR", name);
        releaseOpen();
        return false;
    }
    picture_->setTextureFiltering(true);
    const size_t pixels = size_t(decoder_->pictureWidth()) * size_t(decoder_->pictureHeight());
    for (Slot &slot : slots_)
        slot.pixels.assign(pixels, 0);

    opened_ = true;
    stopRequest_ = false;
    endOfData_ = false;
    currentTime_ = getTime();
    currentFrame_ = 0;
    lock_ = std::make_unique<KSysLock>();
    decodeLock_ = std::make_unique<KSysLock>();
    thread_ = std::make_unique<KSysThread>(&KVideo::decodeThreadRoutine, this);
    if (!thread_->started()) {
        KLog::write("KVideo: %s: couldn't start the decode thread, ERROR", name);
        closeVideo();
        return false;
    }
    return true;
}

void KVideo::releaseOpen() {
    decoder_->release();
    picture_.reset();
}

void KVideo::closeVideo() {
    if (opened_) {
        {
            Hold queues(*lock_);
            stopRequest_ = true;
            wakeDecoder();
        }
        thread_.reset(); // waits for the routine to return
        stopRequest_ = false;
    }
    // No decode step runs any more; the decode lock still guards the release against one.
    if (decodeLock_) decodeLock_->acquire();
    decoder_->release();
    if (decodeLock_) decodeLock_->release();
    lock_.reset();
    decodeLock_.reset();
    for (Slot &slot : slots_)
        std::vector<uint32_t>().swap(slot.pixels);
    picture_.reset();
    ready_.clear();
    free_.clear();
    decodingSlot_ = -1;
    frameShown_ = false;
    endOfData_ = false;
    finished_ = false;
    opened_ = false;
}

void KVideo::resetSlots() {
    ready_.clear();
    free_.clear();
    for (int i = 0; i < kSlots; ++i) {
        slots_[i].displayTime = 0;
        slots_[i].frameNumber = 0;
        free_.push_back(i);
    }
}

// Work waits for the decode thread while a slot is free and the data hasn't ended. Under lock_.
bool KVideo::hasDecodeWork() const {
    return !free_.empty() && !endOfData_;
}

// Under lock_, after the change that gives the decode thread work or tells it to stop.
void KVideo::wakeDecoder() {
    wake_->condition.notify_all();
}

void KVideo::decodeThreadRoutine(void *argument, long) {
    KVideo &video = *static_cast<KVideo *>(argument);
    for (;;) {
        {
            Wake::LockRef queues{*video.lock_};
            queues.lock();
            video.wake_->condition.wait(queues, [&] { return video.stopRequest_ || video.hasDecodeWork(); });
            queues.unlock();
        }
        if (video.stopRequest_) return;
        // The slot is taken under the decode lock, so a rewind can't hand it out a second time.
        Hold decoding(*video.decodeLock_);
        int slot = -1;
        {
            Hold queues(*video.lock_);
            if (!video.free_.empty()) {
                slot = video.free_.front();
                video.free_.pop_front();
                video.decodingSlot_ = slot;
            }
        }
        if (slot >= 0) video.decodeStep(slot);
    }
}

void KVideo::decodeStep(int index) {
    Slot &slot = slots_[index];
    bool filled = false;
    if (!endOfData_) {
        const KVideoDecoder::FrameResult result =
            decoder_->decodeFrame(currentTime_, slot.pixels.data(), slot.displayTime, slot.frameNumber);
        filled = result != KVideoDecoder::kEndOfData;
        endOfData_ = !filled;
        slot.repeat = result == KVideoDecoder::kFrameRepeated;
    }
    Hold queues(*lock_);
    (filled ? ready_ : free_).push_back(index);
    decodingSlot_ = -1;
}

void KVideo::updateVideo() {
    if (isPaused() || !lock_) return;
    lock_->acquire();
    currentTime_ = getTime();
    if (!ready_.empty() && currentTime_ >= slots_[ready_.front()].displayTime) {
        const int index = ready_.front();
        ready_.pop_front();
        currentFrame_ = slots_[index].frameNumber;
        lock_->release();
        // The slot is the update's alone while it uploads. Frames are shown in the order decoded, so a
        // repeated frame is the picture already there.
        frameShown_ = true;
        if (!slots_[index].repeat)
            picture_->createFromPixelArray(slots_[index].pixels.data(), decoder_->pictureWidth(),
                                           decoder_->pictureHeight(), true, false, false);
        lock_->acquire();
        free_.push_back(index);
        wakeDecoder();
    }
    if (ready_.empty() && endOfData_) finished_ = true;
    lock_->release();
    if (!finished_) gSleep.load()(1);
}

void KVideo::rewind() {
    if (!lock_) return;
    Hold decoding(*decodeLock_);
    Hold queues(*lock_);
    decoder_->rewind();
    const bool paused = isPaused();
    clockBase_ = lastReading_ = kUnset;
    if (paused) {
        getTime();
        pauseStart_ = gClock.load()();
    }
    // Decode steps before the next update compare frame ends with this time: left at the old time, they
    // would drop every frame before it.
    currentTime_ = 0;
    currentFrame_ = 0;
    endOfData_ = false;
    finished_ = false;
    resetSlots();
    wakeDecoder();
}

void KVideo::pause() {
    if (isPaused()) return;
    getTime();
    pauseStart_ = gClock.load()();
}

void KVideo::resume() {
    if (!isPaused() || clockBase_ == kUnset) return;
    const uint32_t now = gClock.load()();
    lastReading_ = now;
    clockBase_ += now - pauseStart_;
    pauseStart_ = kUnset;
}

double KVideo::getTime() {
    const uint32_t now = gClock.load()();
    if (clockBase_ == kUnset) clockBase_ = now;
    uint32_t reading;
    if (isPaused()) {
        reading = pauseStart_;
    } else {
        reading = now;
        const double latest = decoder_->latestFrameEnd();
        if (lastReading_ != kUnset && latest > 0) {
            // After a stall longer than the video so far the clock moves on by less than that length.
            const uint32_t stall = reading - lastReading_;
            const uint32_t period = uint32_t(latest * 1000);
            if (period > 0 && double(stall) > latest * 1000) {
                const uint32_t advance = stall - stall % period;
                clockBase_ = advance > uint32_t(reading - clockBase_) ? reading : clockBase_ + advance;
            }
        }
        lastReading_ = reading;
    }
    return double(uint32_t(reading - clockBase_)) / 1000.0;
}

bool KVideo::isDecodeIdle() {
    if (!lock_) return true;
    Hold queues(*lock_);
    return decodingSlot_ < 0 && (free_.empty() || endOfData_);
}
