#!/usr/bin/env python3
"""Refuses a test suite not named after its file (see CODING.md, Tests)."""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests")
SUITE = re.compile(r"^\s*(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_SUITE)\(\s*(\w+)", re.M)
DIGITS = {"2D": "TwoD", "3D": "ThreeD"}

bad = []
for root, _, files in os.walk(ROOT):
    for name in sorted(files):
        if not name.endswith("Test.cpp"):
            continue
        stem = name[: -len("Test.cpp")]
        for digit, word in DIGITS.items():
            if stem.startswith(digit):
                stem = word + stem[len(digit):]
        with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for suite in sorted(set(SUITE.findall(text))):
            if not (suite.startswith(stem) and suite.endswith("Test")):
                bad.append(f"{os.path.relpath(os.path.join(root, name), os.path.dirname(ROOT))}: suite {suite} "
                           f"should be {stem}Test or {stem}<Topic>Test")
for line in bad:
    print(line)
if bad:
    sys.exit(1)
print("check-suites: every suite is named after its file")
