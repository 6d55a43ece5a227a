/*
 * Turns a line-based text description into the bytes of a node file. CompileBTLText cuts the
 * source into lines, Tokenize splits each into tokens, and Compiler checks them and passes the
 * values to its BTLWriter. The writer only appends to a body buffer; Finish puts the node count in
 * front and applies a requested cut, so count and truncate may be given at any point. The first
 * mistake stops the compilation and is reported with its line number.
 */
#include "framework/BTLWriter.h"

#include "framework/BTLParser.h"

#include <charconv>
#include <cstring>
#include <limits>

// Shifting the value, rather than copying its memory, gives little-endian order on any host:
// 0x01020304 is appended as 04 03 02 01.
void BTLWriter::PutU32(uint32_t value) {
    for (int i = 0; i < 4; ++i)
        mBody.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copies the bit pattern instead of converting the number, so 1.0 (0x3F800000) becomes 00 00 80
// 3F.
void BTLWriter::PutF32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(bits);
}

// Every attribute starts with these two bytes. The key isn't checked here: a caller passing 255
// would write the byte that ends a node.
void BTLWriter::Typed(uint8_t key, uint8_t type) {
    mBody.push_back(key);
    mBody.push_back(type);
}

void BTLWriter::Flag(uint8_t key) {
    Typed(key, BTL_TYPE_FLAG);
}

void BTLWriter::Int(uint8_t key, int32_t value) {
    Typed(key, BTL_TYPE_INT);
    PutU32(static_cast<uint32_t>(value));
}

void BTLWriter::Float(uint8_t key, float value) {
    Typed(key, BTL_TYPE_FLOAT);
    PutF32(value);
}

void BTLWriter::Text(uint8_t key, std::string_view text) {
    Typed(key, BTL_TYPE_TEXT);
    mBody.insert(mBody.end(), text.begin(), text.end());
    mBody.push_back(0);
}

void BTLWriter::Pair(uint8_t key, float x, float y) {
    Typed(key, BTL_TYPE_PAIR);
    PutF32(x);
    PutF32(y);
}

void BTLWriter::Bytes(uint8_t key, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    Typed(key, BTL_TYPE_BYTES);
    mBody.insert(mBody.end(), {b0, b1, b2, b3});
}

// The only place the node tally grows. A 255 appended through Raw ends a node for the reader but
// isn't counted.
void BTLWriter::EndNode() {
    mBody.push_back(BTL_NODE_END);
    ++mNodes;
}

void BTLWriter::Raw(const std::vector<uint8_t> &bytes) {
    mBody.insert(mBody.end(), bytes.begin(), bytes.end());
}

void BTLWriter::SetCount(int32_t count) {
    mHasCount = true;
    mCount = count;
}

void BTLWriter::Truncate(size_t size) {
    mHasTruncate = true;
    mTruncate = size;
}

std::vector<uint8_t> BTLWriter::Finish() const {
    // The cast keeps the bits of a negative count, so -1 is written as four FF bytes.
    const uint32_t count = static_cast<uint32_t>(mHasCount ? mCount : mNodes);
    std::vector<uint8_t> bytes;
    bytes.reserve(4 + mBody.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(count >> (8 * i)));
    bytes.insert(bytes.end(), mBody.begin(), mBody.end());
    // The size covers the four count bytes too: 6 keeps the count and two body bytes, 0 gives an
    // empty file. A size at or past the end changes nothing, so the file is never padded.
    if (mHasTruncate && mTruncate < bytes.size()) bytes.resize(mTruncate);
    return bytes;
}

namespace {

// The quoted mark keeps "12" in quotes apart from the number 12, and lets an empty text count as a
// value.
struct Token {
    std::string text;
    bool quoted = false;
};

// A carriage return counts as space, so lines ending in CR LF compile the same. The newline isn't
// listed because CompileBTLText has already split on it.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits one line into words and quoted texts; '#' outside quotes starts a comment.
bool Tokenize(std::string_view line, std::vector<Token> &tokens, std::string &error) {
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (IsSpace(c)) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token token{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    token.text.push_back(d);
                    continue;
                }
                // A backslash as the last character leaves the text unclosed, and the check after
                // the loop reports it.
                if (i >= line.size()) break;
                const char e = line[i++];
                switch (e) {
                case '\\':
                case '"':
                    token.text.push_back(e);
                    break;
                case 'n':
                    token.text.push_back('\n');
                    break;
                case 't':
                    token.text.push_back('\t');
                    break;
                case 'r':
                    token.text.push_back('\r');
                    break;
                case 'x': {
                    // Both digits are tested against the line's end before reading. "\x41" gives 4
                    // * 16 + 1 = 65, the letter A.
                    const int hi = i < line.size() ? HexDigit(line[i]) : -1;
                    const int lo = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
                    if (hi < 0 || lo < 0) {
                        error = "\\x needs two hexadecimal digits";
                        return false;
                    }
                    token.text.push_back(static_cast<char>(hi * 16 + lo));
                    i += 2;
                    break;
                }
                default:
                    error = std::string("unknown escape \\") + e;
                    return false;
                }
            }
            if (!closed) {
                error = "text without its closing quote";
                return false;
            }
            tokens.push_back(std::move(token));
        } else {
            const size_t start = i;
            // A quote or '#' also ends a word, so 5"ab" makes two tokens without a space between
            // them.
            while (i < line.size() && !IsSpace(line[i]) && line[i] != '#' && line[i] != '"')
                ++i;
            tokens.push_back(Token{std::string(line.substr(start, i - start)), false});
        }
    }
    return true;
}

