#!/usr/bin/env bash
# End-to-end cases for palslots recolor, sheet, remap, learn and quantize, the art read back by
# Pillow (Debian's /usr/bin/python3 with python3-pil), an implementation of
# PNG that is not the project's.
#
#   art_test.sh --list
#   art_test.sh CASE LINE_END [EMULATOR...] PALSLOTS
#
# The rest is tests/testlib.sh's run_suite.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/testlib.sh
source "$here/../testlib.sh"
# shellcheck source=tests/palslots/palslots_lib.sh
source "$here/palslots_lib.sh"

python=/usr/bin/python3

# need_pillow: skips the case without Pillow under Debian's Python.
need_pillow() {
    "$python" -c 'import PIL' 2>/dev/null || skip "no Pillow under $python (python3-pil)"
}

# slots_json FILE: the file's slots as show --json gives them, in slots.json.
slots_json() {
    "${tool[@]}" show "$1" --json >slots.json || fail "show $1 --json failed"
}

# pillow SCRIPT ARGS...: runs the Python SCRIPT (standard input) with the
# helpers below; a failed assertion is a failed check.
pillow() {
    local script
    script=$(cat)
    "$python" - "$@" 2>"$work/python.log" <<PY || fail "Pillow's check failed: $(tail -c 600 "$work/python.log")"
import json, struct, sys
from PIL import Image

def slot(n):
    return [tuple(int(c[i:i + 2], 16) for i in (1, 3, 5)) for c in json.load(open("slots.json"))["slots"][n]["colors"]]

def chunks(path):
    data = open(path, "rb").read()
    at, found = 8, []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        found.append((kind.decode(), data[at + 8:at + 8 + length], data[at:at + 12 + length]))
        at += 12 + length
    return found

def palette(image):
    p = image.getpalette()
    return [tuple(p[i:i + 3]) for i in range(0, len(p), 3)]

$script
PY
}

# refuses_a_changed_palette ARGS...: palslots ARGS, broken.png among them,
# where broken.png is the knight with one byte of its palette changed (made
# here): status 1, the CRC check naming the byte and chunk, nothing on
# standard output.
refuses_a_changed_palette() {
    cp "$here/../../examples/knight.png" broken.png
    printf '\x01' | dd of=broken.png bs=1 seek=45 conv=notrunc status=none
    expect 1 "$@"
    [[ $(cat "$work/stderr") = "broken.png: byte "*": the PLTE chunk's CRC is 0x"*", its type and data give 0x"* &&
        ! -s $work/stdout ]] || fail "palslots $*, a changed byte of the palette: $(cat "$work/stderr")"
}

# --- recolor

case_recolor_keeps_every_byte_of_indexed_art_but_the_palette() {
    need_pillow
    numbered game.bin 1024
    slots_json game.bin
    # Art at every bit depth, with tRNS and a text chunk; at 8 bits 40 entries,
    # so that some pixels use entries past 16.
    "$python" - <<'PY' || fail "Pillow could not make the art"
from PIL import Image, PngImagePlugin
for bits, entries in ((1, 2), (2, 4), (4, 16), (8, 40)):
    image = Image.new("P", (13, 7))
    image.putpalette([v for i in range(entries) for v in (i * 5, 100, 255 - i)])
    image.putdata([(x * 3 + y * 5) % entries for y in range(7) for x in range(13)])
    info = PngImagePlugin.PngInfo()
    info.add_text("Author", "palconv tests")
    image.save("art%d.png" % bits, bits=bits, transparency=bytes(range(0, entries * 6, 6))[:entries], pnginfo=info)
PY
    local bits slot
    for bits in 1 2 4 8; do
        for slot in 0 9 15; do
            expect 0 recolor game.bin "art$bits.png" --slot "$slot"
            [[ -f art$bits-$slot.png ]] || fail "recolor wrote no art$bits-$slot.png"
            if ((bits == 8)); then
                local past
                past=$("$python" -c 'from PIL import Image; print(sum(1 for i in Image.open("art8.png").getdata() if i >= 16))')
                stderr_is "art8.png: $past pixels use palette entries 16 and above, which kept the art's colors"
            else
                [[ ! -s $work/stderr ]] || fail "recolor of art$bits.png warned: $(cat "$work/stderr")"
            fi
            pillow "art$bits.png" "art$bits-$slot.png" "$slot" <<'PY'
art, new, n = Image.open(sys.argv[1]), Image.open(sys.argv[2]), int(sys.argv[3])
new.load()
assert new.mode == "P" and new.size == art.size
assert list(new.getdata()) == list(art.getdata()), "the indices changed"
entries = len(palette(art))
swapped = min(16, entries)
assert palette(new)[:swapped] == slot(n)[:swapped], (palette(new)[:swapped], slot(n)[:swapped])
assert palette(new)[swapped:] == palette(art)[swapped:], "entries past 16 changed"
assert new.info["transparency"] == art.info["transparency"], "the transparency changed"
assert new.text == art.text
# Every chunk but PLTE byte for byte the art's, in the art's order.
old, now = chunks(sys.argv[1]), chunks(sys.argv[2])
assert [c[0] for c in old] == [c[0] for c in now]
for (kind, _, whole), (_, _, whole_now) in zip(old, now):
    assert kind == "PLTE" or whole == whole_now, kind
assert open(sys.argv[1], "rb").read()[-12:] == open(sys.argv[2], "rb").read()[-12:]
PY
        done
    done
}

case_recolor_maps_rgb_and_rgba_art_from_its_slot() {
    need_pillow
    numbered game.bin 1024
    slots_json game.bin
    pillow <<'PY'
from_colors = slot(4)
pixels = [from_colors[k] for k in range(16)] + [(1, 2, 3), (4, 5, 6)]
image = Image.new("RGB", (len(pixels), 1))
image.putdata(pixels)
image.save("drawn.png")
alpha = [(r, g, b, 255 if i % 3 else 70) for i, (r, g, b) in enumerate(pixels)] + [(1, 2, 3, 0)]
image = Image.new("RGBA", (len(alpha), 1))
image.putdata(alpha)
image.save("drawn-alpha.png")
image = Image.new("RGB", (17, 1))
image.putdata(pixels[:17])
image.save("drawn-one.png")
PY
    expect 1 recolor game.bin drawn.png --slot 11
    stderr_is "drawn.png: the art is RGB, not indexed: name the slot it is drawn in (--from M)"
    [[ -e drawn-11.png ]] && fail "a refused recolor wrote drawn-11.png"
    expect 0 recolor game.bin drawn.png --slot 11 --from 4
    stderr_is "drawn.png: 2 pixels are in none of slot 4's colors and kept their own"
    expect 0 recolor game.bin drawn-alpha.png --slot 11 --from 4 --output out.png
    # The fully transparent pixel shows no color and is not counted.
    stderr_is "drawn-alpha.png: 2 pixels are in none of slot 4's colors and kept their own"
    expect 0 recolor game.bin drawn-one.png --slot 11 --from 4
    stderr_is "drawn-one.png: 1 pixel is in none of slot 4's colors and kept its own"
    pillow <<'PY'
from_colors, to = slot(4), slot(11)
def expected(color):
    return to[from_colors.index(color)] if color in from_colors else color
for art, new, mode in (("drawn.png", "drawn-11.png", "RGB"), ("drawn-alpha.png", "out.png", "RGBA")):
    old, now = Image.open(art), Image.open(new)
    assert now.mode == mode, (new, now.mode)
    for was, became in zip(old.getdata(), now.getdata()):
        assert became[:3] == expected(was[:3]), (was, became)
        assert became[3:] == was[3:], "alpha changed"
PY
}

