"""Draws charts with the quillane command and loads them in headless Chromium: every page must
parse without errors, and its screenshot must show the drawing. The cases: bands (enough ink,
the colours of the lines and bands, a legend swatch of its own colour for each band pair); a
trend with its cycle panel; constant series, small and near the largest double (a few distinct
tick labels); a header that is not UTF-8 with extreme and infinite values; a million rows
(a chart of a few hundred kilobytes that still shows the series' spread).

Usage: check_chart_renders.py QUILLANE SAMPLE_CSV WORK_DIR
Exit status 77 (reported as skipped) when Chromium is not installed."""
import math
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


class Failure(Exception):
    pass


def load_and_shoot(chromium, chart, height):
    """Loads the chart in Chromium: it must parse; returns the screenshot's rows of pixels."""
    url = "file://" + os.path.abspath(chart)
    with tempfile.TemporaryDirectory() as profile:
        dom = chromium_run(chromium, profile, ["--dump-dom"], url)
    if dom.returncode != 0 or "<svg" not in dom.stdout:
        raise Failure("Chromium did not load %s (status %d)\n%s" % (chart, dom.returncode, dom.stderr))
    if "parsererror" in dom.stdout or "This page contains the following errors" in dom.stdout:
        raise Failure("%s does not parse:\n%s" % (chart, dom.stdout[:2000]))
    screenshot = chart[:-4] + ".png"
    if os.path.exists(screenshot):
        os.remove(screenshot)
    with tempfile.TemporaryDirectory() as profile:
        shot = chromium_run(chromium, profile, ["--window-size=960,%d" % height, "--hide-scrollbars",
                                                "--screenshot=" + screenshot], url)
    if shot.returncode != 0 or not os.path.exists(screenshot):
        raise Failure("no screenshot of %s (status %d)\n%s" % (chart, shot.returncode, shot.stderr))
    with open(screenshot, "rb") as png:
        return decode_png(png.read())


def ink_shares(rows, top=0, bottom=None):
    pixels = [p for row in rows[top:bottom] for p in row]
    ink = sum(1 for p in pixels
              if all(max(abs(p[k] - bg[k]) for k in range(3)) > 24 for bg in BACKGROUNDS))
    coloured = sum(1 for p in pixels if max(p) - min(p) > 60)
    return ink / len(pixels), coloured / len(pixels)


def svg_height(svg_text):
    return int(float(re.search(r'<svg[^>]* height="([\d.]+)"', svg_text).group(1)))


def draw(quillane, work, name, arguments, csv_text=None):
    """Runs the command with --plot NAME.svg; returns the chart's text and standard error."""
    chart = os.path.join(work, name + ".svg")
    if csv_text is not None:
        source = os.path.join(work, name + ".csv")
        with open(source, "wb") as out:
            out.write(csv_text)
        arguments = arguments + [source]
    run = subprocess.run([quillane] + arguments + ["--plot", chart, "--output",
                                                   os.path.join(work, name + ".out.csv")],
                         capture_output=True)
    if run.returncode != 0:
        raise Failure("%s: the command failed: %s" % (name, run.stderr.decode(errors="replace")))
    with open(chart, "rb") as svg:
        text = svg.read().decode("utf-8")  # raises on invalid UTF-8
    if re.search(r"nan|inf", re.sub(r"<text[^>]*>[^<]*</text>", "", text), re.IGNORECASE):
        raise Failure("%s: a non-finite number is written outside the text" % name)
    return chart, text, run.stderr.decode(errors="replace")


def check_bands(chromium, quillane, sample, work):
    chart, text, _ = draw(quillane, work, "bands",
                          ["bands", "--factors", "1,2,3", "--around", "trend", "--period", "40",
                           "--column", "realgdp", sample])
    rows = load_and_shoot(chromium, chart, 540)
    share_ink, share_coloured = ink_shares(rows)
    print("bands: %dx%d, ink %.1f%%, coloured %.1f%%"
          % (len(rows[0]), len(rows), 100 * share_ink, 100 * share_coloured))
    # The bands shade a wide strip and the lines and labels add more; an empty or broken page
    # shows almost nothing but background.
    if share_ink < 0.03 or share_coloured < 0.01:
        raise Failure("the bands chart is nearly empty")
    # The chart is drawn at its own size, so SVG coordinates are pixel positions.
    swatches = [(label, rows[y][x]) for label, x, y in band_swatch_centres(text)]
    print("band legend swatches: " + ", ".join("%s #%02x%02x%02x" % ((label,) + colour)
                                               for label, colour in swatches))
    if len(swatches) != 3:
        raise Failure("expected a legend swatch for each of the three band pairs")
    for i, (label_a, a) in enumerate(swatches):
        for label_b, b in swatches[i + 1:]:
            if max(abs(a[k] - b[k]) for k in range(3)) < 16:
                raise Failure("the swatches of %s and %s look alike" % (label_a, label_b))


