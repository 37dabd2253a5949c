"""plottex-preview on scripts denser than their picture: the merged picture is far smaller than
the one of every point, and rendered to PNG the two differ by no more than a pixel's shift."""
import random
import shutil
import struct
import subprocess
import unittest
import zlib

from test_preview import Picture, PreviewTest, script_of


def read_png(data):
    """Width, height and rows of RGBA pixels of a non-interlaced 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, packed, width, height, size = 8, b"", 0, 0, 4
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, interlace) == (8, 0) and colour in (2, 6), (depth, colour, interlace)
            size = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    raw = zlib.decompress(packed)
    stride = width * size
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - size] if i >= size else 0
            up = previous[i]
            corner = previous[i - size] if i >= size else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + predictor) & 0xFF
        previous = row
        if size == 3:  # opaque: the same rows with an alpha of 255
            row = b"".join(bytes(row[i:i + 3]) + b"\xff" for i in range(0, stride, 3))
        rows.append(bytes(row))
    return width, height, rows


def ink(width, height, rows):
    """The pixels that show drawing: darker than the light grid, whatever their colour."""
    return {(x, y) for y in range(height) for x in range(width)
            if min(rows[y][4 * x:4 * x + 3]) < 200 and rows[y][4 * x + 3] > 0}


def far_from(pixels, others):
    """The pixels with no pixel of others on them or on one of their eight neighbours."""
    return {(x, y) for x, y in pixels
            if not any((x + dx, y + dy) in others for dx in (-1, 0, 1) for dy in (-1, 0, 1))}


def walk(count, seed):
    """A random walk of small steps, as a densely sampled survey line."""
    rng = random.Random(seed)
    x = y = 0.0
    points = []
    for _ in range(count):
        x += rng.uniform(-1, 1.2)
        y += rng.uniform(-1, 1)
        points.append((x, y))
    return points


@unittest.skipUnless(shutil.which("rsvg-convert"), "rsvg-convert is not installed")
class MergingTest(PreviewTest):
    def render(self, name):
        proc = subprocess.run(["rsvg-convert", name, "-o", name + ".png"], cwd=self.dir,
                              capture_output=True, timeout=120)
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
        return read_png(self.read(name + ".png"))

    def compare(self, script, width=300, shrinks_to=0.2):
        """Previews script merged and unmerged and compares the sizes and the rendered ink."""
        self.write("t.scr", script)
        sizes, drawn = [], []
        for options, name in ((["--no-merge"], "all.svg"), ([], "merged.svg")):
            run = self.run_preview(*options, "-w", str(width), "t.scr", name)
            self.assertEqual((run.code, run.err), (0, b""), run)
            sizes.append(len(run.files[name]))
            drawn.append(self.render(name))
            self.assertEqual(Picture(run.files[name]).title,
                             Picture(run.files["all.svg"]).title)
        self.assertLess(sizes[1], sizes[0] * shrinks_to, sizes)
        (w1, h1, rows1), (w2, h2, rows2) = drawn
        self.assertEqual((w1, h1), (w2, h2))
        every, merged = ink(w1, h1, rows1), ink(w2, h2, rows2)
        self.assertGreater(len(every), w1)  # something is drawn
        self.assertEqual(far_from(every, merged), set(), "drawn unmerged only")
        self.assertEqual(far_from(merged, every), set(), "drawn merged only")
        return every, merged

    def test_dense_polyline(self):
        self.compare(script_of("P", walk(200000, 7)))

    def test_profile_that_jumps_within_each_column(self):
        rng = random.Random(3)
        profile = [(i * 0.01, 50 + 30 * rng.random() + (i % 7000) * 0.004) for i in range(100000)]
        self.compare(script_of("P", profile))

    def test_dense_nodes_and_blocks(self):
        rng = random.Random(5)
        centres = [(rng.uniform(0, 1000), rng.uniform(0, 600)) for _ in range(12)]
        nodes = [(cx + rng.gauss(0, 4), cy + rng.gauss(0, 4))
                 for cx, cy in centres for _ in range(3000)]
        blocks = [(cx + rng.gauss(0, 2), cy + rng.gauss(0, 2))
                  for cx, cy in centres[:5] for _ in range(1000)]
        self.compare(script_of("N", nodes) + script_of("B", blocks, block="TREE"), width=400)

    def test_counts_in_the_tooltips(self):
        self.write("t.scr", script_of("N", [(0, 0)] * 3 + [(100, 50)]) +
                   script_of("B", [(0, 0)] * 2, block="TREE") +
                   script_of("B", [(0, 0)], block="PUMP") + script_of("B", [(100, 50)]))
        picture = self.preview("t.scr")
        self.assertEqual(picture.title, "t.scr: 0 vertices, 4 nodes, 4 blocks")
        circles = list(picture.root.iter("{http://www.w3.org/2000/svg}circle"))
        self.assertEqual([c.findtext("{http://www.w3.org/2000/svg}title") for c in circles],
                         ["3 nodes", None])
        self.assertEqual([name for _, _, name in picture.blocks],
                         ["TREE (2 insertions), PUMP", "WIDGET"])