# Each warning of pixels that kept their own colors, of art with one such
# pixel: recolor's and sheet's, of drawn art and of indexed art, and
# remap's of a translucent pixel.
case_recolor_sheet_and_remap_warn_of_one_pixel_as_one() {
    need_pillow
    numbered game.bin 1024
    slots_json game.bin
    pillow <<'PY'
drawn = slot(4) + [(1, 2, 3)]
image = Image.new("RGB", (len(drawn), 1))
image.putdata(drawn)
image.save("drawn.png")
image = Image.new("RGBA", (len(drawn), 1))
image.putdata([c + (70 if k == 0 else 255,) for k, c in enumerate(drawn)])
image.save("translucent.png")
image = Image.new("P", (17, 1))
image.putpalette([v for i in range(17) for v in (i * 9, 40, 200)])
image.putdata(list(range(17)))
image.save("indexed.png", bits=8)
PY
    local args want
    while IFS='|' read -r args want; do
        # shellcheck disable=SC2086  # the words of a row
        expect 0 $args
        stderr_is "$want"
    done <<'ROWS'
sheet game.bin drawn.png --from 4 --output out.png|drawn.png: 1 pixel of each tile is in none of slot 4's colors and kept its own
recolor game.bin indexed.png --slot 11 --output out.png|indexed.png: 1 pixel uses palette entries 16 and above, which kept the art's colors
sheet game.bin indexed.png --output out.png|indexed.png: 1 pixel of each tile uses palette entries 16 and above, which kept the art's colors
remap game.bin translucent.png --slot 3 --output out.png|translucent.png: 1 pixel of alpha below 128, indexed by color as if opaque (--transparent K makes it index K, transparent)
ROWS
}

case_recolor_refuses_to_write_over_its_inputs() {
    need_pillow
    need posix
    numbered game.bin 1024
    cp "$here/../../examples/knight.png" knight.png
    cp game.bin game-kept.bin
    cp knight.png knight-kept.png
    expect 1 recolor game.bin knight.png --slot 2 --output knight.png
    stderr_is "knight.png: is knight.png itself: nothing was written"
    ln -s game.bin link.png
    expect 1 recolor game.bin knight.png --slot 2 --output link.png
    stderr_is "link.png: is game.bin itself: nothing was written"
    expect 1 sheet game.bin knight.png --output game.bin
    stderr_is "game.bin: is game.bin itself: nothing was written"
    cp knight.png k.png && ln -s k.png k-3.png.link
    expect 1 recolor game.bin k.png --slot 3 --output k-3.png.link
    stderr_is "k-3.png.link: is k.png itself: nothing was written"
    cmp -s game.bin game-kept.bin || fail "a refused run changed the custom-palette file"
    cmp -s knight.png knight-kept.png || fail "a refused run changed the art"
}

case_recolor_and_sheet_errors() {
    need_pillow
    numbered game.bin 1024
    cp "$here/../../examples/knight.png" knight.png
    local args
    for args in 'recolor game.bin knight.png' 'recolor game.bin knight.png --slot 16' \
        'recolor game.bin knight.png --slot x' 'recolor game.bin knight.png --slot 3 --from -1' \
        'recolor game.bin --slot 3' 'sheet game.bin' 'sheet game.bin knight.png --slot 3'; do
        # shellcheck disable=SC2086  # the words of a row
        expect 2 $args
        [[ $(wc -l <"$work/stderr") = 2 ]] || fail "palslots $args: standard error $(cat "$work/stderr")"
    done
    expect 2 recolor game.bin knight.png --slot 16
    [[ $(head -1 "$work/stderr") = "palslots: --slot '16' is no slot: a slot is 0 to 15" ]] ||
        fail "--slot 16: $(head -1 "$work/stderr")"
    expect 1 recolor game.bin knight.png --slot 1 --from 2
    stderr_is "knight.png: the art is indexed: its pixel index i shows color i of the slot, so it takes no slot it is drawn in"
    refuses_a_changed_palette recolor game.bin broken.png --slot 1
    expect 1 sheet game.bin game.bin
    stderr_is "game.bin: byte 0: not a PNG image (its first 8 bytes are not the PNG signature)"
    expect 1 recolor game.bin missing.png --slot 1
    [[ $(cat "$work/stderr") = "palslots: missing.png: cannot be read: "* ]] || fail "missing art: $(cat "$work/stderr")"
    expect 1 recolor game.bin knight.png --slot 1 --output no/such/out.png
    [[ $(cat "$work/stderr") = "palslots: no/such/out.png: cannot be written: "* ]] ||
        fail "a missing folder: $(cat "$work/stderr")"
    [[ -z $(find . -name '*.replace*') ]] || fail "a temporary file was left: $(find . -name '*.replace*')"
}

# Indexed art of 16 colors that no reader could show as its file says: each
# refused by recolor and sheet with one message naming the byte, exit 1,
# nothing written. (Made with Python's zlib and struct: 4 x 4 pixels, 8 bits.)
case_recolor_and_sheet_refuse_malformed_art() {
    numbered game.bin 1024
    "$python" - <<'PY' || fail "Python could not make the art"
import struct, zlib
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
def png(chunks, depth=8, w=4, h=4):
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, 3, 0, 0, 0)) + b"".join(chunk(t, d) for t, d in chunks) + chunk(b"IEND", b"")
plte = bytes(c for i in range(16) for c in (i * 16, 200, 255 - i * 16))
rows = b"".join(bytes([0]) + bytes((y * 4 + x) % 16 for x in range(4)) for y in range(4))
bad_filter = bytearray(rows); bad_filter[10] = 7
art = {
    "bad_filter_byte": png([(b"PLTE", plte), (b"IDAT", zlib.compress(bytes(bad_filter)))]),
    "truncated_deflate": png([(b"PLTE", plte), (b"IDAT", zlib.compress(rows)[:-7])]),
    "missing_rows": png([(b"PLTE", plte), (b"IDAT", zlib.compress(rows[:10]))]),
    "unknown_critical_chunk": png([(b"PLTE", plte), (b"ABCD", b"\x01\x02"), (b"IDAT", zlib.compress(rows))]),
    "trns_of_257": png([(b"PLTE", plte), (b"tRNS", bytes(257)), (b"IDAT", zlib.compress(rows))]),
    "index_past_plte": png([(b"PLTE", plte[:36]), (b"IDAT", zlib.compress(rows))]),
}
for name, data in art.items():
    open(name + ".png", "wb").write(data)
PY
    local name message command
    while IFS='|' read -r name message; do
        for command in recolor sheet; do
            if [[ $command = recolor ]]; then
                expect 1 recolor game.bin "$name.png" --slot 1
            else
                expect 1 sheet game.bin "$name.png"
            fi
            stderr_is "$name.png: $message"
            [[ -z $(find . -name "$name-*" -o -name '*.replace*') ]] ||
                fail "$command $name.png wrote $(find . -name "$name-*" -o -name '*.replace*')"
        done
    done <<'ROWS'
