#!/usr/bin/env bash
# Regenerates the corpus of the btl_reader fuzz target with the mire-btl tool:
#   bash tests/fuzz/corpus/btl_reader.sh build/test/tools/mire-btl
set -euo pipefail
tool=${1:?usage: $0 PATH/TO/mire-btl}
out="$(cd "$(dirname "$0")" && pwd)/btl_reader"
mkdir -p "$out"
btl() { "$tool" - "$out/$1"; }

btl every_type.btl <<'EOF'
node
  0 flag
  1 int -123456
  2 float 2.5
  3 text "Scenes/Hall/door"
  4 pair 1.5 -2.25
  5 bytes 16 32 48 255
  3 text "repeated key, later wins"
end
node
end
node
  9 text ""
  10 pair 0 0
end
EOF

btl scene.btl <<'EOF'
count 2
node
  0 text "AnimSprite"
  1 text "HALL_DOOR"
  2 text "Scenes/Hall/door"
  3 float 512
  4 float 384
  7 int 3
  14 flag
  49 bytes 255 128 0 200
  56 pair 0.5 0.5
end
node
  0 text "Catcher"
  1 text "HALL_EXIT"
  9 text "10,10;200,10;200,300"
  10 pair -0.25 0.75
  16 int 2
end
EOF

btl animation.btl <<'EOF'
node
  0 text "door_01"
  1 pair 120.5 64
  2 pair 32 48
end
node
  0 text "door_02"
  1 pair 121 64
end
EOF

btl atlas.btl <<'EOF'
node
  0 text "cell_a"
  1 pair 0 0
  2 pair 0.5 0.5
  4 text "0,0;1,0;1,1"
end
node
  0 text "cell_b"
  1 pair 0.5 0
  3 text "masks/cell_b.msk"
  2 text "wrong type"
end
EOF

btl unknown_keys.btl <<'EOF'
node
  1 int 5
  200 text "\xff\x01"
  201 9
  202 int -1
  203 bytes 255 255 255 255
  3 text "kept"
end
EOF

btl wrong_type.btl <<'EOF'
node
  3 text "first"
  1 float 2
end
node
  1 int 1
end
EOF

btl truncated_text.btl <<'EOF'
node
  1 int 2
end
node
  3 text "cut short"
end
truncate 18
EOF

btl short.btl <<'EOF'
truncate 2
EOF

btl count_only.btl <<'EOF'
count 7
EOF

btl empty_nodes.btl <<'EOF'
count -1
raw ff ff ff ff 00
EOF
