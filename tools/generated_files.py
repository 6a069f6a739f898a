"""The files a content generator writes, or with `--check` only compares.

    files = GeneratedFiles("tools/make_x.py", sys.argv[1:])
    files.write(path, text)
    sys.exit(files.finish())

With `--check` nothing is written; `finish` lists every file that differs from what the tool
would write (or is missing) and returns 1, so CI fails until the tool is run and the files are
committed.
"""

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


class GeneratedFiles:
    def __init__(self, tool, argv):
        self.tool = tool
        self.check = "--check" in argv
        self.stale = []

    def write(self, path, text):
        path = pathlib.Path(path)
        if self.check:
            if not path.exists() or path.read_text() != text:
                self.stale.append(str(path.resolve().relative_to(ROOT)))
            return
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def finish(self):
        if not self.stale:
            return 0
        print(f"out of date with {self.tool} (run it and commit):", *self.stale, sep="\n  ",
              file=sys.stderr)
        return 1