bad_filter_byte|byte 101: row 3 of the image data has filter type 7, which is none of PNG's (0 to 4)
truncated_deflate|byte 121: the image data cannot be inflated (bad huffman code)
missing_rows|byte 101: the image data ends inside its rows: it inflates to 10 bytes, the 4 rows of the image's header take 20
unknown_critical_chunk|byte 93: the ABCD chunk is critical (its type begins with a capital) and unknown: no PNG reader can show the image without it
trns_of_257|byte 93: the tRNS chunk holds 257 alpha values, more than the 16 entries of the palette
index_past_plte|byte 89: pixel 1 of row 4 has an index past the palette's 12 entries
ROWS
    # A file that begins as no PNG is refused by its first bytes, not read on.
    if [[ -e /dev/zero ]] && ! windows; then
        expect 1 recolor game.bin /dev/zero --slot 1 --output zero.png
        stderr_is "/dev/zero: byte 0: not a PNG image (its first 8 bytes are not the PNG signature)"
        [[ ! -e zero.png ]] || fail "recolor /dev/zero wrote zero.png"
    fi
}

# --- sheet

case_sheet_tiles_are_the_recolors_of_their_slots() {
    need_pillow
    numbered game.bin 1024
    slots_json game.bin
    cp "$here/../../examples/knight.png" knight.png
    "$python" - <<'PY' || fail "Pillow could not make the art"
from PIL import Image
image = Image.new("P", (9, 6))
image.putpalette([v for i in range(20) for v in (i * 9, 30, 250 - i)])
image.putdata([(x * 7 + y) % 20 for y in range(6) for x in range(9)])
image.save("big.png", transparency=bytes([0, 90]))
PY
    local art
    for art in knight big; do
        expect 0 sheet game.bin "$art.png"
        local slot
        for ((slot = 0; slot < 16; slot++)); do
            expect 0 recolor game.bin "$art.png" --slot "$slot" --output "$art-tile-$slot.png"
        done
        pillow "$art" <<'PY'
name = sys.argv[1]
art, sheet = Image.open(name + ".png"), Image.open(name + "-slots.png")
w, h = art.size
assert sheet.mode == "RGBA" and sheet.size == (4 * w + 3, 4 * h + 3), (sheet.mode, sheet.size)
covered = set()
for n in range(16):
    tile = Image.open("%s-tile-%d.png" % (name, n)).convert("RGBA")
    left, top = (n % 4) * (w + 1), (n // 4) * (h + 1)
    assert sheet.crop((left, top, left + w, top + h)).tobytes() == tile.tobytes(), "tile %d" % n
    covered |= {(x, y) for x in range(left, left + w) for y in range(top, top + h)}
for y in range(sheet.height):
    for x in range(sheet.width):
        assert (x, y) in covered or sheet.getpixel((x, y))[3] == 0, ("gap", x, y)
PY
    done
    [[ $(cat "$work/stderr") = "big.png: "*" pixels use palette entries 16 and above, which kept the art's colors" ]] ||
        fail "recolor of big.png: $(cat "$work/stderr")"
    # RGBA art by --from: the same tiles as recolor --from gives.
    "$python" -c 'from PIL import Image; Image.open("knight-tile-5.png").convert("RGBA").save("drawn.png")'
    expect 0 sheet game.bin drawn.png --from 5 --output drawn-sheet.png
    [[ ! -s $work/stderr ]] || fail "a sheet of art drawn in slot 5 warned: $(cat "$work/stderr")"
    pillow <<'PY'
sheet, knight = Image.open("drawn-sheet.png"), Image.open("knight-slots.png")
assert sheet.tobytes() == knight.tobytes(), "RGBA art drawn in slot 5 does not tile as the indexed knight"
PY
}

case_readme_example_shows_the_knight_in_a_slot() {
    need_pillow
    cp "$here/../../examples/ramps.bin" ramps.bin
    expect 0 recolor ramps.bin "$here/../../examples/knight.png" --slot 3
    [[ -f knight-3.png ]] || fail "no knight-3.png here"
    expect 0 sheet ramps.bin "$here/../../examples/knight.png"
    [[ -f knight-slots.png ]] || fail "no knight-slots.png here"
    slots_json ramps.bin
    pillow <<'PY'
art, new = Image.open("knight-3.png"), Image.open("knight-slots.png")
assert art.size == (16, 16) and new.size == (67, 67)
assert palette(art)[:16] == slot(3)
PY
    expect 0 --help
    grep -q '^  palslots recolor FILE ART.png --slot N' "$work/stdout" || fail "--help does not show recolor"
    grep -q '^  palslots sheet FILE ART.png' "$work/stdout" || fail "--help does not show sheet"
}

# --- check and --vision

# vision.py: the dichromats' views and the value view by their papers'
# definitions, in numpy's floating point and its own matrix inverse, not the
# project's: linear sRGB (IEC 61966-2-1) to XYZ, Smith and Pokorny's XYZ to
# LMS, the anchors' LMS from the CIE 1931 2° color-matching functions; protan
# and deutan moved along L or M onto the plane through white and 575 nm
# (Viénot, Brettel and Mollon 1999), tritan along S onto whichever of the
# half-planes through white and 485 nm or 660 nm it meets, found by solving
# for the half-plane's coordinates (Brettel, Viénot and Mollon 1997); value
# the gray of the Oklab lightness. Also the check's findings of a slot.
vision_py() {
    oklab_py
    cat >vision.py <<'PY'
import numpy as np
from oklab import oklab, oklab_linear, linear

XYZ = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]])
SP = np.array([[0.15514, 0.54312, -0.03286], [-0.15514, 0.45684, 0.03286], [0, 0, 0.00801]])
T = SP @ XYZ
TI = np.linalg.inv(T)
W = T @ np.ones(3)
A485, A575, A660 = (SP @ np.array(x) for x in ([0.05795, 0.1693, 0.6162], [0.8425, 0.9154, 0.0018], [0.1649, 0.061, 0.0]))

def encode(x):
    x = min(max(x, 0.0), 1.0)
    e = 12.92 * x if x <= 0.0031308 else 1.055 * x ** (1 / 2.4) - 0.055
    return int(e * 255 + 0.5)

def seen_linear(rgb, view):
    lin = np.array([linear(v) for v in rgb])
    if view == "value":
        l = oklab(rgb)[0]
        return [min(max(l ** 3, 0.0), 1.0)] * 3
    q = T @ lin
    if view in ("protan", "deutan"):
        n = np.cross(W, A575)
        k = 0 if view == "protan" else 1
        i, j = [x for x in range(3) if x != k]
        q[k] = -(n[i] * q[i] + n[j] * q[j]) / n[k]
    else:
        for anchor in (A485, A660):
            u, v = np.linalg.solve(np.array([W[:2], anchor[:2]]).T, q[:2])
            if v >= 0:
                q[2] = u * W[2] + v * anchor[2]
                break
    return [min(max(x, 0.0), 1.0) for x in TI @ q]

def seen(rgb, view):
    return tuple(encode(x) for x in seen_linear(rgb, view))

def near(got, want):
    return all(abs(a - b) <= 1 for a, b in zip(got, want))

