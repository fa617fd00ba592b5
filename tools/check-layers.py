#!/usr/bin/env python3
"""Checks every include under src/ against the layer table (tools/layers.txt).

The table names folders only (the folder tree is the layer table). Fails on a
row that names a file, on an include of a folder that the table does not allow
(in either form: "x/y.h" and <x/y.h> alike), on an include circle between folders, on platform headers (SDL, OpenGL, EGL, glslang,
POSIX-only) or POSIX-only calls outside src/platform/, and on an SDL include
written in another form than <SDL*.h>.

Usage: check-layers.py [--root DIR] [--table FILE]
"""

import argparse
import os
import re
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".inl", ".cpp", ".c", ".cc")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Headers only the platform stand-ins may include.
PLATFORM_HEADER_RE = re.compile(
    r"^(SDL2?/|SDL[_.]|GL/|GLES\d*/|EGL/|KHR/|glslang/|spirv_cross/|"
    r"sys/|unistd\.h$|fcntl\.h$|dirent\.h$|pthread\.h$|dlfcn\.h$|execinfo\.h$|poll\.h$|"
    r"termios\.h$|spawn\.h$|sched\.h$|semaphore\.h$|pwd\.h$|glob\.h$|fnmatch\.h$|libgen\.h$|"
    r"strings\.h$|netdb\.h$|netinet/|arpa/|X11/|wayland)")
# Calls that exist on POSIX only; the platform's stand-ins wrap them.
# A qualified or member call (plat::x, a.x, p->x) is not the POSIX one.
POSIX_CALL_RE = re.compile(r"(?<![\w.>])(?<!\w::)(localtime_r|gmtime_r|clock_gettime|gettimeofday|usleep|getpid)\s*\(")


def fail_text(path, line, what, rule):
    return f"{path}:{line}: {what}: {rule}"


class Table:
    def __init__(self, path, src):
        self.layers = []          # [(layer name, [folder, ...])]
        self.layer_of = {}        # folder -> layer index
        self.wild = []            # (prefix, layer index) for "x/*" entries
        self.errors = []
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                words = line.split()
                index = len(self.layers)
                self.layers.append((words[0], words[1:]))
                for entry in words[1:]:
                    if entry.endswith("/*"):
                        self.wild.append((entry[:-2], index))
                        continue
                    if not self.is_folder_name(src, entry):
                        self.errors.append(fail_text(
                            os.path.relpath(path), number, f"names {entry}",
                            "the table lists folders only: move the file to the folder of its layer"))
                        continue
                    self.layer_of[entry] = index

    @staticmethod
    def is_folder_name(src, entry):
        if any(c in entry for c in "=,.") or os.path.isfile(os.path.join(src, entry)):
            return False
        folder, stem = os.path.split(os.path.join(src, entry))
        if os.path.isdir(folder) and not os.path.isdir(os.path.join(src, entry)):
            # A stem of files rather than a folder.
            return not any(os.path.splitext(name)[0] == stem for name in os.listdir(folder))
        return True

    def entry_of(self, rel):
        """The folder of the table a path of src/ (without the src/ part)
        belongs to, or None."""
        folder = os.path.dirname(rel)
        while folder:
            if folder in self.layer_of:
                return folder
            parent = os.path.dirname(folder)
            for prefix, _ in self.wild:
                if parent == prefix:
                    return folder
            folder = parent
        return None

    def layer_index(self, entry):
        if entry in self.layer_of:
            return self.layer_of[entry]
        parent = os.path.dirname(entry)
        for prefix, index in self.wild:
            if parent == prefix:
                return index
        return None

    def layer_name(self, entry):
        return self.layers[self.layer_index(entry)][0]


def source_files(src):
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.join(folder, name)


def resolve(src, including, target, quoted):
    """The project file an include names, as the compiler finds it: a quoted
    one beside the including file first, then (both forms) from src/. None
    when it is not a file of src/."""
    bases = (os.path.dirname(including), src) if quoted else (src,)
    for base in bases:
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(candidate) and not os.path.relpath(candidate, src).startswith(".."):
            return candidate
    return None


def find_circles(edges):
    """Strongly connected components with more than one node (Tarjan)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    circles = []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for succ in sorted(edges.get(node, ())):
            if succ not in index:
                visit(succ)
                low[node] = min(low[node], low[succ])
            elif succ in on_stack:
                low[node] = min(low[node], index[succ])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                circles.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(edges):
        if node not in index:
            visit(node)
    return circles


def check(root, table_path):
    src = os.path.join(root, "src")
    table = Table(table_path, src)
    errors = list(table.errors)
    edges = {}      # folder -> set of folders
    example = {}    # (folder, folder) -> "file:line includes x"

    for path in source_files(src):
        rel = os.path.relpath(path, src)
        shown = os.path.relpath(path, root)
        user = table.entry_of(rel)
        if user is None:
            errors.append(fail_text(shown, 1, "folder without a row",
                                    "add its folder to a layer of tools/layers.txt"))
            continue
        in_platform = table.layers[table.layer_index(user)][0] == "platform"
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE_RE.match(line)
            if not match:
                if not in_platform and "(" in line:
                    call = POSIX_CALL_RE.search(line.split("//", 1)[0])
                    if call:
                        errors.append(fail_text(shown, number, f"calls {call.group(1)}",
                                                "POSIX-only calls stay in src/platform/ (use its stand-ins)"))
                continue
            kind, target = match.groups()
            written = f"<{target}>" if kind == "<" else f'"{target}"'
            found = resolve(src, path, target, kind == '"')
            if found is None:
                if PLATFORM_HEADER_RE.match(target):
                    if not in_platform:
                        errors.append(fail_text(shown, number, f"includes <{target}>",
                                                "only src/platform/ includes SDL, OpenGL, EGL, glslang "
                                                "or POSIX-only headers"))
                    elif target.startswith("SDL2/"):
                        errors.append(fail_text(shown, number, f"includes <{target}>",
                                                f"SDL headers are included as <{target[5:]}>"))
                continue
            used = table.entry_of(os.path.relpath(found, src))
            if used is None or used == user:
                continue
            if table.layer_index(used) > table.layer_index(user):
                errors.append(fail_text(
                    shown, number, f"includes {written}",
                    f"{user} (layer {table.layer_name(user)}) may not use {used} "
                    f"(layer {table.layer_name(used)}, above it); a lower layer names the service "
                    f"and the higher one installs it"))
                continue
            edges.setdefault(user, set()).add(used)
            edges.setdefault(used, set())
            example.setdefault((user, used), f"{shown}:{number} includes {written}")

    for circle in find_circles(edges):
        members = set(circle)
        links = [example[(a, b)] for a in circle for b in sorted(edges[a]) if b in members]
        errors.append("include circle between folders " + ", ".join(circle) + ":\n    "
                      + "\n    ".join(links))
    return errors


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--table", default=os.path.join(here, "layers.txt"))
    args = parser.parse_args()
    errors = check(args.root, args.table)
    for error in errors:
        print(error)
    if errors:
        print(f"check-layers: {len(errors)} problem(s); the layers are in {os.path.relpath(args.table)}")
        return 1
    print("check-layers: every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
