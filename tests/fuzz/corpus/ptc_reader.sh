#!/usr/bin/env bash
# Regenerates the corpus of the ptc_reader fuzz target: effect files of the particle library, valid
# ones (every setting, several emitters and types, extreme accepted values) and malformed ones.
#   bash tests/fuzz/corpus/ptc_reader.sh
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/ptc_reader"
mkdir -p "$out"
put() { cat > "$out/$1"; }

put every_setting.ptc <<'PTC'
ptc 1
# every setting once
emitter fountain
  position 512 384 0
  duration 2.5
  loop 0
  interval1 1.5
  scale 1.25
  type
    texture spark.png 16
    additive 1
    rate 60
    life 1.2 0.4
    area 40 10
    direction -15 45
    speed 120 30
    gravity 0 90
    size 12 2
    spin 180 60
    color 0xFFFFE080 0x00FF4000
  type
    texture smoke/puff.png
    rate 8
    life 3
    speed 20
    color 0x80808080 0x00404040
end
emitter second
  type
    texture spark.png 16
end
PTC

put extremes.ptc <<'PTC'
ptc 1
emitter storm
  duration 0.01
  scale 100
  type
    texture a.png 256
    rate 10000
    life 60 60
    area 100000 100000
    speed -100000 100000
    gravity -100000 100000
    size 4096 0
    spin 100000 100000
end
PTC

put empty_emitter.ptc <<'PTC'
ptc 1
emitter nothing
end
PTC

printf 'ptc 1\r\nemitter crlf\r\n  type\r\n    texture x.png\r\nend\r\n' > "$out/crlf.ptc"
printf 'ptc 1\nemitter a\n  type\n    texture ../secret.png\nend\n' > "$out/escaping_texture.ptc"
printf 'ptc 1\nemitter a\n  duration inf\nend\n' > "$out/infinite.ptc"
printf 'ptc 1\nemitter a\n  type\n    texture x.png\n' > "$out/no_end.ptc"
printf 'ptc 1\nemitter a\0b\nend\n' > "$out/nul.ptc"
printf 'ptc 1\nemitter a\n  color 0xGG000000 0x00000000\nend\n' > "$out/bad_colour.ptc"
printf 'PTC 1\n' > "$out/wrong_magic.ptc"
: > "$out/empty.ptc"
