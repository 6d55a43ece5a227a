#!/usr/bin/env python3
# Regenerates the corpus of the properties_binary fuzz target: python3 tests/fuzz/corpus/properties_binary.py
import os, struct
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'properties_binary')
os.makedirs(out, exist_ok=True)
def s(t):  # UTF-16 unit count, then UTF-8 (BMP only here)
    return struct.pack('<H', len(t)) + t.encode('utf-8')
def blk(t, entries):
    return struct.pack('<ii', t, len(entries)) + b''.join(entries)
def put(name, data):
    open(os.path.join(out, name), 'wb').write(data)
put('settings.bin', b'skbp' + blk(2, [s('MusicVolume') + struct.pack('<i', 80), s('neg') + struct.pack('<i', -5)])
    + blk(1, [s('IsWindowed') + b'\x01']) + blk(3, [s('Gamma') + struct.pack('<d', 1.5)])
    + blk(0, [s('Title') + s('a&lt;b &amp; c'), s('Wide') + s('\u4e2d')])
    + blk(4, [s('Recent') + struct.pack('<i', 2) + s('one') + s('t&lt;wo'), s('Empty') + struct.pack('<i', 0)]))
put('stray_type.bin', b'skbp' + struct.pack('<i', 9) + blk(1, [s('a') + b'\x07']))
put('truncated.bin', b'skbp' + struct.pack('<ii', 0, 3) + s('s') + s('t'))
put('bad_header.bin', b'skbX' + struct.pack('<i', 2))
put('huge_counts.bin', b'skbp' + struct.pack('<ii', 4, 0x7fffffff) + s('v') + struct.pack('<i', 0x7fffffff) + s('x'))
# Bytes beyond U+10FFFF inside a string: each reads as one U+FFFD and is written back as such.
put('beyond_unicode.bin', b'skbp' + blk(0, [s('k') + struct.pack('<H', 6) + b'a\xf5\x80\xf4\x90b']))
