#!/usr/bin/python3
"""Fails when an include points up or sideways across the layers of the code.

  - a platform folder includes game logic (state/ drive/ city/ garage/ reward/ i18n/ video/)
    or app/;
  - platform/engine includes another platform folder than platform/core, except the store's
    interface platform/store/store.hpp;
  - game logic, or a platform folder that is not that target, includes a target
    (platform/desktop, platform/headless);
  - SDL, OpenGL or Dear ImGui is included outside platform/desktop.

Prints one line per offending include (FILE:LINE: what and why) and exits with 1 when there is
any. Usage: check_layering.py [ROOT] (default: the repository this script lives in).
"""

import pathlib
import re
import sys

GAME = ("state", "drive", "city", "garage", "reward", "i18n", "video")
TARGETS = ("platform/desktop", "platform/headless")
SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
WINDOW_LIBRARIES = re.compile(r"^(SDL2?/|SDL[._]|GL/|imgui|backends/imgui)")


def top(path: str) -> str:
    return path.split("/", 1)[0]


def platform_folder(path: str) -> str | None:
    parts = path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 and parts[0] == "platform" else None


def problem(source: str, target: str, angled: bool) -> str | None:
    """Why `source` may not include `target`, or None when it may."""
    if angled:
        if WINDOW_LIBRARIES.match(target) and not source.startswith("platform/desktop/"):
            return "SDL, OpenGL and Dear ImGui belong to platform/desktop only"
        return None
    if source.startswith("platform/"):
        if top(target) in GAME or top(target) == "app":
            return "a platform folder includes game logic or app/"
        if source.startswith("platform/engine/"):
            folder = platform_folder(target)
            if folder and folder not in ("platform/engine", "platform/core") and (
                target != "platform/store/store.hpp"
            ):
                return "platform/engine uses only platform/core and platform/store/store.hpp"
    for t in TARGETS:
        if target.startswith(t + "/") and not source.startswith(t + "/"):
            if top(source) in GAME:
                return "game logic includes a target"
            if source.startswith("platform/"):
                return "a platform service or target includes another target"
    return None


def check(root: pathlib.Path) -> list[str]:
    found = []
    for folder in ("platform", *GAME):
        base = root / folder
        if not base.is_dir():
            continue
        for file in sorted(base.rglob("*")):
            if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
                continue
            source = file.relative_to(root).as_posix()
            text = file.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                why = problem(source, m.group(2), m.group(1) == "<")
                if why:
                    found.append(f"{source}:{number}: includes {m.group(2)}: {why}")
    return found


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    found = check(root.resolve())
    for line in found:
        print("layering: " + line, file=sys.stderr)
    if found:
        print(f"layering: {len(found)} include(s) cross the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
