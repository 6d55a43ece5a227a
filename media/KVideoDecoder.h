// The Ogg Theora reading behind KVideo: the file's bytes (from memory or a resource stream, 4096 at a
// time), the scan for the Theora headers, the decoder with its post-processing level, frame decoding and
// the conversion of a frame into KImage pixels (row by row as the decoder finishes them). Owned by one
// KVideo; its decode thread uses it under the video's decode lock, the main thread only while no decode step
// can run.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KResource;

class KVideoDecoder {
public:
    enum HeaderResult { kHeadersRead, kNoVideoStream, kHeadersFailed };
    // kFrameRepeated: the stream repeats the frame before, which went into the previous call's pixels;
    // these pixels are left as they were.
    enum FrameResult { kFrameDecoded, kFrameRepeated, kEndOfData };

    // Largest coded frame side accepted; larger streams are refused before the decoder allocates.
    static constexpr int kMaxFrameSide = 4096;

    KVideoDecoder();
    ~KVideoDecoder();
    KVideoDecoder(const KVideoDecoder &) = delete;
    KVideoDecoder &operator=(const KVideoDecoder &) = delete;

    // Opens the file through KResource; with preload the whole file is read into memory and the stream
    // closed. False (nothing logged) when the file can't be opened, measured or read.
    bool openFile(const char *path, bool preload);
    // Plays bytes that are already in memory (tools and fuzzing).
    void useMemory(std::vector<unsigned char> bytes);

    // Reads up to the three Theora header packets; name is the path for log lines.
    HeaderResult scanHeaders(const char *name);
    // Sets the decoder up for the stream the headers described, with post-processing at its maximum.
    // False, with a log line, when the decoder can't be made for that stream.
    bool startDecoding(const char *name);

    int pictureWidth() const { return pictureWidth_; }
    int pictureHeight() const { return pictureHeight_; }
    int headersRead() const;

    // Decodes packets until a frame that ends at or after currentTime (seconds, read once per frame) is
    // decoded, and converts it into pixels (picture width x height). Frames that end earlier are dropped,
    // each lowering the post-processing level by one step. startTime is the frame's start in seconds.
    FrameResult decodeFrame(const std::atomic<double> &currentTime, uint32_t *pixels, double &startTime,
                            int32_t &frameNumber);

    // Back to the first byte of the file, with the decoder's granule position 0.
    void rewind();
    // Releases everything the open set up: data, Ogg and Theora states.
    void release();

    // Largest frame end time decoded since the open (seconds); any thread.
    double latestFrameEnd() const { return latestFrameEnd_.load(); }
    int postProcessingLevel() const;

    // The colour conversion of a decoded frame: the picture of picture width x height at the offset
    // (offsetX, offsetY) of the luma plane; the chroma planes are as much smaller as the subsampling
    // makes them. Strides may be negative. Pixels get red, green, blue in bytes 0-2.
    struct Planes {
        const unsigned char *y, *cb, *cr;
        int yWidth, yHeight, yStride, cWidth, cHeight, cStride;
    };
    static void convertFrame(const Planes &planes, int offsetX, int offsetY, int width, int height,
                             uint32_t *pixels);
    // The picture rows firstRow..endRow-1 of the same.
    static void convertRows(const Planes &planes, int offsetX, int offsetY, int width, int height,
                            int firstRow, int endRow, uint32_t *pixels);

private:
    struct State;

    int readData();
    bool takePages();
    void resetStates();
    bool frameShown();
    struct Stripes;

    std::unique_ptr<State> state_;
    std::unique_ptr<KResource> reader_;
    std::vector<unsigned char> preloaded_;
    bool fromMemory_ = false;
    size_t readPosition_ = 0;
    long streamSize_ = 0, streamPosition_ = 0;
    int pictureWidth_ = 0, pictureHeight_ = 0, offsetX_ = 0, offsetY_ = 0;
    double frameDuration_ = 0;
    std::atomic<double> latestFrameEnd_{-1};
};
