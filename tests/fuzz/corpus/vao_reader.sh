#!/usr/bin/env bash
# Regenerates the corpus of the vao_reader fuzz target with the mire-vao tool:
#   bash tests/fuzz/corpus/vao_reader.sh build/test/tools/mire-vao
set -euo pipefail
tool=${1:?usage: $0 PATH/TO/mire-vao}
out="$(cd "$(dirname "$0")" && pwd)/vao_reader"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A source of FRAMES frames of the triangles given as "x z" pairs (each triangle at one depth).
source() { # name version frames triangles...
    local name=$1 version=$2 frames=$3
    shift 3
    local tris=("$@") n=${#@}
    {
        echo "<animation version=\"$version\" frames_count=\"$frames\" fps=\"25\" numFaces=\"$n\" texture_name=\"door.png\">"
        echo "<texture_coords>"
        for ((i = 0; i < n * 3; i++)); do echo "<coord u=\"0.$i\" v=\"0.5\"/>"; done
        echo "</texture_coords>"
        echo "<world_center_object xCenter=\"512\" yCenter=\"384\" sizeX=\"100\" sizeY=\"80\"/>"
        for ((f = 0; f < frames; f++)); do
            echo "<frame alpha=\"0.$((9 - f))\">"
            for t in "${tris[@]}"; do
                set -- $t
                echo "<vertex x=\"$(($1 + f))\" y=\"0\" z=\"$2\"/><vertex x=\"$(($1 + 10))\" y=\"5\" z=\"$2\"/><vertex x=\"$1\" y=\"10\" z=\"$2\"/>"
            done
            echo "</frame>"
        done
        echo "</animation>"
    } > "$work/$name.xml"
    "$tool" "$work/$name"
    cp "$work/$name.vao" "$out/$name.vao"
}

source mesh_v10 1.0 3 "0 5" "20 1"
source markers_v11 1.1 4 "0 -200" "20 3" "40 -300" "60 1"
source no_markers_v11 1.1 2 "0 0"
source empty_mesh_v11 1.1 1

# Damaged: cut inside the corners, one byte too many, a corner index out of range, a huge count.
head -c 150 "$out/mesh_v10.vao" > "$out/cut.vao"
{ cat "$out/markers_v11.vao"; printf '\0'; } > "$out/long.vao"
{ head -c 93 "$out/no_markers_v11.vao"; printf '\x63\0\0\0'; tail -c +98 "$out/no_markers_v11.vao"; } > "$out/bad_index.vao"
{ head -c 8 "$out/mesh_v10.vao"; printf '\xff\xff\xff\x7f'; tail -c +13 "$out/mesh_v10.vao"; } > "$out/huge_frames.vao"
printf 'VERSION:1.1' > "$out/tag_only.vao"
# A version 1.0 header of no faces with 0x52010000 frames: 82 bytes that back no frame at all.
{ head -c 8 /dev/zero; printf '\0\0\x01\x52'; head -c 70 /dev/zero; } > "$out/unbacked_frames_v10.vao"
