#include "framework/TinyXmlNesting.h"

#include <cctype>
#include <cstring>

namespace Mire {

namespace {

// TinyXML's reading, step by step as TinyXML takes it (a document's nodes, an element's tag and its
// content, each kind of node), building nothing but the depth. Its lexical rules are kept exactly,
// quirks included, as a file could otherwise hide its nesting from the count: only the quoted values of
// a declaration's version, encoding and standalone are read as quoted; a numeric character reference
// runs to the next ';' anywhere; in UTF-8 (after a byte-order mark, or a first declaration that names
// no encoding or UTF-8) a lead byte takes up to three bytes after it along, a '<' or a quote too. Each
// step returns where TinyXML goes on, or null where TinyXML stops with an error.
class Reading {
public:
    explicit Reading(int limit) : limit(limit) {}

    int Document(const char *p) {
        bool decided = false; // whether the encoding is known
        if (Byte(p[0]) == 0xEF && Byte(p[1]) == 0xBB && Byte(p[2]) == 0xBF) {
            utf8 = true;
            decided = true;
        }
        for (p = Skip(p); p && *p == '<' && deepest <= limit;) {
            if (Equal(p, "<?xml", true)) {
                std::string encoding;
                p = Declaration(p, encoding);
                if (!decided) {
                    decided = true;
                    utf8 = encoding.empty() || Equal(encoding.c_str(), "UTF-8", true) ||
                           Equal(encoding.c_str(), "UTF8", true);
                }
            } else {
                p = Node(p);
            }
            p = Skip(p);
        }
        return deepest;
    }

private:
    static unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
    static bool White(char c) { return std::isspace(Byte(c)) || c == '\n' || c == '\r'; }
    // Every byte from 127 up counts as a letter.
    static bool Letter(char c) { return Byte(c) >= 127 || std::isalpha(Byte(c)); }
    static bool NameChar(char c) {
        return Byte(c) >= 127 || std::isalnum(Byte(c)) || c == '_' || c == '-' || c == '.' || c == ':';
    }

    // Whether the text at p begins with tag.
    static bool Equal(const char *p, const char *tag, bool ignoreCase) {
        if (!p || !*p) return false;
        for (; *p && *tag; ++p, ++tag) {
            const bool same = ignoreCase ? std::tolower(Byte(*p)) == std::tolower(Byte(*tag)) : *p == *tag;
            if (!same) return false;
        }
        return *tag == 0;
    }