def check_cycle_panel(chromium, quillane, sample, work):
    chart, text, _ = draw(quillane, work, "cycle",
                          ["trend", "--period", "40", "--column", "realgdp", sample])
    height = svg_height(text)
    panel = re.search(r'<clipPath id="cycle-plot"><rect x="[\d.]+" y="([\d.]+)" width="[\d.]+" '
                      r'height="([\d.]+)"', text)
    if not panel or height <= 540:
        raise Failure("the trend chart has no cycle panel below the first")
    rows = load_and_shoot(chromium, chart, height)
    top, bottom = int(float(panel.group(1))), int(float(panel.group(1)) + float(panel.group(2)))
    cycle = (0x6B, 0x4F, 0xA0)
    drawn = sum(1 for row in rows[top:bottom] for p in row
                if max(abs(p[k] - cycle[k]) for k in range(3)) < 40)
    print("cycle panel: rows %d-%d, %d pixels of the cycle's colour" % (top, bottom, drawn))
    if drawn < 300:
        raise Failure("the cycle panel shows no cycle")


def check_constant_series(chromium, quillane, work):
    for value in ["7", "0", "1e300", "-1.7976931348623157e308"]:
        name = "constant-" + value.replace("-", "m").replace(".", "_")
        chart, text, _ = draw(quillane, work, name, ["regress", "--degree", "0"],
                              ("v\n" + (value + "\n") * 50).encode())
        labels = re.findall(r'<text x="82.00" y="[\d.]+" text-anchor="end"[^>]*>([^<]*)</text>', text)
        print("constant %s: value ticks %s" % (value, labels))
        if not 2 <= len(labels) <= 12 or len(set(labels)) != len(labels):
            raise Failure("constant series %s: value tick labels %r" % (value, labels))
        load_and_shoot(chromium, chart, svg_height(text))


def check_hostile_text_and_extremes(chromium, quillane, work):
    # A header that is not UTF-8 (but does not open with a UTF-16 byte-order mark, which the
    # command refuses by name), values near the largest double and an infinite value.
    csv_text = b"\xffseries \xfe\xe2\x82 <&>\n" + b"".join(
        (b"%r\n" % v) for v in [1.7e308, -1.7e308, 1.5e308, -1.2e308, 3.0, 1e308] * 5) + b"inf\n"
    chart, text, err = draw(quillane, work, "hostile", ["regress", "--degree", "1"], csv_text)
    if "infinite value" not in err:
        raise Failure("no warning for the infinite value that cannot be drawn: %s" % err)
    load_and_shoot(chromium, chart, svg_height(text))
    print("hostile header and extreme values: well-formed, warned: " + err.strip().splitlines()[-1])


def check_million_rows(chromium, quillane, work):
    count = 1000000
    lines = ["%.6f" % (1000 * math.sin(i / 20000.0) + ((i * 7919) % 1000) / 10.0)
             for i in range(count)]
    chart, text, _ = draw(quillane, work, "million", ["trend", "--period", "400"],
                          ("v\n" + "\n".join(lines) + "\n").encode())
    size = os.path.getsize(chart)
    print("a million rows: chart of %d bytes" % size)
    if size > 800 * 1024:
        raise Failure("the chart of a million rows is %d bytes; the pixels show far fewer points" % size)
    rows = load_and_shoot(chromium, chart, svg_height(text))
    # The noise spans 100 of the about 2270 units the panel (rows 48-476) shows, some 19 pixels, at every
    # pixel column: thinned to each column's lowest and highest value, the series still fills
    # that band; a thinning that sampled rows instead would leave gaps.
    dark = [sum(1 for row in rows[50:474] if min(row[x]) < 160) for x in range(120, 700)]
    spread = sum(dark) / len(dark)
    print("a million rows: the lines cover %.1f pixels per column on average" % spread)
    print("fewest in a column: %d" % min(dark))
    if spread < 10 or min(dark) < 3:
        raise Failure("the thinned chart lost the series' spread")


def main():
    quillane, sample, work = sys.argv[1:4]
    chromium = find_chromium()
    if chromium is None:
        print("SKIP: Chromium is not installed (Debian package 'chromium'); the chart was not "
              "checked in a browser")
        return SKIPPED
    os.makedirs(work, exist_ok=True)
    try:
        check_bands(chromium, quillane, sample, work)
        check_cycle_panel(chromium, quillane, sample, work)
        check_constant_series(chromium, quillane, work)
        check_hostile_text_and_extremes(chromium, quillane, work)
        check_million_rows(chromium, quillane, work)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
