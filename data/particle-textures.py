#!/usr/bin/env python3
# Draws the placeholder textures of the particle effects in tree/particles/textures/ (committed PNGs):
# a soft round spark and a softer glow, white with the shape in the alpha channel, so the effects
# colour them. Run from this folder: python3 particle-textures.py
import math, os, struct, zlib

def png(path, size, falloff):
    rows = b""
    for y in range(size):
        rows += b"\x00"
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
            a = max(0.0, 1.0 - d) ** falloff
            rows += bytes((255, 255, 255, int(round(a * 255))))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tree", "particles", "textures")
os.makedirs(here, exist_ok=True)
png(os.path.join(here, "spark.png"), 16, 1.5)
png(os.path.join(here, "glow.png"), 32, 2.5)
