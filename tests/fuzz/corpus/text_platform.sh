#!/usr/bin/env bash
# Regenerates the corpora of the xml_reader, text_encoding and binary_buffer fuzz targets:
#   bash tests/fuzz/corpus/text_platform.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$here/xml_reader" "$here/text_encoding" "$here/binary_buffer"
put() { printf "$2" >"$here/$1"; }

# XML: the dialect's corners, every encoding, every error.
put xml_reader/document.xml '<?xml version="1.0"?>\n<root a="1" b='"'"'x'"'"'>\n  <item name="one"/>\n  text  here\n</root>\n'
put xml_reader/self_closing.xml '<a><b/><c /><d e="1"/><f g="2/"><h i/></a>'
put xml_reader/attributes.xml '<a b = "1" c="" d b="2" e="1"f="2" t="&lt;&amp;&quot;&apos;&nbsp;&cr;&x;&#65;"/>'
put xml_reader/text.xml '<a>  x \t y\xa0z "q <b> " &amp; &unknown; &more</a>'
put xml_reader/comment.xml '<a><!-- c <b> --><!--x--></a>'
put xml_reader/doctype.xml '<!DOCTYPE x>\n<a/>'
put xml_reader/utf8_bom.xml '\xef\xbb\xbf<t v="\xc3\xa9">\xd0\x96\xf0\x9f\x98\x80\xed\xa0\xbd\xed\xb8\x80</t>'
put xml_reader/utf16le.xml '\xff\xfe<\0t\0>\0\x3d\xd8\x00\xde<\0/\0t\0>\0'
put xml_reader/utf16be.xml '\xfe\xff\0<\0t\0>\xd8\x3d\xde\x00\0<\0/\0t\0>'
put xml_reader/errors.xml '<a>\n<b>\n</a>'
put xml_reader/unexpected.xml '<a>\n<b<c> x > y\x01'
put xml_reader/eof.xml '<a>\n<b'
put xml_reader/marks_only.xml '\xff\xfe\xff\xfe'
# 300 levels of elements: deeper than the reader takes.
put xml_reader/deep.xml "$(for i in $(seq 300); do printf '<e>\\n'; done)"

# Text: the first byte is the encoding (0..5, 6 is unknown), the rest the text.
put text_encoding/latin1.bin '\x00ab cd\xe9\nef'
put text_encoding/utf8.bin '\x01a\xc3\xa9 \xe2\x82\xac\xf0\x9f\x98\x80\n\xe3\x81\x82\xe3\x81\x84\xe3\x80\x82 x'
put text_encoding/utf8_broken.bin '\x01\x80\xc3\xff\xe2\x82\xf8\x88\x80'
put text_encoding/utf16le.bin '\x03a\0 \0\x3d\xd8\x00\xde\x00\xde\x3d\xd8\n\0b\0'
put text_encoding/utf16be.bin '\x04\0a\xd8\x3d\xde\x00\xd8\x00\0\n'
put text_encoding/utf32.bin '\x05\x00\xf6\x01\x00 \0\0\0\xff\xff\xff\xff'
put text_encoding/unknown.bin '\x06abc'

# Binary buffer: a starting bit offset, then selector bytes (odd: a string follows) and strings as
# the writer stores them (unit count, low byte first, then UTF-8).
put binary_buffer/strings.bin '\x00\x01\x03\x00abc\x01\x00\x00\x01\x02\x00\xc3\xa9\xe2\x82\xac'
put binary_buffer/surrogates.bin '\x00\x01\x02\x00\xed\xa0\xbd\xed\xb8\x80\x01\x01\x00\xef\xbf\xbf'
put binary_buffer/four_byte.bin '\x03\x01\x02\x00\xf0\x9f\x98\x80'
put binary_buffer/broken.bin '\x00\x01\x03\x00\xc3\xed\xa0\x80\x01\x05\x00ab'
put binary_buffer/long_count.bin '\x00\x01\x40\x9cab'