def distance(p, q):
    return sum((x - y) ** 2 for x, y in zip(p, q)) ** 0.5

def findings(n, colors, threshold, ramp, used):
    found = []
    normal = [oklab(c) for c in colors]
    pairs = [(i, j) for i in range(16) for j in range(i + 1, 16)]
    def margin(d):
        assert abs(d - threshold) > 1e-4, ("a distance too near the threshold for the fixture", n, d)
    for i, j in pairs:
        d = distance(normal[i], normal[j])
        margin(d)
        if d < threshold:
            found.append((n, "near-duplicate", (i, j), None, d))
    for view in ("protan", "deutan", "tritan"):
        lab = [oklab_linear(seen_linear(c, view)) for c in colors]
        for i, j in pairs:
            d = distance(lab[i], lab[j])
            margin(d)
            if distance(normal[i], normal[j]) >= threshold and d < threshold:
                found.append((n, "vision", (i, j), view, d))
    if ramp:
        a, b = ramp
        way = 1 if normal[b][0] >= normal[a][0] else -1
        for i in range(a, b):
            step = (normal[i + 1][0] - normal[i][0]) * way
            if not step > 0:
                found.append((n, "ramp", (i, i + 1), None, -step))
    if used is not None:
        for i in range(16):
            if not used[i]:
                ds = [distance(normal[i], normal[j]) for j in range(16) if used[j]]
                found.append((n, "unused", (i,), None, min(ds) if ds else None))
    return found
PY
}

# vision.bin: 16 slots of colors of every kind, three grays in each (colors
# 0, 5 and 15).
vision_file() {
    "$python" - <<'PY' || fail "Python could not make vision.bin"
out = bytearray()
seed = 12345
for n in range(16):
    for i in range(16):
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        r, g, b = seed >> 7 & 255, seed >> 15 & 255, seed >> 23 & 255
        if i in (0, 5, 15):
            r = g = b = (n * 16 + i * 7) % 256
        out += bytes((b, g, r, 0))
open("vision.bin", "wb").write(out)
PY
}

case_vision_shows_what_each_viewer_sees_of_recolor_and_sheet() {
    need_pillow
    vision_file
    slots_json vision.bin
    vision_py
    pillow <<'PY'
image = Image.new("P", (8, 4))
image.putpalette([v for i in range(16) for v in (i * 9, 40, 250 - i * 9)])
image.putdata([(x + 8 * y) % 16 for y in range(4) for x in range(8)])
image.save("idx.png", bits=4, transparency=bytes([0] + [255] * 15))
drawn = slot(2) + [(1, 2, 3)]
rgb = Image.new("RGBA", (len(drawn), 1))
rgb.putdata([c + (255 if k % 4 else 90,) for k, c in enumerate(drawn)])
rgb.save("drawn.png")
PY
    expect 0 sheet vision.bin idx.png --output sheet.png
    local view
    for view in protan deutan tritan value; do
        expect 0 recolor vision.bin idx.png --slot 7 --vision "$view" --output "idx-$view.png"
        expect 0 recolor vision.bin drawn.png --slot 7 --from 2 --vision "$view" --output "drawn-$view.png"
        stderr_is "drawn.png: 1 pixel is in none of slot 2's colors and kept its own"
        expect 0 sheet vision.bin idx.png --vision "$view" --output "sheet-$view.png"
        pillow "$view" <<'PY'
from vision import seen, near
view = sys.argv[1]
art, new = Image.open("idx.png"), Image.open("idx-%s.png" % view)
new.load()
assert new.mode == "P" and list(new.getdata()) == list(art.getdata()), "the indices changed"
want = [seen(c, view) for c in slot(7)]
got = palette(new)[:16]
assert all(near(g, w) for g, w in zip(got, want)), (view, got, want)
# Grays (colors 0, 5 and 15 of every slot) stay exactly themselves.
assert [got[i] for i in (0, 5, 15)] == [slot(7)[i] for i in (0, 5, 15)]
assert new.info["transparency"] == art.info["transparency"]
old, now = chunks("idx.png"), chunks("idx-%s.png" % view)
assert [c[0] for c in old] == [c[0] for c in now]
assert all(k == "PLTE" or a == b for (k, _, a), (_, _, b) in zip(old, now))
drawn, recolored = Image.open("drawn.png"), Image.open("drawn-%s.png" % view)
assert recolored.mode == "RGBA"
to = slot(7) + [(1, 2, 3)]
for k, (was, became) in enumerate(zip(drawn.getdata(), recolored.getdata())):
    assert near(became[:3], seen(to[k], view)) and became[3] == was[3], (k, was, became)
plain, sheet = Image.open("sheet.png"), Image.open("sheet-%s.png" % view)
assert sheet.mode == "RGBA" and sheet.size == plain.size
for was, became in zip(plain.getdata(), sheet.getdata()):
    assert became[3] == was[3] and (was[3] == 0 or near(became[:3], seen(was[:3], view))), (was, became)
PY
    done
    # The largest sheet, 4099 x 11 pixels from art 1024 pixels wide, is seen
    # before it is written: it is larger than any PNG the art reader takes.
    pillow <<'PY'
image = Image.new("P", (1024, 2))
image.putpalette([v for i in range(16) for v in (i * 9, 40, 250 - i * 9)])
image.putdata([x % 16 for y in range(2) for x in range(1024)])
image.save("wide.png", bits=4)
PY
    expect 0 sheet vision.bin wide.png --output wide-plain.png
    expect 0 sheet vision.bin wide.png --vision tritan --output wide-tritan.png
    pillow <<'PY'
from vision import seen, near
plain, sheet = Image.open("wide-plain.png"), Image.open("wide-tritan.png")
assert sheet.size == plain.size == (4099, 11), sheet.size
cache = {}
for was, became in zip(plain.getdata(), sheet.getdata()):
    if was[:3] not in cache:
        cache[was[:3]] = seen(was[:3], "tritan")
    assert became[3] == was[3] and (was[3] == 0 or near(became[:3], cache[was[:3]])), (was, became)
PY
    # A dichromat's view changes a saturated color: the test above saw more than grays.
    cmp -s idx-protan.png idx-tritan.png && fail "protan and tritan views gave the same art"
    # Every neutral color is seen as itself, exactly, by every viewer.
    pillow <<'PY'
grays = Image.new("RGB", (256, 1))
grays.putdata([(v, v, v) for v in range(256)])
grays.save("grays.png")
PY
    printf '%1024s' '' | tr ' ' '\0' >black.bin
    for view in protan deutan tritan value; do
        expect 0 recolor black.bin grays.png --slot 0 --from 1 --vision "$view" --output "grays-$view.png"
        pillow "$view" <<'PY'
got = list(Image.open("grays-%s.png" % sys.argv[1]).convert("RGB").getdata())
assert got == [(v, v, v) for v in range(256)], [(v, c) for v, c in enumerate(got) if c != (v, v, v)][:5]
PY
    done
}