// Needs at least one character after the prefix. A bare "0x" is therefore parsed as decimal and
// refused, because the 'x' is left over.
bool IsHex(const Token &token) {
    return token.text.size() > 2 && token.text[0] == '0' && (token.text[1] == 'x' || token.text[1] == 'X');
}

// An integer: optional '-' and decimal digits, or "0x" and hexadecimal digits (a bit pattern).
bool ParseInteger(const Token &token, int64_t low, int64_t high, int64_t &value) {
    if (token.quoted || token.text.empty()) return false;
    const char *first = token.text.data();
    const char *last = first + token.text.size();
    int base = 10;
    if (IsHex(token)) {
        first += 2;
        base = 16;
        // from_chars would accept a minus sign after the skipped prefix, so "0x-5" has to be
        // refused here.
        if (*first == '-') return false;
    }
    const auto [end, ec] = std::from_chars(first, last, value, base);
    // Leftover characters such as the 'a' in "12a" fail the end test, and a number too large for
    // 64 bits fails through ec.
    return ec == std::errc() && end == last && value >= low && value <= high;
}

// Decimals with '.' as the point, whatever the environment; exponents, "inf" and "nan" allowed.
bool ParseReal(const Token &token, float &value) {
    if (token.quoted || token.text.empty()) return false;
    const char *first = token.text.data();
    const char *last = first + token.text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last;
}

// The position of a name in the list is its type code, so the order must match the BTL_TYPE
// values. A plain number from 0 to 255 works as well, which makes "1" the same as "int" and lets
// unknown codes be written. Returns -1 for anything else.
int TypeCode(const Token &token) {
    static const char *const names[] = {"flag", "int", "float", "text", "pair", "bytes"};
    for (int i = 0; i < 6; ++i)
        if (!token.quoted && token.text == names[i]) return i;
    int64_t code = 0;
    return ParseInteger(token, 0, 255, code) ? static_cast<int>(code) : -1;
}

// Holds what must survive from one line to the next: the output so far, whether a node is open,
// and the last failure's message.
struct Compiler {
    BTLWriter writer;
    bool inNode = false;
    std::string error;

    bool Fail(const std::string &what) {
        error = what;
        return false;
    }

    bool Attribute(const std::vector<Token> &t) {
        int64_t key = 0;
        // 255 is excluded because it would be read as the end of the node.
        if (!ParseInteger(t[0], 0, 254, key)) return Fail("a key is a number from 0 to 254: " + t[0].text);
        if (t.size() < 2) return Fail("the key needs a type");
        const int type = TypeCode(t[1]);
        if (type < 0) return Fail("unknown type " + t[1].text);
        const uint8_t k = static_cast<uint8_t>(key);
        // Relies on the size check above; with fewer than two tokens this unsigned subtraction
        // would wrap around.
        const size_t values = t.size() - 2;
        // Each case calls this before touching t[2] and later tokens, since it is what guarantees
        // they exist.
        auto wantValues = [&](size_t n) {
            return values == n ? true
                               : Fail("type " + t[1].text + " takes " + std::to_string(n) + " value(s)");
        };
        switch (type) {
        case BTL_TYPE_INT: {
            int64_t v = 0;
            if (!wantValues(1)) return false;
            // The range spans signed and unsigned 32-bit values, but the upper half is open to
            // hexadecimal only. 0xFFFFFFFF is stored as -1, while decimal 4294967295 is refused.
            if (!ParseInteger(t[2], std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(),
                              v) ||
                (v > std::numeric_limits<int32_t>::max() && !IsHex(t[2])))
                return Fail("not a 32-bit integer: " + t[2].text);
            writer.Int(k, static_cast<int32_t>(static_cast<uint32_t>(v)));
            return true;
        }
        case BTL_TYPE_FLOAT: {
            float v = 0;
            if (!wantValues(1)) return false;
            if (!ParseReal(t[2], v)) return Fail("not a number: " + t[2].text);
            writer.Float(k, v);
            return true;
        }
        case BTL_TYPE_TEXT:
            if (!wantValues(1)) return false;
            if (!t[2].quoted) return Fail("a text is written in double quotes");
            writer.Text(k, t[2].text);
            return true;
        case BTL_TYPE_PAIR: {
            float x = 0, y = 0;
            if (!wantValues(2)) return false;
            if (!ParseReal(t[2], x) || !ParseReal(t[3], y)) return Fail("a pair is two numbers");
            writer.Pair(k, x, y);
            return true;
        }
        case BTL_TYPE_BYTES: {
            int64_t b[4] = {};
            if (!wantValues(4)) return false;
            for (int i = 0; i < 4; ++i)
                if (!ParseInteger(t[2 + static_cast<size_t>(i)], 0, 255, b[i]))
                    return Fail("bytes are four numbers from 0 to 255");
            writer.Bytes(k, static_cast<uint8_t>(b[0]), static_cast<uint8_t>(b[1]),
                         static_cast<uint8_t>(b[2]), static_cast<uint8_t>(b[3]));
            return true;
        }
        default: // flags and codes above 5: no value
            if (!wantValues(0)) return false;
            writer.Typed(k, static_cast<uint8_t>(type));
            return true;
        }
    }

