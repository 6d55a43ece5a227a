#!/usr/bin/env bash
# Regenerates the corpus of the scene_file fuzz target with the mire-btl tool:
#   bash tests/fuzz/corpus/scene_file.sh build/test/tools/mire-btl
set -euo pipefail
tool=${1:?usage: $0 PATH/TO/mire-btl}
out="$(cd "$(dirname "$0")" && pwd)/scene_file"
mkdir -p "$out"
btl() { "$tool" - "$out/$1"; }

btl every_type.btl <<'EOF2'
node
  0 text "TextObj"
  1 text "CH1-Hall_title_o"
  3 float 512
  4 float 384
  5 float 64
  6 float 32
  7 int 3
  13 flag
  10 pair 0.25 -0.75
  49 bytes 255 128 0 200
  43 text "TITLE_KEY"
  56 pair 5 6
end
node
  0 text "VertexAnimObj"
  1 text "door"
  2 text "DOOR_01"
  33 text "always"
  1 text "door_again"
end
EOF2

btl unknown_and_wrong.btl <<'EOF2'
node
  1 text "kept"
  57 int 5
  200 text "junk"
end
node
  1 text "dropped"
  7 float 2
end
node
  1 text "never read"
end
EOF2

btl cut.btl <<'EOF2'
node
  1 text "whole"
end
node
  2 text "cut short"
end
truncate 20
EOF2

btl count_only.btl <<'EOF2'
count 3
EOF2