case_check_finds_each_kind_as_the_definitions_give() {
    need_pillow
    vision_py
    # Slot 0 made to hold one finding of each kind: colors 1 and 2 near
    # duplicates, 3 and 4 a red and what protans see of it, 6 and 7 a blue
    # and what tritans see of it, 8 to 12 a ramp with a step back down;
    # the art leaves colors 13 and 14 unused. Slot 1 is vision.bin's.
    vision_file
    "$python" - <<'PY' || fail "Python could not make check.bin"
from vision import seen
colors = [(0, 0, 0), (128, 128, 128), (129, 128, 127), (200, 30, 40), seen((200, 30, 40), "protan"),
          (255, 255, 255), (40, 60, 220), seen((40, 60, 220), "tritan"), (30, 70, 20), (50, 110, 40),
          (90, 160, 70), (70, 130, 60), (160, 220, 140), (250, 200, 0), (0, 200, 250), (255, 0, 255)]
other = open("vision.bin", "rb").read()[64:128]
open("check.bin", "wb").write(b"".join(bytes((b, g, r, 0)) for r, g, b in colors) + other)
from PIL import Image
art = Image.new("P", (4, 4))
art.putpalette([v for i in range(16) for v in (i, i, i)])
art.putdata([i for i in range(16) if i not in (13, 14)] + [0, 0])
art.save("art.png")
PY
    slots_json check.bin
    local rows args
    # The options | the threshold | the ramp | the art, for the Python model.
    while IFS='|' read -r args rows; do
        # shellcheck disable=SC2086  # the words of a row
        expect 0 check check.bin $args --json
        [[ ! -s $work/stderr ]] || fail "check $args said $(cat "$work/stderr")"
        cp "$work/stdout" check.json
        # shellcheck disable=SC2086
        expect 0 check check.bin $args
        cp "$work/stdout" check.txt
        # shellcheck disable=SC2086  # the model's words of a row
        pillow $rows <<'PY'
from vision import findings
threshold, ramp, art, only = float(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
ramp = None if ramp == "-" else tuple(int(x) for x in ramp.split("-"))
slots = [0, 1] if only == "-" else [int(only)]
want = []
for n in slots:
    used = None
    if art != "-":
        indices = set(Image.open(art).getdata())
        used = [i in indices for i in range(16)]
    want += findings(n, slot(n), threshold, ramp, used)
document = json.load(open("check.json"))
assert document["file"] == "check.bin"
got = document["findings"]
assert [(f["slot"], f["kind"], tuple(f["colors"]), f.get("vision")) for f in got] == [w[:4] for w in want], (got, want)
for f, w in zip(got, want):
    assert set(f) == ({"slot", "kind", "colors", "vision", "distance"} if f["kind"] == "vision" else {"slot", "kind", "colors", "distance"}), f
    assert (f["distance"] is None) == (w[4] is None) and (w[4] is None or abs(f["distance"] - w[4]) < 2e-4), (f, w)
lines = open("check.txt").read().splitlines()
assert len(lines) == len(got), (lines, got)
for line, f in zip(lines, got):
    c = f["colors"]
    head = "slot %d: " % f["slot"] + ("color %d: " % c[0] if len(c) == 1 else "colors %d and %d: " % tuple(c))
    kind = {"near-duplicate": "near-duplicate, distance ", "vision": "vision (%s), distance " % f.get("vision"),
            "ramp": "ramp %s, lightness " % sys.argv[2], "unused": "unused by the art, distance "}[f["kind"]]
    assert line.startswith(head + kind), (line, head + kind)
    assert ("%.4f" % f["distance"]) in line, (line, f)
kinds = {(f["kind"], f.get("vision")) for f in got if f["slot"] == 0}
if only != "1" and threshold == 0.02:
    assert {("near-duplicate", None), ("vision", "protan"), ("vision", "tritan")} <= kinds, kinds
    assert ramp is None or ("ramp", None) in kinds
    assert art == "-" or [f["colors"] for f in got if f["kind"] == "unused" and f["slot"] == 0] == [[13], [14]]
PY
    done <<'ROWS'
--slot 0|0.02 - - 0
--slot 0 --ramp 8-12 --art art.png|0.02 8-12 art.png 0
--ramp 12-14|0.02 12-14 - -
--slot 1 --threshold 0.11 --ramp 0-15|0.11 0-15 - 1
--threshold 0.07 --art art.png|0.07 - art.png -
--slot 1 --threshold=+0.11 --ramp=0-15|0.11 0-15 - 1
ROWS
    # The exact lines of the crafted slot's findings.
    expect 0 check check.bin --slot 0 --ramp 8-12 --art art.png
    local line
    for line in 'slot 0: colors 1 and 2: near-duplicate, distance 0\.00[0-9][0-9]' \
        'slot 0: colors 3 and 4: vision (protan), distance 0\.0[0-9]*' \
        'slot 0: colors 10 and 11: ramp 8-12, lightness 0\.[0-9]* against the way its ends go' \
        'slot 0: color 13: unused by the art, distance 0\.[0-9]* to the nearest used'; do
        grep -qx "$line" "$work/stdout" || fail "check's lines have no $line: $(cat "$work/stdout")"
    done
    # Art of other colors than the slot's uses none of them.
    pillow <<'PY'
Image.new("RGB", (2, 2), (1, 2, 3)).save("other.png")
PY
    expect 0 check check.bin --slot 0 --art other.png --json
    [[ $(grep -c '"kind": "unused", "colors": \[[0-9]*\], "distance": null' "$work/stdout") = 16 ]] ||
        fail "art of none of the slot's colors: $(cat "$work/stdout")"
    # A file of 2 slots and a part of a third: check looks at the slots it holds.
    head -c 136 vision.bin >short.bin
    expect 0 check short.bin --threshold 0.5 --json
    "$python" -c 'import json, sys; assert {f["slot"] for f in json.load(open(sys.argv[1]))["findings"]} == {0, 1, 2}' \
        "$work/stdout" || fail "check of a short file: $(head -c 300 "$work/stdout")"
}

case_check_and_vision_errors() {
    need_pillow
    vision_file
    cp "$here/../../examples/knight.png" knight.png
    printf 'GIMP Palette\n0 0 0\n' >p.gpl
    local args said
    while IFS='|' read -r args said; do
        # shellcheck disable=SC2086  # the words of a row
        expect 2 check $args
        [[ $(head -1 "$work/stderr") = "palslots: $said" && $(wc -l <"$work/stderr") = 2 ]] ||
            fail "check $args: $(cat "$work/stderr")"
        [[ ! -s $work/stdout ]] || fail "check $args printed $(cat "$work/stdout")"
    done <<'ROWS'
|check takes one FILE
vision.bin vision.bin|check takes one FILE
vision.bin --slot 16|--slot '16' is no slot: a slot is 0 to 15
vision.bin --ramp 5-5|'5-5' is no ramp: --ramp takes A-B, colors 0 to 15, A below B
vision.bin --ramp 9-2|'9-2' is no ramp: --ramp takes A-B, colors 0 to 15, A below B
vision.bin --ramp 0-16|'0-16' is no ramp: --ramp takes A-B, colors 0 to 15, A below B
vision.bin --threshold 0|'0' is no threshold: --threshold takes a decimal number above 0, an Oklab distance (0.02 by default)
vision.bin --threshold -1|'-1' is no threshold: --threshold takes a decimal number above 0, an Oklab distance (0.02 by default)
vision.bin --threshold 1e999|'1e999' is no threshold: --threshold takes a decimal number above 0, an Oklab distance (0.02 by default)
vision.bin --threshold x|'x' is no threshold: --threshold takes a decimal number above 0, an Oklab distance (0.02 by default)
vision.bin --threshold +-1|'+-1' is no threshold: --threshold takes a decimal number above 0, an Oklab distance (0.02 by default)
vision.bin --threshold=+|'+' is no threshold: --threshold takes a decimal number above 0, an Oklab distance (0.02 by default)
vision.bin --vision protan|'--vision' is no option of check
ROWS
    for args in 'recolor vision.bin knight.png --slot 1 --vision red' 'sheet vision.bin knight.png --vision Protan'; do
        # shellcheck disable=SC2086  # the words of a row
        expect 2 $args
        [[ $(head -1 "$work/stderr") = "palslots: --vision '${args##* }' is no view: protan, deutan, tritan or value" ]] ||
            fail "palslots $args: $(cat "$work/stderr")"
        [[ -z $(find . -name 'knight-*') ]] || fail "palslots $args wrote $(find . -name 'knight-*')"
    done
    expect 1 check p.gpl
    stderr_is "p.gpl: is a palette file, not a custom-palette file (check reads the slots of one)"
    expect 1 check vision.bin --art missing.png
    [[ $(cat "$work/stderr") = "palslots: missing.png: cannot be read: "* ]] || fail "missing art: $(cat "$work/stderr")"
    expect 1 check vision.bin --art vision.bin
    stderr_is "vision.bin: byte 0: not a PNG image (its first 8 bytes are not the PNG signature)"
    refuses_a_changed_palette check vision.bin --art broken.png --json
}

# usage_rows: each row of standard input, MESSAGE|ARGS, is a usage error of
# palslots ARGS: status 2, "palslots: MESSAGE" and then the usage line.
usage_rows() {
    local want args
    while IFS='|' read -r want args; do
        # shellcheck disable=SC2086  # the words of a row
        expect 2 $args
        [[ $(head -1 "$work/stderr") = "palslots: $want" && $(wc -l <"$work/stderr") = 2 ]] ||
            fail "palslots $args: $(cat "$work/stderr")"
    done
}

# --- remap

# oklab.py: Oklab by the published matrices in Python's own floating point,
# not the project's, of 8-bit sRGB (oklab) or linear light (oklab_linear),
# for checking remap's nearest colors and the viewers' check.
oklab_py() {
    cat >oklab.py <<'PY'
def linear(v):
    c = v / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

def cbrt(x):
    return x ** (1 / 3) if x >= 0 else -((-x) ** (1 / 3))

def oklab(rgb):
    return oklab_linear([linear(v) for v in rgb])

def oklab_linear(rgb):
    r, g, b = rgb
    l = cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b)
    m = cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b)
    s = cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b)
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)

