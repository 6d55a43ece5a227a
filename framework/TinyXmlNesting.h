// How deep the elements of an XML text nest as TinyXML reads it, learnt before TinyXML is given the
// text. TinyXML reads each nested element with a call of its own, so a text nesting a few thousand
// levels overflows the stack; the texture atlas reader, its one user, refuses such a text first.
#pragma once

#include <string>

namespace Mire {

// The deepest level of elements in text (the root is level 1), following TinyXML's reading to the
// letter; counting stops at limit + 1, and where TinyXML stops at an error. text must end with four
// zero bytes, which TinyXML is given too: a UTF-8 lead byte at the end takes the bytes after it along.
int TinyXmlDepth(const std::string &text, int limit);

} // namespace Mire
