#!/usr/bin/env python3
"""Writes the source frames of the APNG reference files (plain RGBA PNGs, zlib only), a few PNGs of
other colour types and depths, and a PPM for the JPEG reference.

The reference animations were then assembled with Debian's apngasm 2.91:
  apngasm anim_rgba.png rgba_1.png rgba_2.png rgba_3.png rgba_4.png /kc   (delays from rgba_N.txt)
  apngasm anim_opaque.png opaque_1.png opaque_2.png opaque_3.png          (apngasm picks a palette)
  apngasm anim_hidden.png hidden_0.png hidden_1.png hidden_2.png /f       (hidden_0: default image only)
  apngasm anim_over.png over_1.png over_2.png over_3.png over_4.png /kc   (blends "over")
  apngasm anim_prev.png prev_1.png prev_2.png prev_3.png prev_4.png /kc   (disposes to the previous canvas)
and the JPEG with libjpeg-turbo's cjpeg:
  cjpeg -quality 95 photo.ppm > photo.jpg
  cjpeg -quality 95 -progressive photo.ppm > progressive.jpg
"""
import struct
import zlib


def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)


def write_png(path, w, h, depth, colour, rows, extra=b"", interlace=0):
    """`rows(x0, dx, y)` gives the packed bytes of row y for the pixels x0, x0 + dx, ..."""
    raw = b""
    passes = [(0, 0, 1, 1)] if not interlace else [
        (0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    for x0, y0, dx, dy in passes:
        if x0 >= w or y0 >= h:
            continue
        for y in range(y0, h, dy):
            raw += b"\0" + rows(x0, dx, y)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace))
    data += extra + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(data)


def png(path, w, h, pixels):
    write_png(path, w, h, 8, 6, lambda x0, dx, y: bytes(
        sum((pixels[(y * w + x) * 4:(y * w + x) * 4 + 4] for x in range(x0, w, dx)), [])))


def canvas(w, h, rgba=(0, 0, 0, 0)):
    return list(rgba) * (w * h)


def rect(px, w, x0, y0, x1, y1, rgba):
    for y in range(y0, y1):
        for x in range(x0, x1):
            px[(y * w + x) * 4:(y * w + x) * 4 + 4] = list(rgba)


W, H = 40, 30
delays = ["1/10", "25/100", "1/2", "3/100"]
for n in range(4):
    px = canvas(W, H)
    rect(px, W, 0, 20, W, 25, (20, 40, 220, 128 if n < 2 else 200))
    if n < 3:
        rect(px, W, 2 + 8 * n, 2 + 3 * n, 12 + 8 * n, 12 + 3 * n, (230, 30, 30, 255))
    else:
        rect(px, W, 5, 5, 9, 9, (30, 200, 60, 90))
    png(f"rgba_{n + 1}.png", W, H, px)
    open(f"rgba_{n + 1}.txt", "w").write(f"delay={delays[n]}\n")

for n in range(3):
    px = canvas(W, H, (250, 250, 240, 255))
    rect(px, W, 4 + 10 * n, 4, 14 + 10 * n, 14, (10, 10, 10, 255))
    rect(px, W, 0, 26, W, 30, (200, 100, 0, 255))
    png(f"opaque_{n + 1}.png", W, H, px)

for n in range(3):
    px = canvas(W, H, (0, 0, 0, 0) if n else (90, 90, 90, 255))
    if n:
        rect(px, W, 6 * n, 6 * n, 6 * n + 12, 6 * n + 8, (240, 200, 0, 255))
    png(f"hidden_{n}.png", W, H, px)

# A noisy opaque background with a diagonal line that moves: unchanged pixels inside the changed
# rectangle are costly, so apngasm blends these frames "over" or disposes them to the previous canvas.
seed = 12345
def noise():
    global seed
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    return seed >> 16
W2, H2 = 48, 48
background = [noise() & 0xFF if i % 4 != 3 else 255 for i in range(W2 * H2 * 4)]
for n in range(4):
    px = list(background)
    for k in range(20):
        x, y = 4 + k + 6 * n, 4 + k
        if x < W2 and y < H2:
            px[(y * W2 + x) * 4:(y * W2 + x) * 4 + 4] = [255, 255, 255, 255]
    png(f"over_{n + 1}.png", W2, H2, px)

# Blobs that show for one frame each over a fixed background: apngasm restores the previous canvas.
for n in range(4):
    px = list(background)
    if n:
        x0 = 6 + 12 * (n - 1)
        for y in range(20, 30):
            for x in range(x0, x0 + 8):
                px[(y * W2 + x) * 4:(y * W2 + x) * 4 + 4] = [0, 0, 255, 255]
    png(f"prev_{n + 1}.png", W2, H2, px)

# The same 8 x 6 picture in other encodings; each decodes to reference.png's RGBA.
RW, RH = 8, 6
ref = []
for y in range(RH):
    for x in range(RW):
        ref += [(x * 36) & 0xFF, (y * 50) & 0xFF, ((x + y) * 20) & 0xFF, 255 if x < 6 else 0]
png("reference.png", RW, RH, ref)
pixel = lambda x, y: ref[(y * RW + x) * 4:(y * RW + x) * 4 + 4]
write_png("interlaced.png", RW, RH, 8, 6, lambda x0, dx, y: bytes(
    sum((pixel(x, y) for x in range(x0, RW, dx)), [])), interlace=1)
# 16 bits a sample: each 8-bit value v written as v * 257, so stripping gives v back.
write_png("rgba16.png", RW, RH, 16, 6, lambda x0, dx, y: b"".join(
    struct.pack(">HHHH", *[c * 257 for c in pixel(x, y)]) for x in range(x0, RW, dx)))
# Grey: its own reference, the red channel repeated; the transparent columns come from tRNS.
write_png("gray_trns.png", RW, RH, 8, 0, lambda x0, dx, y: bytes(
    pixel(x, y)[0] if x < 6 else 7 for x in range(x0, RW, dx)), extra=chunk(b"tRNS", struct.pack(">H", 7)))
# Four colours in a 2-bit palette, the last one transparent.
palette = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (9, 9, 9)]
index = lambda x, y: 3 if x >= 6 else (x + y) % 3
def packed(x0, dx, y):
    bits = [index(x, y) for x in range(x0, RW, dx)]
    bits += [0] * (-len(bits) % 4)
    return bytes((bits[i] << 6) | (bits[i + 1] << 4) | (bits[i + 2] << 2) | bits[i + 3] for i in range(0, len(bits), 4))
write_png("palette2.png", RW, RH, 2, 3, packed,
          extra=chunk(b"PLTE", bytes(sum(palette, ()))) + chunk(b"tRNS", bytes([255, 255, 255, 0])))

with open("photo.ppm", "wb") as f:
    f.write(b"P6 32 24 255\n" + bytes(sum(([(x * 8) & 0xFF, (y * 10) & 0xFF, 128] for y in range(24) for x in range(32)), [])))
