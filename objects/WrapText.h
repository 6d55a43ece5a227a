// Line wrapping of texts for the monologues and the video subtitles: between any two characters for
// Japanese (a full stop or exclamation mark never starts a line), at blanks for every other language.
// The wrapping itself takes any measure of a line; Mire::WrapTextForLanguage measures with a scene text.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Mire {

class Text;

// The width of one line of text.
using LineMeasure = std::function<float(const std::wstring &line)>;

// Lines end where the next character would start beyond the width (measured before it is added), at a
// line feed, or never before ".", U+3002 or U+FF01. Appends to lines.
void WrapByCharacters(std::vector<std::wstring> &lines, const std::wstring &text, float maxWidth,
                      const LineMeasure &measure);
// Lines end at blanks; a word wider than the width stands alone. Appends to lines.
void WrapAtBlanks(std::vector<std::wstring> &lines, const std::wstring &text, float maxWidth,
                  const LineMeasure &measure);
// True for the language codes whose texts break between characters: "jp", and "jap" as the string
// table names Japanese.
bool WrapsByCharacters(const std::wstring &language);

// Empties lines and fills them with the text wrapped to maxWidth. The measuring text must have its font
// and size; its own text is overwritten. With measureByCharacters (and always for Japanese) a line is
// as wide as the sum of its characters plus letterSpacing between neighbours.
void WrapTextForLanguage(std::vector<std::wstring> &lines, Text *measuringText, const std::wstring &language,
                         const std::wstring &text, float maxWidth, bool measureByCharacters,
                         float letterSpacing);
// The width of the measuring text's current text as single characters plus the spacing between them;
// the text is left as it was.
float MeasureTextSpaced(Text *measuringText, float spacing);

} // namespace Mire
