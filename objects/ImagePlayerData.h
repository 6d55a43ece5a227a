// The frames and the played sequence of an image player (Mire::ImagePlayer): frame records in the order
// added (a frame's index is its place), an id map, and the sequence read from a compact frame list such
// as "0-7,7^5,6-0" (indices) or "flame_1-flame_8" (ids). A frame list is never rejected: what can't be
// read adds nothing, and a list stops after 65536 items (with a line in the log). Owned by its player;
// main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Mire {

struct ImagePlayerFrame {
    std::wstring imageId; // a picture resource id
    float x = 0, y = 0;   // centre, scene coordinates
    float width = 0, height = 0;
    int layer = 0;
    int order = 0; // in-layer order
};

class ImagePlayerData {
public:
    // Hears every item that the frame list grammar produces.
    class AddAnimationListener {
    public:
        virtual ~AddAnimationListener() = default;
        virtual void OnItem(const std::wstring &item) = 0;
    };
    // Items are frame indices below the number of frame records.
    class AddAnimationByIndexListener : public AddAnimationListener {
    public:
        explicit AddAnimationByIndexListener(ImagePlayerData &owner) : data(owner) {}
        void OnItem(const std::wstring &item) override;

    private:
        ImagePlayerData &data;
    };
    // Items are frame ids; the escape marker stands for a minus inside an id.
    class AddAnimationByIdListener : public AddAnimationListener {
    public:
        explicit AddAnimationByIdListener(ImagePlayerData &owner) : data(owner) {}
        void OnItem(const std::wstring &item) override;

    private:
        ImagePlayerData &data;
    };

    // Empties the sequence; a frame whose id is already known is ignored.
    void AddFrame(const ImagePlayerFrame &frame);
    // Replaces the sequence: a list of only "0123456789 \t,^-" is read as indices, any other as ids.
    void AddAnimation(const std::wstring &list);
    void AddAnimationByIndex(const std::wstring &list);
    void AddAnimationById(const std::wstring &list);
    // The grammar shared by both modes; the sequence is emptied first.
    void ParseAnimation(const std::wstring &list, AddAnimationListener &listener, bool idMode);

    // −1 when the id is not a frame's.
    int FindFrameById(const std::wstring &id) const;
    // Only decimal digits, not above INT_MAX; else −1.
    static int ParseNumber(const std::wstring &text);

    std::vector<ImagePlayerFrame> frames;
    std::map<std::wstring, int> idMap;
    std::vector<int> sequence;

private:
    // The text before and after the repeat sign; false for a malformed repeat.
    static bool SplitRepeat(const std::wstring &token, std::wstring &item, long long &count);
    static std::vector<std::wstring> SplitRange(const std::wstring &token);
    // The waypoints of a range with the common prefix and suffix of its items; false when it is none.
    static bool ParseRangeWaypoints(const std::vector<std::wstring> &parts, bool idMode, std::wstring &prefix,
                                    std::wstring &suffix, std::vector<long long> &waypoints);
    static bool ParsePairTemplate(const std::wstring &a, const std::wstring &b, bool idMode,
                                  std::wstring &prefix, std::wstring &suffix, long long &first,
                                  long long &second);
    // Hands the first waypoint, then every number from each waypoint (exclusive) to the next (inclusive),
    // passing over those outside [low, high]; false when hand stopped it.
    static bool ExpandWaypoints(const std::vector<long long> &waypoints, long long low, long long high,
                                const std::function<bool(long long)> &hand);
};

} // namespace Mire
