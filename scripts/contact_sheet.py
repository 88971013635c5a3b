#!/usr/bin/env python3
"""Renders an overview of every level into one PNG: for each level of the level loader's list,
a screenshot from the starting camera once play has begun (the level playing itself by its
route up to --frame),
tiled in level order, left to right, top to bottom.

    scripts/contact_sheet.py [--bin build/bin/hushrun] [--out levels.png] [--size 270x480]
                             [--frame 150] [--columns 6]

Only the standard library: the PNGs are read and written here.
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read_png(path):
    """Width, height and rows of RGB bytes of an 8-bit RGB or RGBA PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ': not a PNG')
    pos, idat, width, height, ctype = 8, b'', 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, ctype = struct.unpack('>IIBB', body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError(path + ': only 8-bit RGB or RGBA PNGs are read')
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        ftype = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if ftype == 1:
                line[x] = (line[x] + a) & 255
            elif ftype == 2:
                line[x] = (line[x] + b) & 255
            elif ftype == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        prev = line
        if bpp == 4:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(rgb)
        else:
            rows.append(line)
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 6)))
        f.write(chunk(b'IEND', b''))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--bin', default=os.path.join(ROOT, 'build', 'bin', 'hushrun'))
    ap.add_argument('--content', default=os.path.join(ROOT, 'content'))
    ap.add_argument('--out', default='levels.png')
    ap.add_argument('--size', default='270x480')
    ap.add_argument('--frame', type=int, default=150,
                    help='frame of the replay to render (the level starts about frame 60)')
    ap.add_argument('--columns', type=int, default=6)
    args = ap.parse_args()

    with open(os.path.join(args.content, 'assets', 'level_loader.json')) as f:
        scenes = json.load(f)['fields']['scenes']
    tiles = []
    with tempfile.TemporaryDirectory() as tmp:
        for level, scene in enumerate(scenes):
            stem = os.path.splitext(os.path.basename(scene))[0]
            shot = os.path.join(tmp, stem + '.png')
            data = os.path.join(tmp, 'data-' + stem)
            os.mkdir(data)
            cmd = [args.bin, '--autoplay', '--route', '--level', str(level), '--data-dir', data,
                   '--content', args.content, '--frames', str(args.frame), '--screenshot', shot,
                   '--size', args.size, '--log-level', 'Error']
            done = subprocess.run(cmd, capture_output=True, text=True)
            if done.returncode != 0 or not os.path.exists(shot):
                sys.stderr.write('%s: no screenshot (%s)\n' % (stem, (done.stderr or done.stdout).strip()))
                return 1
            tiles.append(read_png(shot))
            print('rendered', stem)
    w, h = tiles[0][0], tiles[0][1]
    gap = 8
    cols = max(1, min(args.columns, len(tiles)))
    lines = (len(tiles) + cols - 1) // cols
    sw, sh = cols * w + (cols + 1) * gap, lines * h + (lines + 1) * gap
    back = bytes((30, 34, 53))
    sheet = [bytearray(back * sw) for _ in range(sh)]
    for i, (tw, th, rows) in enumerate(tiles):
        x0 = gap + (i % cols) * (w + gap)
        y0 = gap + (i // cols) * (h + gap)
        for y in range(min(th, h)):
            sheet[y0 + y][x0 * 3:(x0 + min(tw, w)) * 3] = rows[y][:min(tw, w) * 3]
    write_png(args.out, sw, sh, sheet)
    print('wrote', args.out, '(%d levels)' % len(tiles))
    return 0


if __name__ == '__main__':
    sys.exit(main())
