"""What a long build shows while it works: one line per step, and on a
terminal a line that updates in place with the share of bytes done."""
import sys
import time


class ProgressDisplay:
    def __init__(self, stream=None, quiet=False):
        self.stream = stream or sys.stderr
        self.quiet = quiet
        self.live = hasattr(self.stream, "isatty") and self.stream.isatty()
        self.total = 0
        self.done = 0
        self.started = time.monotonic()
        self._open_line = False

    def step(self, text):
        """A step that is worth a line of its own."""
        if self.quiet:
            return
        self._close_line()
        self.stream.write(f"[{self._elapsed()}] {text}\n")
        self.stream.flush()

    def begin(self, total_bytes):
        self.total, self.done = max(total_bytes, 1), 0

    def advance(self, done_bytes, text):
        """Bytes done so far of the total given to begin()."""
        self.done = done_bytes
        if self.quiet:
            return
        share = min(100.0, 100.0 * self.done / self.total)
        line = f"[{self._elapsed()}] {share:5.1f}%  {text}"
        if self.live:
            self.stream.write("\r" + line[:110].ljust(110))
            self._open_line = True
        else:
            self.stream.write(line + "\n")
        self.stream.flush()

    def _close_line(self):
        if self._open_line:
            self.stream.write("\n")
            self._open_line = False

    def _elapsed(self):
        seconds = int(time.monotonic() - self.started)
        return f"{seconds // 60:02d}:{seconds % 60:02d}"

    def finish(self):
        self._close_line()
