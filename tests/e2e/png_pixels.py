"""Reading the host's screenshots with the standard library alone (zlib): enough of PNG for
what Qt writes, 8-bit greyscale, RGB and RGBA without interlacing, and the few measures
the tests take of an area of the picture.

    image = PngImage.load("shot.png")
    area = image.area(Rect(85, 225, 219, 390))
    colours(area), changed_pixels(area, other_area)
"""

import struct
import zlib
from collections import Counter
from dataclasses import dataclass

_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Bytes per pixel by colour type (at 8 bits a channel).
_CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    @staticmethod
    def from_json(value):
        return Rect(value["x"], value["y"], value["width"], value["height"])

    def inset(self, margin):
        return Rect(self.x + margin, self.y + margin, self.width - 2 * margin, self.height - 2 * margin)

    @property
    def pixels(self):
        return max(0, self.width) * max(0, self.height)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(kind, row, previous, bpp):
    if kind == 0:
        return row
    if kind == 2:
        return bytearray((x + y) & 0xFF for x, y in zip(row, previous))
    out = bytearray(row)
    if kind == 1:
        for i in range(bpp, len(out)):
            out[i] = (out[i] + out[i - bpp]) & 0xFF
    elif kind == 3:
        for i in range(len(out)):
            left = out[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(len(out)):
            left = out[i - bpp] if i >= bpp else 0
            upper_left = previous[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + _paeth(left, previous[i], upper_left)) & 0xFF
    else:
        raise ValueError(f"PNG row filter {kind} is not one of 0-4")
    return out


class PngImage:
    """The pixels as (r, g, b) rows; alpha is dropped (a window capture is opaque)."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    @staticmethod
    def load(path, last_row=None):
        """Decodes the file; with last_row, only the rows down to it (rows below an area
        of interest cost time to unfilter and are never looked at)."""
        with open(path, "rb") as file:
            data = file.read()
        if not data.startswith(_SIGNATURE):
            raise ValueError(f"{path} is not a PNG file")
        position = len(_SIGNATURE)
        header = None
        compressed = bytearray()
        while position < len(data):
            length, kind = struct.unpack(">I4s", data[position:position + 8])
            body = data[position + 8:position + 8 + length]
            position += 12 + length
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                compressed += body
            elif kind == b"IEND":
                break
        if header is None:
            raise ValueError(f"{path} has no header")
        width, height, depth, colour_type, _, _, interlace = header
        if depth != 8 or colour_type not in _CHANNELS or interlace != 0:
            raise ValueError(f"{path}: depth {depth}, colour type {colour_type}, interlace {interlace} not read")
        bpp = _CHANNELS[colour_type]
        stride = width * bpp
        raw = zlib.decompress(bytes(compressed))
        wanted = height if last_row is None else min(height, last_row + 1)
        rows = []
        previous = bytearray(stride)
        for y in range(wanted):
            start = y * (stride + 1)
            row = _unfilter(raw[start], raw[start + 1:start + 1 + stride], previous, bpp)
            previous = row
            if colour_type in (2, 6):
                rows.append([tuple(row[x:x + 3]) for x in range(0, stride, bpp)])
            else:
                rows.append([(row[x],) * 3 for x in range(0, stride, bpp)])
        return PngImage(width, height, rows)

    def area(self, rect):
        """The pixels of the rectangle, row after row, as one list."""
        if rect.x < 0 or rect.y < 0 or rect.x + rect.width > self.width or rect.y + rect.height > len(self.rows):
            raise ValueError(f"{rect} is not inside the {self.width} x {len(self.rows)} decoded picture")
        return [pixel for row in self.rows[rect.y:rect.y + rect.height] for pixel in row[rect.x:rect.x + rect.width]]


def colours(pixels, step=32):
    """How much of the area each colour covers, as shares from largest to smallest; nearby
    colours (within `step` on every channel) count as one, so video compression and
    smoothing do not multiply a flat area into many."""
    counts = Counter((r // step, g // step, b // step) for r, g, b in pixels)
    total = len(pixels)
    return [((r * step + step // 2, g * step + step // 2, b * step + step // 2), n / total)
            for (r, g, b), n in counts.most_common()]


def chroma(colour):
    """How far a colour is from grey: 0 for white, grey and black."""
    return max(colour) - min(colour)


def changed_pixels(before, after, threshold=64):
    """How many pixels of two equal areas differ by more than `threshold` on some channel."""
    if len(before) != len(after):
        raise ValueError("the areas differ in size")
    return sum(1 for a, b in zip(before, after) if max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2])) > threshold)
