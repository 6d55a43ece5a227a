/*
 * Turns the bytes of one effect file into emitter descriptions, or into a single error text.
 * ParseEffectFile checks the size and looks for zero bytes, SplitLines cuts the text into numbered
 * lines of words, and a Reader then takes the lines in order, using each first word as a keyword.
 * The Reader's state is the emitter now open: its settings come first, and from its first "type"
 * line on, settings go to the newest type until "end". The first failure stops the reading. The
 * result is built in a local object and handed over only when everything has passed.
 */
#include "host/particles/PtcReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Host::Particles {

namespace {

// One line that holds at least one word. The number is its 1-based place in the file, blank and
// comment lines counted, so that errors point at the right line.
struct Line {
    int number = 0;
    std::vector<std::string> words;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits the text into lines of words; a '#' starts a comment that runs to the end of the line.
std::vector<Line> SplitLines(const char *text, size_t size) {
    std::vector<Line> lines;
    Line line;
    int number = 1;
    line.number = number;
    std::string word;
    bool comment = false;
    // Ends the word being gathered, if there is one. The clear after the move is needed because a
    // moved-from string has no guaranteed content.
    auto endWord = [&] {
        if (!word.empty()) line.words.push_back(std::move(word));
        word.clear();
    };
    // Runs one step past the text and treats that step as a newline, so a last line without one is
    // still stored.
    for (size_t i = 0; i <= size; ++i) {
        const char c = i < size ? text[i] : '\n';
        if (c == '\n') {
            endWord();
            if (!line.words.empty()) lines.push_back(std::move(line));
            line = Line();
            line.number = ++number;
            comment = false;
        } else if (comment) {
            continue;
        } else if (c == '#') {
            // A comment may follow a word directly: "rate 5#x" gives the words "rate" and "5".
            endWord();
            comment = true;
        } else if (IsBlank(c)) {
            endWord();
        } else {
            word.push_back(c);
        }
    }
    return lines;
}

// Reads the whole word as a number, so "1.5x" fails because strtod stops before the end.
// Infinities and NaN are refused, and the 1e7 limit keeps the narrowing to float within range. The
// output is written only on success.
bool ReadFloat(const std::string &word, float &out) {
    if (word.empty() || word.size() > 32) return false;
    errno = 0;
    char *end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(value) || std::fabs(value) > 1e7)
        return false;
    out = float(value);
    return true;
}

// Takes exactly "0x" and eight hex digits. Each digit shifts the value by four bits, so eight fill
// the 32 bits without overflow: "0x80FF0000" passes through 0x8, 0x80 and 0x80F.
bool ReadColor(const std::string &word, uint32_t &out) {
    if (word.size() != 10 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) return false;
    uint32_t value = 0;
    for (size_t i = 2; i < word.size(); ++i) {
        const char c = word[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value << 4 | uint32_t(digit);
    }
    out = value;
    return true;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// The reader of one file: the line being read and its error.
class Reader {
public:
    explicit Reader(EffectFile &file) : out(file) {}

    bool Read(const std::vector<Line> &lines, std::string &error) {
        // The empty test must come first, since the others read lines[0]. Comments and blank lines
        // may stand before the header, as SplitLines drops them.
        if (lines.empty() || lines[0].words.size() != 2 || lines[0].words[0] != "ptc" ||
            lines[0].words[1] != "1") {
            error = "line " + std::to_string(lines.empty() ? 1 : lines[0].number) +
                    ": the file must begin with \"ptc 1\"";
            return false;
        }
        for (size_t i = 1; i < lines.size(); ++i) {
            // Set before ReadLine, because the helpers below take their words from it and the
            // error takes its number from it.
            line = &lines[i];
            if (!ReadLine()) {
                error = "line " + std::to_string(line->number) + ": " + reason;
                return false;
            }
        }
        // An emitter still open after the last line means its "end" never came.
        if (emitter) {
            error = "the emitter \"" + emitter->name + "\" has no \"end\"";
            return false;
        }
        if (out.emitters.empty()) {
            error = "the file holds no emitter";
            return false;
        }
        return true;
    }

private:
    // Always returns false, so a caller can record the reason and fail in one return statement.
    bool Fail(const std::string &why) {
        reason = why;
        return false;
    }

    // Counts the words after the keyword. It has to run before Number or Flag, which index the
    // words without a check of their own.
    bool Arguments(size_t least, size_t most) {
        const size_t n = line->words.size() - 1;
        if (n < least || n > most)
            return Fail("\"" + line->words[0] + "\" takes " + std::to_string(least) +
                        (most > least ? " to " + std::to_string(most) : std::string()) + " values");
        return true;
    }

    // Reads value i (1-based) of the line into out, within [low, high].
    bool Number(size_t i, float &value, float low, float high) {
        float v;
        if (!ReadFloat(line->words[i], v)) return Fail("\"" + line->words[i] + "\" is not a number");
        if (v < low || v > high)
            return Fail("\"" + line->words[0] + "\" must lie between " + Short(low) + " and " + Short(high));
        value = v;
        return true;
    }

    // Trims the six decimals of to_string for messages: "0.010000" becomes "0.01". The loop stops
    // at the point, so "3600.000000" becomes "3600." and then "3600", keeping its whole zeros.
    static std::string Short(float v) {
        std::string s = std::to_string(v);
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    bool Flag(size_t i, bool &value) {
        const std::string &w = line->words[i];
        if (w != "0" && w != "1") return Fail("\"" + line->words[0] + "\" takes 0 or 1");
        value = w == "1";
        return true;
    }

    // Value i, and value i + 1 when present (else `second` is left alone).
    bool OneOrTwo(float &first, float &second, float low, float high, float low2, float high2) {
        if (!Arguments(1, 2) || !Number(1, first, low, high)) return false;
        return line->words.size() < 3 || Number(2, second, low2, high2);
    }

    // The order of the tests matters. "emitter" is the one keyword allowed while none is open, and
    // once a type exists even "position" goes to TypeKey, which refuses it as unknown.
    bool ReadLine() {
        const std::string &key = line->words[0];
        if (key == "emitter") return BeginEmitter();
        if (!emitter) return Fail("\"" + key + "\" outside an emitter");
        if (key == "end") {
            if (!Arguments(0, 0)) return false;
            emitter = nullptr;
            return true;
        }
        if (key == "type") {
            if (!Arguments(0, 0)) return false;
            if (emitter->types.size() >= kMaxTypes)
                return Fail("more than " + std::to_string(kMaxTypes) + " particle types");
            emitter->types.emplace_back();
            return true;
        }
        if (emitter->types.empty()) return EmitterKey(key);
        return TypeKey(key, emitter->types.back());
    }

    bool BeginEmitter() {
        if (emitter) return Fail("\"emitter\" inside the emitter \"" + emitter->name + "\"");
        if (!Arguments(1, 1)) return false;
        const std::string &name = line->words[1];
        if (name.size() > kMaxNameLength) return Fail("the emitter name is too long");
        for (const char c : name)
            if (!IsNameChar(c)) return Fail("the emitter name \"" + name + "\" has a character out of place");
        for (const EmitterDescription &e : out.emitters)
            if (e.name == name) return Fail("a second emitter named \"" + name + "\"");
        if (out.emitters.size() >= kMaxEmitters)
            return Fail("more than " + std::to_string(kMaxEmitters) + " emitters");
        out.emitters.emplace_back();
        // This pointer into the vector stays valid while the emitter is open: the vector grows
        // only here, and an open emitter was refused above.
        emitter = &out.emitters.back();
        emitter->name = name;
        return true;
    }

    bool EmitterKey(const std::string &key) {
        EmitterDescription &e = *emitter;
        if (key == "position") {
            if (!Arguments(2, 3) || !Number(1, e.x, -1e6f, 1e6f) || !Number(2, e.y, -1e6f, 1e6f))
                return false;
            // Fewer than four words means that z was left out and keeps its value.
            return line->words.size() < 4 || Number(3, e.z, -1e6f, 1e6f);
        }
        if (key == "duration") return Arguments(1, 1) && Number(1, e.duration, 0.01f, 3600);
        if (key == "loop") return Arguments(1, 1) && Flag(1, e.loop);
        if (key == "interval1") return Arguments(1, 1) && Number(1, e.interval1, 0, 3600);
        if (key == "scale") return Arguments(1, 1) && Number(1, e.scale, 0, 100);
        return Fail("unknown emitter setting \"" + key + "\"");
    }

    bool TypeKey(const std::string &key, ParticleType &t) {
        if (key == "texture") {
            if (!Arguments(1, 2)) return false;
            const std::string &name = line->words[1];
            if (name.size() > kMaxNameLength || !IsSafeTextureName(name))
                return Fail("the texture name \"" + name + "\" is not a plain relative file name");
            t.texture = name;
            // Number writes a float, so the size goes through a local that starts at the current
            // frame size. With no second value it passes the whole-number test unchanged, while
            // 32.5 is refused.
            float size = float(t.frameSize);
            if (line->words.size() > 2 && !Number(2, size, 1, 256)) return false;
            if (size != std::floor(size)) return Fail("the frame size must be a whole number");
            t.frameSize = int(size);
            return true;
        }
        if (key == "additive") return Arguments(1, 1) && Flag(1, t.additive);
        if (key == "rate") return Arguments(1, 1) && Number(1, t.rate, 0, 10000);
        if (key == "life") return OneOrTwo(t.life, t.lifeVariation, 0.01f, 60, 0, 60);
        if (key == "area")
            return Arguments(2, 2) && Number(1, t.areaWidth, 0, 1e5f) && Number(2, t.areaHeight, 0, 1e5f);
        if (key == "direction") return OneOrTwo(t.direction, t.spread, -3600, 3600, 0, 360);
        if (key == "speed") return OneOrTwo(t.speed, t.speedVariation, -1e5f, 1e5f, 0, 1e5f);
        if (key == "gravity")
            return Arguments(2, 2) && Number(1, t.gravityX, -1e5f, 1e5f) &&
                   Number(2, t.gravityY, -1e5f, 1e5f);
        if (key == "size")
            return Arguments(2, 2) && Number(1, t.sizeStart, 0, 4096) && Number(2, t.sizeEnd, 0, 4096);
        if (key == "spin") return OneOrTwo(t.spin, t.spinVariation, -1e5f, 1e5f, 0, 1e5f);
        if (key == "color") {
            if (!Arguments(2, 2)) return false;
            if (!ReadColor(line->words[1], t.colorStart) || !ReadColor(line->words[2], t.colorEnd))
                return Fail("colours are written 0xAARRGGBB");
            return true;
        }
        return Fail("unknown particle setting \"" + key + "\"");
    }

    EffectFile &out;
    // Null between emitters; otherwise the last element of out.emitters.
    EmitterDescription *emitter = nullptr;
    // Points into the vector given to Read, which must outlive the call.
    const Line *line = nullptr;
    std::string reason;
};

} // namespace

std::string TooLargeError() {
    return "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
}

bool IsSafeTextureName(const std::string &name) {
    if (name.empty()) return false;
    size_t start = 0;
    // The "<=" lets a trailing slash count: "a/" yields "a", then an empty component at start 2,
    // and is refused. A leading slash fails the same way, while "a/b" ends with start at 4.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part)
            if (!IsNameChar(c) && c != ' ') return false;
        start = end + 1;
    }
    return true;
}

bool ParseEffectFile(const uint8_t *data, size_t size, EffectFile &out, std::string &error) {
    // Cleared before any check, so every failure leaves the caller an empty result, whatever it
    // held before.
    out = EffectFile();
    error.clear();
    if (size > kMaxFileBytes) {
        error = TooLargeError();
        return false;
    }
    const char *text = reinterpret_cast<const char *>(data);
    for (size_t i = 0; i < size; ++i)
        if (text[i] == '\0') {
            error = "the file is not text";
            return false;
        }
    EffectFile file;
    Reader reader(file);
    if (!reader.Read(SplitLines(text, size), error)) return false;
    // The texture may come on any line of its type, so its absence is tested once the whole file
    // is read.
    for (const EmitterDescription &e : file.emitters)
        for (const ParticleType &t : e.types)
            if (t.texture.empty()) {
                error = "a particle type of \"" + e.name + "\" has no texture";
                return false;
            }
    out = std::move(file);
    return true;
}

} // namespace Host::Particles
