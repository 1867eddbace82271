#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Holds every test of a build to the labels the test presets choose by.

    labels_test.py CTEST BUILD_FOLDER
    labels_test.py --self-test

Reads the build's tests from `CTEST --show-only=json-v1` and fails, naming
each test, where a test has none of the kinds below, or a label that is
neither a kind nor one of the few marks beside them (a misspelt label would
otherwise leave its test out of every preset that chooses by it).

--self-test runs the check on small lists of its own, one fault each, and
fails unless it finds exactly that fault.
"""
import json
import subprocess
import sys

# What a test is: the quick preset leaves out recipe, package and e2e.
KINDS = {"unit", "fault", "gui", "e2e", "recipe", "package", "windows"}
# Marks a test may carry besides its kinds: xvfb, it starts an X server
# (the sanitizer and Release presets leave those out).
MARKS = {"xvfb"}


def labels_of(test):
    for prop in test.get("properties", []):
        if prop.get("name") == "LABELS":
            return list(prop.get("value", []))
    return []


def check(listing):
    """The failures for a parsed json-v1 listing, one line per test."""
    failures = []
    tests = listing.get("tests", [])
    if not tests:
        return ["the build has no tests: is it configured with BUILD_TESTING?"]
    for test in tests:
        name = test.get("name", "?")
        labels = labels_of(test)
        unknown = sorted(set(labels) - KINDS - MARKS)
        if unknown:
            failures.append(f"{name}: labels {' '.join(unknown)}, which no preset knows")
        if not set(labels) & KINDS:
            failures.append(f"{name}: no label of {' '.join(sorted(KINDS))}")
    return failures


def listing_of(tests):
    return {
        "tests": [
            {"name": name, "properties": [{"name": "LABELS", "value": labels}]}
            if labels is not None
            else {"name": name, "properties": [{"name": "TIMEOUT", "value": 9}]}
            for name, labels in tests
        ]
    }


SELF_TEST_CASES = [
    ("labelled tests", [("a", ["unit"]), ("b", ["gui", "e2e", "xvfb"])], []),
    ("a test with no labels", [("a", ["unit"]), ("b", None)], ["b: no label of"]),
    ("only a mark", [("a", ["xvfb"])], ["a: no label of"]),
    ("a misspelt label", [("a", ["unit", "e2 e"])], ["a: labels e2 e, which no preset knows"]),
    ("an old label", [("a", ["gui-e2e"])], ["a: labels gui-e2e", "a: no label of"]),
    ("no tests at all", [], ["the build has no tests"]),
]


def self_test():
    failures = []
    for name, tests, expected in SELF_TEST_CASES:
        got = check(listing_of(tests))
        if len(got) != len(expected) or not all(
            line.startswith(prefix) for line, prefix in zip(got, expected)
        ):
            failures.append(f"{name}: expected {expected}, got {got}")
    for failure in failures:
        print(f"labels self-test: {failure}", file=sys.stderr)
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    ctest, build = sys.argv[1:]
    shown = subprocess.run(
        [ctest, "--test-dir", build, "--show-only=json-v1"],
        check=True,
        capture_output=True,
        text=True,
    )
    failures = check(json.loads(shown.stdout))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