    bool Statement(const std::vector<Token> &t) {
        // A quoted first token becomes an empty word, so "node" in quotes is no keyword; inside a
        // node it goes on to Attribute, which refuses it as a key.
        const std::string &word = t[0].quoted ? std::string() : t[0].text;
        if (word == "node") {
            if (t.size() != 1) return Fail("node stands alone on its line");
            if (inNode) return Fail("node inside a node: end the open one first");
            // Nothing is written here, as the format has no byte for the start of a node, only one
            // for its end.
            inNode = true;
            return true;
        }
        if (word == "end") {
            if (t.size() != 1) return Fail("end stands alone on its line");
            if (!inNode) return Fail("end without node");
            inNode = false;
            writer.EndNode();
            return true;
        }
        // Accepted inside or outside a node, like truncate; if repeated, the last one wins.
        if (word == "count") {
            int64_t v = 0;
            if (t.size() != 2 || !ParseInteger(t[1], std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max(), v))
                return Fail("count takes one 32-bit integer");
            writer.SetCount(static_cast<int32_t>(v));
            return true;
        }
        if (word == "truncate") {
            int64_t v = 0;
            if (t.size() != 2 || !ParseInteger(t[1], 0, std::numeric_limits<int32_t>::max(), v))
                return Fail("truncate takes one size in bytes");
            writer.Truncate(static_cast<size_t>(v));
            return true;
        }
        if (word == "raw") {
            std::vector<uint8_t> bytes;
            for (size_t i = 1; i < t.size(); ++i) {
                const int hi = t[i].text.size() == 2 && !t[i].quoted ? HexDigit(t[i].text[0]) : -1;
                // A failed first digit carries over into lo, so the single test below covers wrong
                // length, quotes and both digits.
                const int lo = hi >= 0 ? HexDigit(t[i].text[1]) : -1;
                if (lo < 0) return Fail("raw takes bytes as two hexadecimal digits each: " + t[i].text);
                bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
            }
            // Leaves inNode alone: a raw FF doesn't close the open node, which still needs its own
            // end.
            writer.Raw(bytes);
            return true;
        }
        if (!inNode) return Fail("an attribute outside a node: " + t[0].text);
        return Attribute(t);
    }
};

} // namespace

bool CompileBTLText(std::string_view source, std::vector<uint8_t> &bytes, std::string &error) {
    Compiler compiler;
    std::vector<Token> tokens;
    size_t lineNumber = 0;
    size_t start = 0;
    // Equality is allowed so that an empty source, or the empty rest after a final newline, still
    // passes through as a line.
    while (start <= source.size()) {
        const size_t newline = source.find('\n', start);
        const size_t stop = newline == std::string_view::npos ? source.size() : newline;
        ++lineNumber;
        std::string what;
        const bool ok = Tokenize(source.substr(start, stop - start), tokens, what) &&
                        (tokens.empty() || compiler.Statement(tokens));
        if (!ok) {
            // Tokenize fills what whenever it fails, so an empty what means the message is in the
            // compiler.
            error = "line " + std::to_string(lineNumber) + ": " + (what.empty() ? compiler.error : what);
            return false;
        }
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    if (compiler.inNode) {
        error = "line " + std::to_string(lineNumber) + ": the last node has no end";
        return false;
    }
    // Assigned only on success, so after a mistake the caller's bytes are unchanged.
    bytes = compiler.writer.Finish();
    return true;
}
