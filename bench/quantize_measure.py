"""The quality figure of a palette made from a picture, measured alike for
every tool by bench/quantize.sh: the mean Oklab distance, times 100,
between each opaque pixel of the picture (alpha 128 or more) and the same
pixel of the image the tool wrote, as palslots quantize defines it.

    quantize_measure.py measure PICTURE RESULT
        prints the figure of RESULT (any PNG Pillow reads, of the picture's size)
    quantize_measure.py map PICTURE SLOTS.json SLOT RESULT
        writes RESULT: the picture indexed to the colors of SLOT, as
        `palslots show --json` gives them, each pixel its nearest color in
        Oklab, no dithering; pixels of alpha below 128 transparent

Runs under Debian's /usr/bin/python3 with python3-pil and python3-numpy.
"""
import json
import sys

import numpy
from PIL import Image

OPAQUE = 128


def linear(srgb):
    """8-bit sRGB channels as linear light, 0 to 1."""
    c = srgb.astype(numpy.float64) / 255.0
    return numpy.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def oklab(rgb):
    """Oklab of an N x 3 array of 8-bit sRGB colors, by Ottosson's matrices."""
    lin = linear(rgb)
    m1 = numpy.array([[0.4122214708, 0.5363325363, 0.0514459929],
                      [0.2119034982, 0.6806995451, 0.1073969566],
                      [0.0883024619, 0.2817188376, 0.6299787005]])
    m2 = numpy.array([[0.2104542553, 0.7936177850, -0.0040720468],
                      [1.9779984951, -2.4285922050, 0.4505937099],
                      [0.0259040371, 0.7827717662, -0.8086757660]])
    return numpy.cbrt(lin @ m1.T) @ m2.T


def rgba(path):
    return numpy.asarray(Image.open(path).convert("RGBA")).reshape(-1, 4)


def measure(picture, result):
    original, shown = rgba(picture), rgba(result)
    if original.shape != shown.shape:
        sys.exit(f"{result}: not the size of {picture}")
    opaque = original[:, 3] >= OPAQUE
    a, b = oklab(original[opaque, :3]), oklab(shown[opaque, :3])
    return float(numpy.sqrt(((a - b) ** 2).sum(axis=1)).mean() * 100.0)


def indexed(picture, slots, slot, result):
    image = Image.open(picture).convert("RGBA")
    pixels = numpy.asarray(image).reshape(-1, 4)
    colors = json.load(open(slots))["slots"][slot]["colors"]
    palette = numpy.array([[int(c[i:i + 2], 16) for i in (1, 3, 5)] for c in colors], dtype=numpy.uint8)
    distinct, inverse = numpy.unique(pixels[:, :3], axis=0, return_inverse=True)
    lab, palette_lab = oklab(distinct), oklab(palette)
    nearest = ((lab[:, None, :] - palette_lab[None, :, :]) ** 2).sum(axis=2).argmin(axis=1)
    indices = nearest[inverse.reshape(-1)].astype(numpy.uint8)
    indices[pixels[:, 3] < OPAQUE] = len(palette)
    out = Image.fromarray(indices.reshape(image.height, image.width), "P")
    out.putpalette(list(palette.reshape(-1)) + [0, 0, 0])
    out.save(result, transparency=len(palette))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "measure":
        print(f"{measure(sys.argv[2], sys.argv[3]):.2f}")
    elif len(sys.argv) == 6 and sys.argv[1] == "map":
        indexed(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
