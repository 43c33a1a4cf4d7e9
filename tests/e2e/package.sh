#!/usr/bin/env bash
# Builds the Debian package from a finished build, checks what it declares, unpacks it
# into a throwaway root with dpkg -x, validates the desktop files it carries and plays a
# few moves headless with the installed program. Also installs with `cmake --install`
# under a prefix and checks that the same files land there.
set -euo pipefail
BUILD="$1"
OUT=$(mktemp -d)
echo "work folder: $OUT" >&2
trap '[ -n "${KEEP:-}" ] || rm -rf "$OUT"' EXIT
ID=example.quenlow.Solitaire
problems=()

cpack --config "$BUILD/CPackConfig.cmake" -B "$OUT/pkg" >"$OUT/cpack.log" 2>&1 || { cat "$OUT/cpack.log"; exit 1; }
DEB=$(ls "$OUT"/pkg/quenlow_*.deb)
depends=$(dpkg-deb -f "$DEB" Depends)
for needed in fonts-dejavu-core libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libbox2d; do
  [[ "$depends" == *"$needed"* ]] || problems+=("the package does not depend on $needed: $depends")
done

check_tree() {  # the files an installation must have under $1 (a prefix)
  local prefix="$1"
  for f in bin/quenlow share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml share/man/man6/quenlow.6; do
    [ -e "$prefix/$f" ] || problems+=("$prefix has no $f")
  done
  for size in 16 22 24 32 48 64 128 256 512; do
    local icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$ID.png"
    if [ ! -s "$icon" ]; then
      problems+=("no ${size}px icon in $prefix")
    elif [ "$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon")" != "${size}x${size}" ]; then
      problems+=("the ${size}px icon has another size")
    fi
  done
  desktop-file-validate "$prefix/share/applications/$ID.desktop" || problems+=("desktop-file-validate fails in $prefix")
  appstreamcli validate --no-net "$prefix/share/metainfo/$ID.metainfo.xml" >"$OUT/appstream.log" 2>&1 ||
    problems+=("appstreamcli validate fails in $prefix: $(cat "$OUT/appstream.log")")
}

dpkg -x "$DEB" "$OUT/root"
check_tree "$OUT/root/usr"
cmake --install "$BUILD" --prefix "$OUT/prefix" >/dev/null
check_tree "$OUT/prefix"

# The desktop entry starts `quenlow` from the search path: run it the same way.
grep -qx "Exec=quenlow" "$OUT/root/usr/share/applications/$ID.desktop" || problems+=("the entry does not run quenlow")
# The installed game serves its own cloud: a fresh installation registers and is
# offered the daily bonus, which it claims before it plays.
cat >"$OUT/play.txt" <<SCRIPT
wait 4.5
online wait
bonus
option draw3 off
deal random 0
wait 2
stock
tap 6D
wait 1
dump $OUT/after.json
quit
SCRIPT
if PATH="$OUT/root/usr/bin:$PATH" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    quenlow --headless --data-dir "$OUT/data" --script "$OUT/play.txt" >"$OUT/run.log" 2>&1; then
  python3 - "$OUT/after.json" <<'CHECK' || problems+=("the installed game did not play as expected")
import json, sys
d = json.load(open(sys.argv[1]))
p = d["piles"]
assert len(p["waste"]) == 1 and len(p["stock"]) == 23, "one card drawn"
assert d["steps"] == 2, "a draw and a move: %d steps" % d["steps"]
assert d["coins"] == 500, "the first day's bonus pays 50 coins: %d" % d["coins"]
CHECK
else
  problems+=("the installed game failed: $(tail -5 "$OUT/run.log")")
fi

if [ ${#problems[@]} -gt 0 ]; then
  printf '%s\n' "${problems[@]}"
  exit 1
fi
echo "package: $(basename "$DEB") installs, validates and plays"
