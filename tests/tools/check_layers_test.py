"""The layer check on small trees: what it refuses and what it lets pass."""

import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "check-layers.py")
spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

TABLE = """
platform   platform/*
core       core
reflection reflection
engine     scene render
gamedata   gamedata
lua        Lua
model      game club
"""

# Files every case starts from; each case adds one file (path, text).
BASE = {
    "platform/win/Files.cpp": "#include <SDL.h>\n#include <unistd.h>\n",
    "core/Str.h": "#pragma once\n",
    "reflection/Desc.cpp": '#include "core/Str.h"\n#include "reflection/Base.h"\n',
    "reflection/Base.h": '#include "core/Str.h"\n',
    "scene/Base.cpp": '#include "reflection/Base.h"\n#include "render/Tex.h"\n',
    "scene/Scene.h": "#pragma once\n",
    "render/Tex.h": '#include <reflection/Base.h>\n#include <vector>\n',
    "scene/trees/Tree.h": '#include "scene/Scene.h"\n#include "core/Str.h"\n',
    "gamedata/Date.h": '#include "core/Str.h"\n',
    "game/Main.cpp": '#include "Lua/Host.h"\n#include "gamedata/Date.h"\n',
    "Lua/Host.h": '#include "gamedata/Date.h"\n',
}

CASES = [
    # (what, added file, added text, expected piece of the failure or None)
    ("a lower layer may use a lower one", "game/Club.cpp", '#include "core/Str.h"\n', None),
    ("same layer, no circle", "scene/Draw.cpp", '#include "render/Tex.h"\n', None),
    ("upward include", "core/Bad.cpp", '#include "scene/Scene.h"\n',
     'src/core/Bad.cpp:1: includes "scene/Scene.h": core (layer core) may not use scene'),
    ("upward include in the other form", "core/Bad.cpp", "#include <game/Main.cpp>\n",
     "src/core/Bad.cpp:1: includes <game/Main.cpp>: core (layer core) may not use game"),
    ("upward include of the folder below's user", "gamedata/Save.cpp", '#include "Lua/Host.h"\n',
     "gamedata (layer gamedata) may not use Lua"),
    # A subfolder by concern has no row: it is checked as its folder.
    ("a subfolder by concern uses its folder", "scene/trees/Query.cpp",
     '#include "scene/trees/Tree.h"\n#include "render/Tex.h"\n', None),
    ("upward include from a subfolder by concern", "core/math/Bad.cpp", '#include "scene/trees/Tree.h"\n',
     'src/core/math/Bad.cpp:1: includes "scene/trees/Tree.h": core (layer core) may not use scene'),
    ("circle through a subfolder by concern", "render/Other.h", '#include "scene/trees/Tree.h"\n',
     "include circle between folders render, scene"),
    ("a project file beside the includer, quoted", "game/Club.cpp", '#include "Main.cpp"\n', None),
    ("circle between folders of a layer", "render/Other.h", '#include "scene/Scene.h"\n',
     "include circle between folders render, scene"),
    ("platform header outside the platform", "core/Time.cpp", "#include <sys/time.h>\n",
     "includes <sys/time.h>: only src/platform/"),
    ("SDL in its other form", "platform/input/Sdl.cpp", "#include <SDL2/SDL.h>\n",
     "SDL headers are included as <SDL.h>"),
    ("POSIX call outside the platform", "core/Clock.cpp", "void f() { localtime_r(0, 0); }\n",
     "calls localtime_r"),
    ("the platform's stand-in of it", "core/Clock.cpp", "void f() { plat::localtime_s(0, 0); x.usleep(1); }\n", None),
    ("folder without a row", "stadium/Seat.cpp", "\n", "folder without a row"),
]


class CheckLayersTest(unittest.TestCase):
    def run_case(self, files, table=TABLE):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, "src", path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as f:
                    f.write(text)
            path = os.path.join(root, "layers.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(table)
            return check_layers.check(root, path)

    def test_base_tree_passes(self):
        self.assertEqual(self.run_case(BASE), [])

    def test_cases(self):
        for what, path, text, expected in CASES:
            with self.subTest(what):
                errors = self.run_case({**BASE, path: text})
                if expected is None:
                    self.assertEqual(errors, [])
                else:
                    self.assertTrue(any(expected in e for e in errors), errors)

    def test_table_names_folders_only(self):
        for row in ("reflection reflection scene/Base.cpp", "reflection reflection scene/Base",
                    "reflection base=scene/Base,reflection"):
            with self.subTest(row):
                errors = self.run_case(BASE, TABLE.replace("reflection reflection", row))
                self.assertTrue(any("the table lists folders only" in e for e in errors), errors)

    def test_circle_between_folders_names_both_includes(self):
        files = {**BASE, "render/Draw.cpp": '#include "scene/Scene.h"\n'}
        errors = self.run_case(files)
        circles = [e for e in errors if e.startswith("include circle between folders render, scene")]
        self.assertEqual(len(circles), 1, errors)
        self.assertIn('src/render/Draw.cpp:1 includes "scene/Scene.h"', circles[0])
        self.assertIn('src/scene/Base.cpp:2 includes "render/Tex.h"', circles[0])


if __name__ == "__main__":
    unittest.main()
