# Draws the decoder pages' icons once; the PNGs are committed beside it.
import struct, zlib

def png(path, w, h, pixel):
    rows = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

CLEAR = (0, 0, 0, 0)

def folder(x, y):
    if 2 <= x <= 7 and 3 <= y <= 4: return (214, 160, 40, 255)
    if 1 <= x <= 14 and 5 <= y <= 13: return (240, 190, 60, 255)
    return CLEAR

def camera(x, y):
    if 1 <= x <= 10 and 4 <= y <= 10: return (70, 130, 200, 255)
    if 11 <= x <= 14 and 5 + (14 - x) // 2 >= 5 and 5 <= y <= 9: return (40, 90, 160, 255)
    if 5 <= x <= 6 and 11 <= y <= 13: return (90, 90, 90, 255)
    if 3 <= x <= 8 and y == 14: return (90, 90, 90, 255)
    return CLEAR

def decoder(x, y):
    if 13 <= x <= 132 and 30 <= y <= 97:
        if 21 <= x <= 124 and 38 <= y <= 80:
            cx, cy = (x - 21) * 4 // 104, (y - 38) * 2 // 43
            return (40 + 30 * cx, 110, 170 + 20 * cy, 255)
        return (60, 60, 70, 255)
    if 60 <= x <= 85 and 98 <= y <= 110: return (60, 60, 70, 255)
    return CLEAR

png('icons/folder.png', 16, 16, folder)
png('icons/ipc.png', 16, 16, camera)
png('icons/decoder.png', 146, 128, decoder)
