#!/usr/bin/env bash
# Regenerates the corpus of the glyph_table fuzz target:
#   bash tests/fuzz/corpus/glyph_table.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)/glyph_table"
mkdir -p "$here"
put() { printf '%s' "$2" >"$here/$1"; }

put font.xml '<?xml version="1.0"?>
<GlyphFont name="F" style="B" size="14" ascent="11" descent="3" height="17" kerning="1">
  <ImagePlanes><Plane id="0" path="page0.png"/><Plane id="1" path="page1.png"/></ImagePlanes>
  <FontTable>
    <Char code="A" graphic_id="0" sx1="1" sy1="1" sx2="8" sy2="12" advance="8" x_offset="0" y_offset="2"/>
    <Char code="&nbsp;" graphic_id="0" sx1="10" sy1="1" sx2="10" sy2="1" advance="4"/>
    <Char code="1" graphic_id="1" sx1="1" sy1="1" sx2="7" sy2="11" advance="8" x_offset="1" y_offset="-1"/>
  </FontTable>
</GlyphFont>'
put empty_code.xml '<GlyphFont><FontTable><Char code="" advance="3"/><Char code="B" advance="5"/></FontTable></GlyphFont>'
put pages_out_of_range.xml '<GlyphFont><ImagePlanes><Plane id="8" path="x.png"/><Plane id="-1" path="y"/></ImagePlanes><FontTable><Char code="A" graphic_id="8" advance="9"/><Char code="A" graphic_id="0" advance="4"/><Char code="B" graphic_id="-2147483648"/></FontTable></GlyphFont>'
put numbers.xml '<GlyphFont ascent=" 7px" descent="99999999999" height="-x" size="0x10"><FontTable><Char code="AB" sx1="10,5" sy1="-1.25" sx2="1e9" sy2="." advance="340282366920938463463374607431768211456" x_offset="-" y_offset="nan"/></FontTable></GlyphFont>'
put duplicates.xml '<GlyphFont><FontTable><Char code="A" advance="1"/><Char code="A" advance="2"/><Char code="&amp;"/><Char code="&lt;"/></FontTable><FontTable><Char code="A"/></FontTable></GlyphFont>'
put outside_table.xml '<GlyphFont><Char code="Z" advance="3"/><FontTable></FontTable><Char code="Y"/><Plane id="0" path="p"/></GlyphFont>'
put broken.xml '<GlyphFont height="10"><FontTable><Char code="A" advance="5"/><Char code="B"'
printf '\xef\xbb\xbf<GlyphFont><FontTable><Char code="\xc3\xa9" advance="6"/><Char code="\xf0\x9f\x98\x80" advance="7"/><Char code="\xe4\xb8\x80" advance="8"/></FontTable></GlyphFont>' >"$here/utf8_codes.xml"
