"""Just enough of a terminal to read back what the program shows: cursor moves, clears
and text; colours and modes are ignored."""

import codecs

ROWS, COLUMNS = 25, 80


class MiniTerminal:
    def __init__(self):
        self.cells = [[" "] * COLUMNS for _ in range(ROWS)]
        self.row = self.column = 0
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self.state = "text"
        self.params = ""

    def feed(self, data):
        for ch in self.decoder.decode(data):
            self._char(ch)

    def _char(self, ch):
        if self.state == "escape":
            self.state = "csi" if ch == "[" else "text"
            self.params = ""
        elif self.state == "csi":
            if "\x40" <= ch <= "\x7e":
                self._csi(ch)
                self.state = "text"
            else:
                self.params += ch
        elif ch == "\x1b":
            self.state = "escape"
        elif ch == "\r":
            self.column = 0
        elif ch == "\n":
            self.row = min(self.row + 1, ROWS - 1)
        elif ch >= " ":
            if self.row < ROWS and self.column < COLUMNS:
                self.cells[self.row][self.column] = ch
            self.column += 1

    def _csi(self, final):
        numbers = [int(p) if p.isdigit() else 0 for p in self.params.split(";")]
        if final == "H":
            self.row = max(numbers[0], 1) - 1
            self.column = (max(numbers[1], 1) if len(numbers) > 1 else 1) - 1
        elif final == "J" and self.params == "2":
            self.cells = [[" "] * COLUMNS for _ in range(ROWS)]

    def text(self):
        return "\n".join("".join(r) for r in self.cells)

    def line(self, row):
        return "".join(self.cells[row - 1])