    // Past white space (and, in UTF-8, byte-order marks); null at the end of the text.
    const char *Skip(const char *p) const {
        if (!p || !*p) return nullptr;
        while (*p) {
            const unsigned char *u = reinterpret_cast<const unsigned char *>(p);
            if (utf8 && u[0] == 0xEF &&
                ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)))) {
                p += 3;
            } else if (White(*p)) {
                ++p;
            } else {
                break;
            }
        }
        return p;
    }

    static const char *Name(const char *p, std::string *name = nullptr) {
        if (!p || !*p || !(Letter(*p) || *p == '_')) return nullptr;
        const char *start = p;
        while (NameChar(*p))
            ++p;
        if (name) name->assign(start, p);
        return p;
    }

    // A reference at p ('&'): a numeric one runs to the next ';' and is checked only back to its last
    // 'x' (or '#'); a name is one of the five, and any other '&' stands for nothing. value receives
    // its character, as a byte.
    static const char *Reference(const char *p, std::string *value) {
        if (p[1] == '#' && p[2]) {
            const bool hex = p[2] == 'x';
            if (hex && !p[3]) return nullptr;
            const char *end = std::strchr(p + (hex ? 3 : 2), ';');
            if (!end) return nullptr;
            unsigned long code = 0, scale = 1;
            for (const char *q = end - 1; *q != (hex ? 'x' : '#'); --q, scale *= hex ? 16 : 10) {
                if (*q >= '0' && *q <= '9')
                    code += scale * static_cast<unsigned long>(*q - '0');
                else if (hex && *q >= 'a' && *q <= 'f')
                    code += scale * static_cast<unsigned long>(*q - 'a' + 10);
                else if (hex && *q >= 'A' && *q <= 'F')
                    code += scale * static_cast<unsigned long>(*q - 'A' + 10);
                else
                    return nullptr;
            }
            if (value) value->push_back(static_cast<char>(code));
            return end + 1;
        }
        static const char *const kNames[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
        static const char kChars[] = {'&', '<', '>', '"', '\''};
        for (int i = 0; i < 5; ++i) {
            const size_t length = std::strlen(kNames[i]);
            if (std::strncmp(kNames[i], p, length) != 0) continue;
            if (value) value->push_back(kChars[i]);
            return p + length;
        }
        return p + 1;
    }

    // One character of a text or a quoted value.
    const char *Char(const char *p, std::string *value) const {
        const unsigned char lead = Byte(*p);
        const int length = !utf8 || lead < 0xC2 || lead > 0xF4 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length > 1) return p + length;
        if (*p == '&') return Reference(p, value);
        if (value) value->push_back(*p);
        return p + 1;
    }

    // Characters up to end and past it; null when the text ends first or right after it. trim: the
    // text of an element, whose white space is passed over a byte at a time.
    const char *Text(const char *p, const char *end, bool trim, std::string *value) const {
        if (trim) p = Skip(p);
        while (p && *p && !Equal(p, end, false))
            p = trim && White(*p) ? p + 1 : Char(p, value);
        if (p && *p) p += std::strlen(end);
        return p && *p ? p : nullptr;
    }

    // name = value, the value quoted or up to a space, '/' or '>' (where a quote is an error).
    const char *Attribute(const char *p, std::string *value) const {
        p = Name(Skip(p));
        p = Skip(p);
        if (!p || *p != '=') return nullptr;
        p = Skip(p + 1);
        if (!p) return nullptr;
        if (*p == '"' || *p == '\'') {
            const char end[] = {*p, 0};
            return Text(p + 1, end, false, value);
        }
        for (; *p && !White(*p) && *p != '/' && *p != '>'; ++p) {
            if (*p == '"' || *p == '\'') return nullptr;
            if (value) value->push_back(*p);
        }
        return p;
    }

    // "<?xml" up to the first '>' outside the values of version, encoding and standalone; anything else
    // in it is passed over up to a space or a '>'. encoding receives the last encoding's value.
    const char *Declaration(const char *p, std::string &encoding) const {
        for (p += 5; p && *p;) {
            if (*p == '>') return p + 1;
            p = Skip(p);
            if (Equal(p, "version", true) || Equal(p, "standalone", true)) {
                p = Attribute(p, nullptr);
            } else if (Equal(p, "encoding", true)) {
                encoding.clear();
                p = Attribute(p, &encoding);
            } else {
                while (p && *p && *p != '>' && !White(*p))
                    ++p;
            }
        }
        return nullptr;
    }

    // A node that begins with '<' at p.
    const char *Node(const char *p) {
        if (Equal(p, "<?xml", true)) {
            std::string encoding;
            return Declaration(p, encoding);
        }
        if (Equal(p, "<!--", false)) {
            for (p += 4; *p && !Equal(p, "-->", false);)
                ++p;
            return *p ? p + 3 : p;
        }
        if (Equal(p, "<![CDATA[", false)) {
            for (p += 9; *p && !Equal(p, "]]>", false);)
                ++p;
            return *p && p[3] ? p + 3 : nullptr;
        }
        if (!Equal(p, "<!", false) && (Letter(p[1]) || p[1] == '_')) return Element(p);
        // Anything else runs to the first '>'.
        for (++p; *p && *p != '>';)
            ++p;
        return *p ? p + 1 : p;
    }

    // An element at p ('<'): its tag, then its content and end tag one level deeper.
    const char *Element(const char *p) {
        if (depth == limit) {
            deepest = limit + 1;
            return nullptr;
        }
        if (depth + 1 > deepest) deepest = depth + 1;
        std::string name;
        p = Name(Skip(p + 1), &name);
        while (p && *p) {
            p = Skip(p);
            if (!p) return nullptr;
            if (*p == '/') return p[1] == '>' ? p + 2 : nullptr;
            if (*p == '>') {
                ++depth;
                p = Content(p + 1);
                --depth;
                const std::string end = "</" + name;
                if (!Equal(p, end.c_str(), false)) return nullptr;
                p = Skip(p + end.size());
                return p && *p == '>' ? p + 1 : nullptr;
            }
            p = Attribute(p, nullptr);
        }
        return nullptr;
    }

    // An element's content, up to the "</" of its end tag.
    const char *Content(const char *p) {
        for (p = Skip(p); p && *p; p = Skip(p)) {
            if (*p != '<') {
                p = Text(p, "<", true, nullptr);
                if (p) --p; // back to the '<'
            } else if (Equal(p, "</", false)) {
                return p;
            } else {
                p = Node(p);
            }
            if (deepest > limit) return nullptr;
        }
        return p;
    }

    const int limit;
    bool utf8 = false;
    int depth = 0;   // elements open around the reading
    int deepest = 0; // the deepest level met
};

} // namespace

int TinyXmlDepth(const std::string &text, int limit) {
    return Reading(limit).Document(text.c_str());
}

} // namespace Mire
