#!/usr/bin/env python3
# Draws the pictures of the peripheral pages (device buttons and control
# panel) once; the PNGs are committed beside this script. Standard library only.
import math, os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(path, w, h, pixels):
    raw = b''.join(b'\0' + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def render(path, w, h, shade, ss=3):
    """shade(x, y) -> (r, g, b, a) or None, in picture units 0..w, 0..h."""
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    c = shade(x + (sx + 0.5) / ss, y + (sy + 0.5) / ss)
                    if c:
                        a = c[3] / 255.0
                        for i in range(3):
                            acc[i] += c[i] * a
                        acc[3] += a
            n = ss * ss
            if acc[3] > 0:
                px[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes(
                    [int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(255 * acc[3] / n)])
    png(path, w, h, px)


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_round_rect(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


COLOURS = {
    'green': (46, 170, 80), 'blue': (46, 110, 210), 'red': (220, 40, 40), 'gray': (128, 128, 128),
    'black': (30, 30, 30), 'purple': (140, 60, 190), 'yellow': (230, 185, 20),
}

S = 60.0  # the device buttons are drawn on a 60 x 60 grid, as their text areas are


def shape(style):
    """Inside test of one style on the 60 grid; the text areas of the button
    (lower half for police, the top part above the tail for the others) stay inside."""
    if style == 'circle':
        return lambda x, y: in_circle(x, y, 30, 30, 28)
    if style == 'police':
        # a badge: a dome light over a wide base
        return lambda x, y: in_circle(x, y, 30, 26, 16) and y <= 30 or in_round_rect(x, y, 4, 28, 56, 58, 6)
    tails = {'bubble': 8, 'bubble2': 13, 'msg': 17, 'msg2': 17}
    tail = tails[style]
    body_bottom = S - tail
    if style.startswith('bubble'):
        def inside(x, y):
            body = ((x - 30) / 28.0) ** 2 + ((y - body_bottom / 2) / (body_bottom / 2 - 1)) ** 2 <= 1
            return body or in_triangle(x, y, (22, body_bottom - 6), (34, body_bottom - 4), (16, S - 1))
        return inside
    corner = 6 if style == 'msg' else 14
    tip = (14, S - 1) if style == 'msg' else (46, S - 1)
    base = (10, 26) if style == 'msg' else (34, 50)

    def inside(x, y):
        return in_round_rect(x, y, 2, 2, 58, body_bottom, corner) or in_triangle(
            x, y, (base[0], body_bottom - 1), (base[1], body_bottom - 1), tip)
    return inside


def device_buttons():
    folder = os.path.join(HERE, 'devicebutton')
    for style in ('circle', 'police', 'bubble', 'bubble2', 'msg', 'msg2'):
        inside = shape(style)
        for name, (r, g, b) in COLOURS.items():
            def shade(x, y, r=r, g=g, b=b):
                if not inside(x, y):
                    return None
                # a light from the top left
                k = 1.15 - 0.35 * (x + y) / (2 * S)
                return (min(255, int(r * k)), min(255, int(g * k)), min(255, int(b * k)), 255)
            render(os.path.join(folder, 'devicebutton_%s_%s.png' % (name, style)), 60, 60, shade)


BLUE = (58, 123, 213, 255)
LIGHT = (120, 170, 235, 255)
WHITE = (255, 255, 255, 255)
# Checked and hovered buttons carry white text: dark enough to read it.
CHECKED = (40, 100, 180, 255)


def control():
    folder = os.path.join(HERE, 'control')

    def save(name, w, h, shade):
        render(os.path.join(folder, name), w, h, shade)

    # room pictures, 64 x 64: a simple sign each
    save('卧室.png', 64, 64, lambda x, y: (LIGHT if in_circle(x, y, 32, 26, 14) else
                                          BLUE if in_triangle(x, y, (18, 38), (46, 38), (32, 58)) else None))
    save('窗户.png', 64, 64, lambda x, y: (None if not in_round_rect(x, y, 8, 8, 56, 56, 4) else
                                          WHITE if (abs(x - 32) < 2 or abs(y - 32) < 2) else BLUE))
    save('客厅.png', 64, 64, lambda x, y: (BLUE if in_round_rect(x, y, 8, 30, 56, 50, 6) or
                                          in_round_rect(x, y, 14, 18, 50, 34, 6) else None))
    save('净化器.png', 64, 64, lambda x, y: (None if not in_round_rect(x, y, 16, 6, 48, 58, 8) else
                                           WHITE if in_circle(x, y, 32, 24, 9) and not in_circle(x, y, 32, 24, 5)
                                           else BLUE))
    save('空调.png', 64, 64, lambda x, y: (None if not in_round_rect(x, y, 4, 16, 60, 40, 6) else
                                          WHITE if 32 < y < 35 and 10 < x < 54 else BLUE))
    # temperature up and down: triangles in a circle
    save('BrightnessUp.png', 48, 48, lambda x, y: (WHITE if in_triangle(x, y, (14, 30), (34, 30), (24, 14)) else
                                                   BLUE if in_circle(x, y, 24, 24, 22) else None))
    save('BrightnessDown.png', 48, 48, lambda x, y: (WHITE if in_triangle(x, y, (14, 18), (34, 18), (24, 34)) else
                                                     BLUE if in_circle(x, y, 24, 24, 22) else None))

    def power(colour):
        def shade(x, y):
            ring = in_circle(x, y, 32, 34, 20) and not in_circle(x, y, 32, 34, 14) and not (
                abs(x - 32) < 8 and y < 30)
            stem = abs(x - 32) < 3 and 8 <= y <= 34
            return colour if ring or stem else None
        return shade
    save('PowerOn.png', 64, 64, power((46, 170, 80, 255)))
    save('PowerOff.png', 64, 64, power((220, 40, 40, 255)))

    def volume(plus):
        def shade(x, y):
            speaker = in_round_rect(x, y, 6, 18, 16, 30, 1) or in_triangle(x, y, (12, 24), (28, 8), (28, 40))
            bar = 32 <= x <= 44 and abs(y - 24) < 2
            cross = plus and 36 <= x <= 40 and abs(y - 24) < 7
            return WHITE if speaker or bar or cross else None
        return shade
    save('VolumeDown.png', 48, 48, volume(False))
    save('VolumeUp.png', 48, 48, volume(True))
    # button faces
    save('Button.png', 200, 48, lambda x, y: ((36, 60, 96, 255) if in_round_rect(x, y, 1, 1, 199, 47, 8) else None))
    save('Button_Checked.png', 200, 48, lambda x, y: (CHECKED if in_round_rect(x, y, 1, 1, 199, 47, 8) else None))
    save('DigitButton.png', 60, 60, lambda x, y: ((36, 60, 96, 255) if in_circle(x, y, 30, 30, 29) else None))
    save('DigitButton_Checked.png', 60, 60, lambda x, y: (CHECKED if in_circle(x, y, 30, 30, 29) else None))
    # volume slider parts
    save('Slider.png', 16, 240, lambda x, y: ((40, 48, 60, 255) if in_round_rect(x, y, 4, 0, 12, 240, 4) else None))
    save('Slider_bar_up.png', 16, 240, lambda x, y: ((80, 90, 105, 255) if in_round_rect(x, y, 5, 0, 11, 240, 3) else None))
    save('Slider_bar_down.png', 16, 240, lambda x, y: (BLUE if in_round_rect(x, y, 5, 0, 11, 240, 3) else None))
    save('Slider_thumb.png', 32, 20, lambda x, y: (WHITE if in_round_rect(x, y, 1, 2, 31, 18, 6) else None))


if __name__ == '__main__':
    device_buttons()
    control()
