#!/usr/bin/env bash
# One set-up for a fresh Debian 12 machine: installs the missing Debian packages, configures and
# builds, then either runs the game (`game`, the default) or every test (`test`).
#   bash scripts/setup.sh game [game arguments]
#   bash scripts/setup.sh test [ctest arguments]
set -euo pipefail

mode=${1:-game}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build g++ clang lld pkg-config
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
  libpng-dev libjpeg-dev libfreetype-dev zlib1g-dev libtinyxml-dev
  libogg-dev libvorbis-dev libtheora-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core fonts-wqy-microhei libsdl2-mixer-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
case "$mode" in
  game)
    build="$root/build/release"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRE_TESTS=OFF -DMIRE_BENCH=OFF >/dev/null
    cmake --build "$build" -j "$jobs" --target mirethorne
    exec "$build/mirethorne" "$@"
    ;;
  test)
    build="$root/build/test"
    # -g1: line tables only (the sanitizers' stack traces keep file, line and inlined frames), a third
    # less compile time than full debug information and far smaller objects to link.
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
      -DMIRE_SANITIZE=ON >/dev/null
    cmake --build "$build" -j "$jobs"
    cd "$build"
    # A test that fails is run once more: the leak checker can give up on a busy machine (it stops
    # every thread to scan), which is no fault of the test. A real failure fails twice. The tests that
    # passed only when run again are named, so that a flaky test is seen.
    # Every test executable runs whole; the same tests one process each (label <layer>.one) are left
    # to `ctest -L` and `ctest -R`.
    failed_list=Testing/Temporary/LastTestsFailed.log
    rm -f "$failed_list"
    status=0
    ctest --output-on-failure -j "$jobs" -LE '\.one$' "$@" || status=$?
    [ "$status" -eq 0 ] && exit 0
    [ -f "$failed_list" ] || exit "$status"
    first=$(cut -d: -f2- "$failed_list" | sort)
    status=0
    ctest --output-on-failure -j "$jobs" -LE '\.one$' --rerun-failed "$@" || status=$?
    again=""
    [ "$status" -ne 0 ] && [ -f "$failed_list" ] && again=$(cut -d: -f2- "$failed_list" | sort)
    retried=$(comm -23 <(printf '%s\n' "$first") <(printf '%s\n' "$again") | sed '/^$/d')
    if [ -n "$retried" ]; then
      echo "Tests that failed and passed when run again:"
      sed 's/^/  /' <<<"$retried"
    fi
    exit "$status"
    ;;
  *)
    echo "usage: $0 [game|test] [arguments]" >&2
    exit 2
    ;;
esac
