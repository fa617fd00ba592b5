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
# The threaded run's list names suites that exist, and every ...ThreadsTest.
PARAMETERIZED = re.compile(r"INSTANTIATE_TEST_SUITE_P\(\s*\w+\s*,\s*(\w+)")
suites = set()
for root, _, files in os.walk(ROOT):
    for name in files:
        if name.endswith(".cpp"):
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
            suites.update(SUITE.findall(text))
            suites.update(PARAMETERIZED.findall(text))
LIST = os.path.join(os.path.dirname(ROOT), "tools", "tsan-threaded.txt")
with open(LIST, encoding="utf-8") as f:
    threaded = [line.strip() for line in f if line.strip() and not line.strip().startswith("#")]
for suite in threaded:
    if suite not in suites:
        bad.append(f"tools/tsan-threaded.txt: no suite {suite}")
for suite in sorted(suites):
    if suite.endswith("ThreadsTest") and suite not in threaded:
        bad.append(f"tools/tsan-threaded.txt: the threaded suite {suite} is missing")
for line in bad:
    print(line)
if bad:
    sys.exit(1)
print("check-suites: every suite is named after its file")