def distances(rgb, colors):
    p = oklab(rgb)
    return [sum((x - y) ** 2 for x, y in zip(p, oklab(c))) for c in colors]
PY
}

case_remap_indexes_each_pixel_to_its_nearest_oklab_color() {
    need_pillow
    cp "$here/../../examples/ramps.bin" ramps.bin
    slots_json ramps.bin
    oklab_py
    # 4096 colors, every channel in steps of 17, and a 16-bit copy of them.
    "$python" - <<'PY' || fail "Pillow could not make the art"
from PIL import Image
image = Image.new("RGB", (64, 64))
image.putdata([((i % 16) * 17, (i // 16 % 16) * 17, (i // 256) * 17) for i in range(4096)])
image.save("colors.png")
PY
    local slot
    for slot in 0 3 9; do
        expect 0 remap ramps.bin colors.png --slot "$slot"
        [[ ! -s $work/stderr ]] || fail "remap of opaque art warned: $(cat "$work/stderr")"
        pillow "$slot" <<'PY'
from oklab import distances
n = int(sys.argv[1])
art, new = Image.open("colors.png"), Image.open("colors-indexed-%d.png" % n)
new.load()
assert new.mode == "P" and new.size == art.size, (new.mode, new.size)
assert palette(new)[:16] == slot(n), "the palette is not the slot's colors"
assert "transparency" not in new.info
assert [c[0] for c in chunks("colors-indexed-%d.png" % n)] == ["IHDR", "PLTE", "IDAT", "IEND"]
for rgb, index in zip(art.getdata(), new.getdata()):
    d = distances(rgb, slot(n))
    assert d[index] <= min(d) + 1e-9, (rgb, index, d[index], min(d), d.index(min(d)))
PY
    done
}

case_remap_dithers_and_gives_translucent_pixels_the_transparent_index() {
    need_pillow
    cp "$here/../../examples/ramps.bin" ramps.bin
    slots_json ramps.bin
    # A gradient whose left third is translucent, alpha 0 to 127, then 128 up.
    "$python" - <<'PY' || fail "Pillow could not make the art"
from PIL import Image
image = Image.new("RGBA", (48, 20))
image.putdata([(x * 5, 100 + y * 4, 200 - x * 4, x * 8 if x < 16 else 128 + x) for y in range(20) for x in range(48)])
image.save("grad.png")
PY
    local dither
    for dither in none ordered diffusion; do
        expect 0 remap ramps.bin grad.png --slot 6 --dither "$dither" --output "plain-$dither.png"
        stderr_is "grad.png: 320 pixels of alpha below 128, indexed by color as if opaque (--transparent K makes them index K, transparent)"
        expect 0 remap ramps.bin grad.png --slot 6 --dither "$dither" --transparent 2 --output "keyed-$dither.png"
        [[ ! -s $work/stderr ]] || fail "remap --transparent 2 warned: $(cat "$work/stderr")"
        # The art the page and recolor take as indexed: recolor swaps its palette, silently.
        expect 0 recolor ramps.bin "keyed-$dither.png" --slot 1 --output "recolored-$dither.png"
        [[ ! -s $work/stderr ]] || fail "recolor of remap's art warned: $(cat "$work/stderr")"
        expect 0 sheet ramps.bin "keyed-$dither.png" --output "sheet-$dither.png"
    done
    pillow <<'PY'
art = Image.open("grad.png")
alpha = [p[3] for p in art.getdata()]
seen = {}
for dither in ("none", "ordered", "diffusion"):
    plain, keyed = Image.open("plain-%s.png" % dither), Image.open("keyed-%s.png" % dither)
    assert plain.mode == keyed.mode == "P"
    assert "transparency" not in plain.info
    assert keyed.info["transparency"] == 2, keyed.info["transparency"]
    assert [c[1] for c in chunks("keyed-%s.png" % dither) if c[0] == "tRNS"] == [bytes([255, 255, 0])]
    assert palette(keyed)[:16] == slot(6)
    for a, p, k in zip(alpha, plain.getdata(), keyed.getdata()):
        assert p < 16 and k < 16
        assert (k == 2) == (a < 128), (a, k)
    # RGBA as Pillow shows it: the translucent pixels fully transparent, the rest opaque.
    shown = keyed.convert("RGBA").getdata()
    assert all((s[3] == 0) == (a < 128) and s[3] in (0, 255) for s, a in zip(shown, alpha))
    seen[dither] = list(plain.getdata())
    recolored = Image.open("recolored-%s.png" % dither)
    assert list(recolored.getdata()) == list(keyed.getdata()) and palette(recolored)[:16] == slot(1)
assert len({tuple(v) for v in seen.values()}) == 3, "two ditherings gave the same indices"
# Dithering mixes colors where none takes the one nearest to each pixel alone.
assert len(set(seen["ordered"])) >= len(set(seen["none"]))
PY
    # The name made here from the art's: ARTBASE-indexed-N.png.
    expect 0 remap ramps.bin grad.png --slot 12 --transparent 0
    [[ -f grad-indexed-12.png ]] || fail "remap wrote no grad-indexed-12.png"
}

case_remap_errors() {
    need_pillow
    numbered game.bin 1024
    cp "$here/../../examples/knight.png" knight.png
    cp knight.png knight-kept.png
    usage_rows <<'ROWS'
remap needs the slot to index the art to: --slot N|remap game.bin knight.png
remap takes FILE and ART|remap game.bin --slot 1
--slot '16' is no slot: a slot is 0 to 15|remap game.bin knight.png --slot 16
--dither 'floyd' is no dithering: none, ordered or diffusion|remap game.bin knight.png --slot 1 --dither floyd
--transparent '16' is no color of a slot: 0 to 15|remap game.bin knight.png --slot 1 --transparent 16
--transparent 'x' is no color of a slot: 0 to 15|remap game.bin knight.png --slot 1 --transparent x
ROWS
    expect 1 remap game.bin knight.png --slot 2 --output knight.png
    stderr_is "knight.png: is knight.png itself: nothing was written"
    expect 1 remap game.bin knight.png --slot 2 --output game.bin
    stderr_is "game.bin: is game.bin itself: nothing was written"
    expect 1 remap knight.png knight.png --slot 2 --output out.png
    stderr_is "knight.png: is a PNG image, not a custom-palette file (remap's FILE is the custom-palette file, ART.png comes after it): nothing was written"
    refuses_a_changed_palette remap game.bin broken.png --slot 1
    [[ -z $(find . -name 'broken-*' -o -name 'out.png' -o -name '*.replace*') ]] ||
        fail "a refused remap wrote $(find . -name 'broken-*' -o -name 'out.png' -o -name '*.replace*')"
    cmp -s knight.png knight-kept.png || fail "a refused remap changed the art"
}

# --- learn

case_learn_takes_a_slot_from_a_recolored_sprite() {
    need_pillow
    cp "$here/../../examples/ramps.bin" ramps.bin
    cp ramps.bin ramps-kept.bin
    cp "$here/../../examples/knight.png" knight.png
    # The knight in slot 3's colors, as an artist's RGB file (opaque: without
    # the color key that Pillow makes of the knight's transparent index).
    expect 0 recolor ramps.bin knight.png --slot 3 --output knight-3.png
    "$python" -c 'from PIL import Image; Image.open("knight-3.png").convert("RGB").save("knight-rgb.png", transparency=None)' ||
        fail "Pillow could not make the RGB recolor"
    expect 0 learn ramps.bin knight.png knight-rgb.png --slot 9 --output learned.bin
    [[ ! -s $work/stderr ]] || fail "an agreeing recolor warned: $(cat "$work/stderr")"
    cmp -s ramps.bin ramps-kept.bin || fail "learn --output changed FILE"
    "${tool[@]}" show learned.bin --json >learned.json || fail "show learned.bin failed"
    slots_json ramps.bin
    pillow <<'PY'
learned = [[tuple(int(c[i:i + 2], 16) for i in (1, 3, 5)) for c in s["colors"]] for s in json.load(open("learned.json"))["slots"]]
used = set(Image.open("knight.png").getdata())
for i in range(16):
    want = slot(3)[i] if i in used else slot(9)[i]
    assert learned[9][i] == want, (i, learned[9][i], want)
for n in range(16):
    assert n == 9 or learned[n] == slot(n), n
PY
    # One pixel painted over, in place: the slot still takes the most
    # frequent color, and the one pixel is counted.
    "$python" - <<'PY' || fail "Pillow could not paint the pixel"
from PIL import Image
image = Image.open("knight-rgb.png")
image.putpixel((8, 8), (1, 2, 3))
image.save("knight-painted.png")
PY
    cp learned.bin in-place.bin
    expect 0 learn in-place.bin knight.png knight-painted.png --slot 9
    stderr_is "knight-painted.png: 1 pixel of another color than the one most pixels of its index have, which the slot took"
    cmp -s in-place.bin learned.bin || fail "one pixel in another color changed the slot"
}

case_learn_errors() {
    need_pillow
    numbered game.bin 1024
    cp game.bin game-kept.bin
    cp "$here/../../examples/knight.png" knight.png
    "$python" - <<'PY' || fail "Pillow could not make the art"
from PIL import Image
Image.open("knight.png").convert("RGB").save("rgb.png")
Image.open("knight.png").convert("RGB").resize((16, 15)).save("short.png")
PY
    local want args
    usage_rows <<'ROWS'
learn needs --slot N, the slot to change (0 to 15)|learn game.bin knight.png rgb.png
learn takes FILE, SPRITE and RECOLORED|learn game.bin knight.png --slot 1
'16' is no slot: --slot takes 0 to 15|learn game.bin knight.png rgb.png --slot 16
ROWS
    while IFS='|' read -r want args; do
        # shellcheck disable=SC2086  # the words of a row
        expect 1 $args
        stderr_is "$want"
    done <<'ROWS'
short.png: the recolor is 16 x 15 pixels, the sprite 16 x 16 pixels: a recolor has its sprite's size|learn game.bin knight.png short.png --slot 1
rgb.png: the sprite is not indexed: learn takes the game's indexed sprite first, its recolor after it|learn game.bin rgb.png knight.png --slot 1
rgb.png: is rgb.png itself: nothing was written|learn game.bin knight.png rgb.png --slot 1 --output rgb.png
knight.png: is knight.png itself: nothing was written|learn game.bin knight.png rgb.png --slot 1 --output knight.png
game.bin: is game.bin itself: leave --output out for an edit in place (with --output, FILE is never changed): nothing was written|learn game.bin knight.png rgb.png --slot 1 --output game.bin
ROWS
    expect 1 learn knight.png knight.png rgb.png --slot 1
    [[ $(cat "$work/stderr") = "knight.png: is knight.png itself: nothing was written" ]] ||
        fail "the sprite as FILE: $(cat "$work/stderr")"
    cp rgb.png broken.png
    printf '\x01' | dd of=broken.png bs=1 seek=20 conv=notrunc status=none
    expect 1 learn game.bin knight.png broken.png --slot 1
    [[ $(cat "$work/stderr") = "broken.png: byte "*": the IHDR chunk's CRC is 0x"* ]] ||
        fail "a broken recolor: $(cat "$work/stderr")"
    expect 1 learn game.bin knight.png missing.png --slot 1
    [[ $(cat "$work/stderr") = "palslots: missing.png: cannot be read: "* ]] || fail "a missing recolor: $(cat "$work/stderr")"
    cmp -s game.bin game-kept.bin || fail "a refused learn changed FILE"
}

# --- quantize

# quantize_art: five.png, five opaque colors (dark to light) of unequal
# counts and pixels of alpha below 128 in other colors; waves.png, RGB of
# thousands of colors; bw.png, black and white half and half; clear.png,
# no opaque pixel.
quantize_art() {
    "$python" - <<'PY' || fail "Pillow could not make the art"
from PIL import Image
five = [(10, 20, 30), (200, 30, 30), (30, 160, 60), (100, 200, 250), (250, 250, 240)]
pixels = [five[(i * 7) % 5] + (255,) for i in range(60)] + [(i, 255, 0, 127) for i in range(20)] + [(0, 0, 255, 0)] * 20
image = Image.new("RGBA", (10, 10))
image.putdata(pixels)
image.save("five.png")
waves = Image.new("RGB", (96, 64))
waves.putdata([((x * 8 + y) % 256, (y * 4 + x // 3) % 256, (x * y) % 256) for y in range(64) for x in range(96)])
waves.save("waves.png")
bw = Image.new("L", (4, 4))
bw.putdata([0, 255] * 8)
bw.save("bw.png")
clear = Image.new("RGBA", (3, 3), (200, 100, 50, 127))
clear.save("clear.png")
PY
}

case_quantize_makes_a_slot_of_the_arts_colors() {
    need_pillow
    numbered game.bin 1024
    quantize_art
    keep game.bin
    # Art of five colors: exactly them, the lightest repeated; in place.
    expect 0 quantize game.bin five.png --slot 3
    [[ $(cat "$work/stdout") = "slot 3: 16 colors from five.png, mean error 0.00" ]] ||
        fail "quantize said $(cat "$work/stdout")"
    [[ ! -s $work/stderr ]] || fail "quantize warned: $(cat "$work/stderr")"
    slots_json game.bin
    pillow "$work/kept.game.bin" <<'PY'
five = [(10, 20, 30), (200, 30, 30), (30, 160, 60), (100, 200, 250), (250, 250, 240)]
assert slot(3) == five + [five[-1]] * 11, slot(3)
old, new = open(sys.argv[1], "rb").read(), open("game.bin", "rb").read()
assert len(old) == len(new)
for i in range(len(old)):
    assert old[i] == new[i] or (192 <= i < 256 and i % 4 != 3), i
PY
    # A range of one slot from art of many colors, into OUT: FILE untouched,
    # only colors 4 to 7 of slot 9 changed, dark to light.
    keep game.bin
    expect 0 quantize game.bin waves.png --slot 9 --colors 4-7 --output out.bin
    [[ $(cat "$work/stdout") =~ ^"slot 9: 4 colors from waves.png, mean error "[0-9]+\.[0-9][0-9]$ ]] ||
        fail "quantize said $(cat "$work/stdout")"
    unchanged game.bin
    pillow <<'PY'
old, new = open("game.bin", "rb").read(), open("out.bin", "rb").read()
assert len(old) == len(new)
changed = [i for i in range(len(old)) if old[i] != new[i]]
assert changed and all(9 * 64 + 16 <= i < 9 * 64 + 32 and i % 4 != 3 for i in changed), changed
def lightness(c):
    lin = [((v / 255 + 0.055) / 1.055) ** 2.4 if v / 255 > 0.04045 else v / 255 / 12.92 for v in c]
    l, m, s = (sum(k * v for k, v in zip(row, lin)) ** (1 / 3) for row in (
        (0.4122214708, 0.5363325363, 0.0514459929), (0.2119034982, 0.6806995451, 0.1073969566),
        (0.0883024619, 0.2817188376, 0.6299787005)))
    return 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s
colors = [(new[i + 2], new[i + 1], new[i]) for i in range(9 * 64 + 16, 9 * 64 + 32, 4)]
assert len(set(colors)) == 4 and [lightness(c) for c in colors] == sorted(lightness(c) for c in colors), colors
PY
    # One color of black and white half and half: a gray, each pixel half
    # of the way from black to white from it.
    expect 0 quantize game.bin bw.png --slot 0 --colors 5 --output one.bin
    [[ $(cat "$work/stdout") = "slot 0: 1 color from bw.png, mean error 50.00" ]] ||
        fail "quantize said $(cat "$work/stdout")"
    "${tool[@]}" show one.bin --json >slots.json || fail "show one.bin failed"
    pillow <<'PY'
r, g, b = slot(0)[5]
assert r == g == b and 90 < r < 110, slot(0)[5]
PY
    # Its help.
    expect 0 quantize --help
    grep -q '^usage: palslots quantize FILE ART.png --slot N \[--colors A-B\] \[--output OUT\]$' "$work/stdout" ||
        fail "quantize --help: $(head -3 "$work/stdout")"
}

case_quantize_errors_write_nothing() {
    need_pillow
    numbered game.bin 1024
    quantize_art
    cp five.png other.png
    keep game.bin
    keep five.png
    local args
    for args in 'quantize game.bin' 'quantize game.bin five.png' 'quantize game.bin five.png --slot 16' \
        'quantize game.bin five.png --slot 1 --colors 9-3' 'quantize game.bin five.png --slot 1 --colors 16' \
        'quantize game.bin five.png --slot 1 --hue 3' 'quantize game.bin five.png waves.png --slot 1'; do
        # shellcheck disable=SC2086  # the words of a row
        expect 2 $args
        [[ $(wc -l <"$work/stderr") = 2 ]] || fail "palslots $args: standard error $(cat "$work/stderr")"
    done
    cp five.png broken.png
    # A byte of the image data changed, its CRC left: the IDAT chunk is its last but IEND.
    printf '\x01' | dd of=broken.png bs=1 seek=$(($(wc -c <five.png) - 20)) conv=notrunc status=none
    local name message
    while IFS='|' read -r name message; do
        # shellcheck disable=SC2086  # the words of a row
        expect 1 quantize $name
        # shellcheck disable=SC2053  # the row's message is a pattern: * stands for a byte or a reason
        [[ $(cat "$work/stderr") = $message ]] || fail "quantize $name: $(cat "$work/stderr"), expected $message"
    done <<'ROWS'
game.bin broken.png --slot 1|broken.png: byte *: the IDAT chunk's CRC is 0x*, its type and data give 0x*
game.bin clear.png --slot 1|clear.png: the image has no opaque pixel (of alpha 128 or more) to take colors from
game.bin game.bin --slot 1 --output o.bin|game.bin: byte 0: not a PNG image (its first 8 bytes are not the PNG signature)
game.bin missing.png --slot 1|palslots: missing.png: cannot be read: *
game.bin five.png --slot 1 --output five.png|five.png: is five.png itself: nothing was written
game.bin five.png --slot 1 --output game.bin|game.bin: is game.bin itself: leave --output out for an edit in place (with --output, FILE is never changed): nothing was written
other.png five.png --slot 1|other.png: is a palette file, not a custom-palette file (quantize changes a slot of one): nothing was written
game.bin five.png --slot 1 --output no/such/out.bin|palslots: no/such/out.bin: cannot be written: *
ROWS
    if ! windows; then
        ln -s five.png link.bin
        expect 1 quantize game.bin five.png --slot 1 --output link.bin
        stderr_is "link.bin: is five.png itself: nothing was written"
    fi
    unchanged game.bin
    unchanged five.png
    cmp -s five.png other.png || fail "other.png was changed"
    [[ ! -e o.bin ]] || fail "a refused run wrote o.bin"
    [[ -z $(find . -name '*.replace*') ]] || fail "a temporary file was left: $(find . -name '*.replace*')"
}

run_suite "$@"
