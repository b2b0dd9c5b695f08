"""Draws what a terminal shows, as `tmux capture-pane -p -e` prints it, into a PNG with an
ordinary monospaced font (DejaVu Sans Mono through Pango), so that the symbol pictures can
be looked at without a terminal on a screen.
Usage: symbols_png.py <capture.txt> <out.png> [font-size]"""

import re
import subprocess
import sys

# The sixteen colours in ANSI order (red first), as the program's palette has them.
ANSI = ["#000000", "#AA0000", "#00AA00", "#AA5500", "#0000AA", "#AA00AA", "#00AAAA", "#AAAAAA",
        "#555555", "#FF5555", "#55FF55", "#FFFF55", "#5555FF", "#FF55FF", "#55FFFF", "#FFFFFF"]
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def shown(text):
    """ImageMagick undoes the markup's escapes: the banners' arrows are drawn as look-alikes."""
    return text.replace("&", "+").replace("<", "\u2039").replace(">", "\u203a")


def spans(line, state):
    """The line as Pango spans; `state` (foreground, background) carries on to the next."""
    out = []
    at = 0
    for match in list(SGR.finditer(line)) + [None]:
        text = line[at:match.start()] if match else line[at:]
        if text:
            fg, bg = state
            out.append(f'<span foreground="{fg}" background="{bg}">{shown(text)}</span>')
        if not match:
            break
        at = match.end()
        codes = [int(c) if c else 0 for c in match.group(1).split(";")]
        fg, bg = state
        for code in codes:
            if code in (0, 39, 49):
                fg = ANSI[7] if code in (0, 39) else fg
                bg = ANSI[0] if code in (0, 49) else bg
            elif 30 <= code <= 37:
                fg = ANSI[code - 30]
            elif 90 <= code <= 97:
                fg = ANSI[code - 90 + 8]
            elif 40 <= code <= 47:
                bg = ANSI[code - 40]
            elif 100 <= code <= 107:
                bg = ANSI[code - 100 + 8]
        state = (fg, bg)
    return "".join(out), state


def main():
    source, target = sys.argv[1], sys.argv[2]
    size = sys.argv[3] if len(sys.argv) > 3 else "14"
    with open(source, encoding="utf-8") as f:
        lines = f.read().rstrip("\n").split("\n")
    state = (ANSI[7], ANSI[0])
    markup = []
    for line in lines:
        text, state = spans(line, state)
        markup.append(text)
    body = f'<span font="DejaVu Sans Mono {size}px">' + "\n".join(markup) + "</span>"
    subprocess.run(["convert", "-background", "black", "pango:" + body, target], check=True)


if __name__ == "__main__":
    main()
