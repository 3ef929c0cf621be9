"""Draws a chart with the quillane command and loads it in headless Chromium: the page must
parse without errors, and its screenshot must show the drawing (enough ink, and the colours of
the lines and bands), not an empty or broken page, with a legend swatch of its own colour for
each band pair.

Usage: check_chart_renders.py QUILLANE SAMPLE_CSV WORK_DIR
Exit status 77 (reported as skipped) when Chromium is not installed."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SKIPPED = 77
CHROMIUM_CANDIDATES = ["/usr/bin/chromium", "chromium", "chromium-browser"]
BACKGROUNDS = [(0xF7, 0xF7, 0xF4), (0xFF, 0xFF, 0xFF)]


def find_chromium():
    for candidate in CHROMIUM_CANDIDATES:
        path = candidate if os.path.isabs(candidate) else shutil.which(candidate)
        if path and os.access(path, os.X_OK):
            return path
    return None


def chromium_run(chromium, profile, extra, url):
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return subprocess.run([chromium] + flags + extra + [url], capture_output=True, text=True,
                          timeout=120)


def decode_png(data):
    """Rows of (r, g, b) from an 8-bit RGB or RGBA non-interlaced PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    position, idat, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("unsupported PNG layout %r" % (header,))
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def band_swatch_centres(svg_text):
    """(label, x, y) of the centre of each band pair's legend swatch, from the chart itself."""
    entries = re.findall(r'<g transform="translate\(([-\d.]+),([-\d.]+)\)">(.*?)</g>', svg_text)
    centres = []
    for x, y, body in entries:
        label = re.search(r"<text[^>]*>([^<]*sigma\))</text>", body)
        if label:
            centres.append((label.group(1), round(float(x) + 11), round(float(y))))
    return centres


def main():
    quillane, sample, work = sys.argv[1:4]
    chromium = find_chromium()
    if chromium is None:
        print("SKIP: Chromium is not installed (Debian package 'chromium'); the chart was not "
              "checked in a browser")
        return SKIPPED
    os.makedirs(work, exist_ok=True)
    chart = os.path.join(work, "chart.svg")
    subprocess.run([quillane, "bands", "--factors", "1,2,3", "--around", "trend", "--period", "40",
                    "--column", "realgdp", "--plot", chart, "--output", os.path.join(work, "chart.csv"),
                    sample], check=True)
    url = "file://" + os.path.abspath(chart)

    with tempfile.TemporaryDirectory() as profile:
        dom = chromium_run(chromium, profile, ["--dump-dom"], url)
    if dom.returncode != 0 or "<svg" not in dom.stdout:
        print("FAIL: Chromium did not load the chart (status %d)\n%s" % (dom.returncode, dom.stderr))
        return 1
    if "parsererror" in dom.stdout or "This page contains the following errors" in dom.stdout:
        print("FAIL: the chart does not parse:\n" + dom.stdout[:2000])
        return 1

    screenshot = os.path.join(work, "chart.png")
    if os.path.exists(screenshot):
        os.remove(screenshot)
    with tempfile.TemporaryDirectory() as profile:
        shot = chromium_run(chromium, profile,
                            ["--window-size=960,540", "--hide-scrollbars", "--screenshot=" + screenshot], url)
    if shot.returncode != 0 or not os.path.exists(screenshot):
        print("FAIL: no screenshot (status %d)\n%s" % (shot.returncode, shot.stderr))
        return 1
    with open(screenshot, "rb") as png:
        rows = decode_png(png.read())
    pixels = [p for row in rows for p in row]
    ink = sum(1 for p in pixels
              if all(max(abs(p[k] - bg[k]) for k in range(3)) > 24 for bg in BACKGROUNDS))
    coloured = sum(1 for p in pixels if max(p) - min(p) > 60)
    share_ink, share_coloured = ink / len(pixels), coloured / len(pixels)
    print("screenshot %s: %dx%d, ink %.1f%%, coloured %.1f%%"
          % (screenshot, len(rows[0]), len(rows), 100 * share_ink, 100 * share_coloured))
    # The bands shade a wide strip and the lines and labels add more; an empty or broken page
    # shows almost nothing but background.
    if share_ink < 0.03 or share_coloured < 0.01:
        print("FAIL: the screenshot is nearly empty")
        return 1

    # The chart is drawn at its own size (960 x 540), so SVG coordinates are pixel positions.
    with open(chart, encoding="utf-8") as svg:
        swatches = [(label, rows[y][x]) for label, x, y in band_swatch_centres(svg.read())]
    print("band legend swatches: " + ", ".join("%s #%02x%02x%02x" % ((label,) + colour)
                                               for label, colour in swatches))
    if len(swatches) != 3:
        print("FAIL: expected a legend swatch for each of the three band pairs")
        return 1
    for i, (label_a, a) in enumerate(swatches):
        for label_b, b in swatches[i + 1:]:
            if max(abs(a[k] - b[k]) for k in range(3)) < 16:
                print("FAIL: the swatches of %s and %s look alike" % (label_a, label_b))
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
