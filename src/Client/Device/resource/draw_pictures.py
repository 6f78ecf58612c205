#!/usr/bin/env python3
# Draws the device page's chassis, card, port and lamp pictures. Their names
# and pixel sizes fix the page's geometry; the look is plain on purpose.
# Run once from this folder; the PNGs are committed.
import struct
import zlib
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "device")


def png(path, width, height, pixel):
    """pixel(x, y, w, h) -> (r, g, b, a); rows repeat a lot, so they are cached."""
    raw = bytearray()
    cache = {}
    for y in range(height):
        key = row_key(y, height)
        row = cache.get(key)
        if row is None:
            row = bytearray(b"\x00")
            for x in range(width):
                row += bytes(pixel(x, y, width, height))
            row = bytes(row)
            cache[key] = row
        raw += row
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    with open(os.path.join(OUT, path), "wb") as f:
        f.write(data)


def row_key(y, h):
    # Rows differ only near the edges (the frame).
    edge = min(y, h - 1 - y)
    return edge if edge < 12 else 12


def framed(body, frame, border=6):
    def pixel(x, y, w, h):
        edge = min(x, y, w - 1 - x, h - 1 - y)
        return frame if edge < border else body
    return pixel


def lamp(colour):
    def pixel(x, y, w, h):
        cx, cy, r = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 1
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if d > r:
            return (0, 0, 0, 0)
        return colour if d < r - 3 else (30, 30, 30, 255)
    return pixel


def lamp_png(path, w, h, colour):
    # Lamps are round: no row cache.
    raw = bytearray()
    pixel = lamp(colour)
    for y in range(h):
        raw += b"\x00"
        for x in range(w):
            raw += bytes(pixel(x, y, w, h))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, path), "wb") as f:
        f.write(data)


CHASSIS = {
    "M0808": (4862, 462), "M0816": (4862, 462), "M0824": (4862, 464),
    "M0809": (5199, 522), "M1212": (5161, 1315), "M2424": (5159, 2101),
    "M3636": (5161, 3154), "M8080": (5159, 6302),
}
PORTS = {
    "hdmi": (189, 78), "dvi": (322, 115), "sdi": (216, 179), "dp": (176, 72),
    "hdbt": (203, 168), "preview": (203, 168), "ip-decoder": (203, 168),
    "led": (762, 168), "none": (32, 32),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, (w, h) in CHASSIS.items():
        png(name + ".png", w, h, framed((58, 62, 70, 255), (120, 126, 136, 255), 10))
    png("control.png", 980, 464, framed((34, 58, 92, 255), (90, 140, 200, 255), 8))
    for kind, (w, h) in PORTS.items():
        png(kind + "_port.png", w, h, framed((20, 20, 22, 255), (150, 150, 150, 255), 4))
        png(kind + "_port_hover.png", w, h, framed((40, 60, 90, 255), (30, 144, 255, 255), 4))
        png(kind + "_port_signal.png", w, h, framed((20, 70, 30, 255), (60, 200, 90, 255), 4))
    lamp_png("led_on.png", 37, 37, (60, 220, 90, 255))
    lamp_png("led_off.png", 41, 40, (90, 90, 90, 255))
    lamp_png("led_out_on.png", 37, 37, (60, 160, 255, 255))
    lamp_png("led_out_off.png", 41, 40, (90, 90, 90, 255))
