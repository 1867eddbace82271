#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the tree against its map of layers, docs/layers.txt.

    check-layers.py [SOURCE_FOLDER]
    check-layers.py --self-test

Every include of a source (.cpp, .h, .def) that names a file of the tree,
quoted or in angle brackets, beside it or through ../, and every Qt or
GoogleTest header it includes is an arrow from the source's layer to the
included file's; so is every library that a target_link_libraries of a CMake
file names, inside a generator expression too. An arrow that the map does not allow fails, with the file and
the line; so does a header that the map keeps private to other layers, a
CMake file that names a source outside its own folder, a file of no layer,
an include that names no file of the tree, and a project library that the
map does not know. Prints each failure and exits 1, or 0 when there is none.

--self-test runs the check on small trees of its own, each with one fault
planted, and fails unless it finds exactly that fault.
"""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path, PurePosixPath

MAP = "docs/layers.txt"
SOURCE_SUFFIXES = {".cpp", ".h", ".def"}
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
# Qt's class headers (<QString>, <QtCore/QString>) and its lower-case ones
# (<qglobal.h>, <QtCore/qstring.h>).
QT_HEADER = re.compile(r"^(Qt\w*/)?(Q[A-Za-z]\w*(\.h)?|q\w+\.h)$")
GTEST_HEADER = re.compile(r"^(gtest|gmock)/")
CMAKE_COMMAND = re.compile(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(")
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE"}
SOURCE_COMMANDS = {"add_library", "add_executable", "target_sources"}
SYSTEM_SOURCES_KEYWORDS = {"IN", "POSIX", "WINDOWS", "POSIX_LIBRARIES", "WINDOWS_LIBRARIES"}
SOURCE_ARGUMENT = re.compile(r"\.(cpp|c|h|rc|def)$")
# Top-level folders that hold no part of the tree's own sources: hidden
# ones, the presets' build folders, debhelper's (obj-<triplet>) and what the
# package builds leave (dist/, debian/'s staging). A folder with a
# CMakeCache.txt is a build folder whatever its name.
SKIPPED = re.compile(r"^(\..*|build.*|obj-.*|dist|debian)$")


class LayerMap:
    def __init__(self, text, name=MAP):
        self.layer_paths = []  # (path, layer); a folder ends in /
        self.libraries = {}  # target -> layer
        self.free = set()  # targets every layer may link
        self.arrows = {}  # layer -> set of layers, Qt, GTest and *
        self.private = []  # ([paths], [layers or folders])
        self.errors = []
        for number, raw in enumerate(text.splitlines(), 1):
            line = raw.split("#", 1)[0].split()
            if not line:
                continue
            where = f"{name}:{number}"
            if line[0] == "layer" and len(line) >= 3:
                self.layer_paths += [(path, line[1]) for path in line[2:]]
            elif line[0] == "library" and len(line) >= 3:
                self.libraries.update((target, line[1]) for target in line[2:])
            elif line[0] == "free" and len(line) >= 2:
                self.free.update(line[1:])
            elif line[0] == "private" and ":" in line:
                colon = line.index(":")
                self.private.append((line[1:colon], line[colon + 1 :]))
            elif len(line) >= 2 and line[1] == "->":
                if line[0] in self.arrows:
                    self.errors.append(f"{where}: a second line of arrows for {line[0]}")
                self.arrows[line[0]] = set(line[2:])
            else:
                self.errors.append(f"{where}: not a line of the map: {raw.strip()}")
        layers = {layer for _, layer in self.layer_paths}
        for layer in layers - set(self.arrows):
            self.errors.append(f"{name}: no line of arrows for the layer {layer}")
        for layer, allowed in self.arrows.items():
            for other in sorted(allowed - layers - {"Qt", "GTest", "*"}):
                self.errors.append(f"{name}: {layer} -> {other}: no layer {other}")
        for target, layer in self.libraries.items():
            if layer not in layers:
                self.errors.append(f"{name}: library {target} of no layer {layer}")
        self.layers = layers

    def layer_of(self, path):
        """The layer of a file (a path relative to the tree), or None."""
        best = None
        for prefix, layer in self.layer_paths:
            if prefix == path:
                return layer
            if prefix.endswith("/") and path.startswith(prefix):
                if best is None or len(prefix) > len(best[0]):
                    best = (prefix, layer)
        return best[1] if best else None

    def allows(self, source, target):
        return target == source or target in self.arrows.get(source, set()) or (
            "*" in self.arrows.get(source, set()) and target in self.layers
        )

    def private_rule(self, path):
        for paths, allowed in self.private:
            for prefix in paths:
                if path == prefix or (prefix.endswith("/") and path.startswith(prefix)):
                    return allowed
        return None

    def library_layer(self, target):
        """The layer a linked name stands for: a layer, Qt or GTest; None
        for what is free to every layer; "?" for a project library that the
        map does not know."""
        if target in self.libraries:
            return self.libraries[target]
        if target in self.free:
            return None
        if "::" in target:
            space = target.split("::", 1)[0]
            return "Qt" if space.startswith("Qt") else "GTest" if space == "GTest" else None
        if target.startswith("woordreeks"):
            name = target[len("woordreeks_") :]
            return name if target.startswith("woordreeks_") and name in self.layers else "?"
        return None  # the system's own libraries


def tree_files(root):
    """The tree's files: in a git clone, those git does not ignore (a build
    folder or dist/ holds no source of the tree), new ones included;
    elsewhere (a source package) every file but those of build folders."""
    if (Path(root) / ".git").exists():
        listed = subprocess.run(
            ["git", "-C", str(root), "ls-files", "-z", "--cached", "--others",
             "--exclude-standard"],
            capture_output=True,
            check=False,
        )
        if listed.returncode == 0:
            names = sorted(set(listed.stdout.decode("utf-8", "replace").split("\0")) - {""})
            yield from (name for name in names if (Path(root) / name).is_file())
            return
    for folder, dirs, files in os.walk(root):
        relative = PurePosixPath(Path(folder).relative_to(root).as_posix())
        if relative == PurePosixPath("."):
            dirs[:] = [
                d
                for d in dirs
                if not SKIPPED.match(d) and not (Path(folder) / d / "CMakeCache.txt").exists()
            ]
        dirs.sort()
        for name in sorted(files):
            path = (relative / name).as_posix()
            yield path[2:] if path.startswith("./") else path


def normal(path):
    """The path with its . and .. parts taken out, or None where it leaves
    the top of the tree."""
    parts = []
    for part in PurePosixPath(path).parts:
        if part == "..":
            if not parts:
                return None
            parts.pop()
        elif part != ".":
            parts.append(part)
    return PurePosixPath(*parts) if parts else None


def resolve_include(root, including, name):
    """The tree's file that an include names, or None, looked for as the
    compiler does: beside the including file first, then from the top of
    the tree (every target's include folder), then from each folder above
    the including file (a test's own include folder). A ../ is followed,
    so that it cannot hide which folder the file is in."""
    folder = PurePosixPath(including).parent
    candidates = [folder / name, PurePosixPath(name)]
    candidates += [parent / name for parent in folder.parents if str(parent) != "."]
    for candidate in candidates:
        candidate = normal(candidate)
        if candidate is not None and (root / candidate).is_file():
            return candidate.as_posix()
    return None


def check_source(root, layers, path, layer, errors):
    text = (root / path).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        where = f"{path}:{number}"
        quoted, angled = match.groups()
        if angled is not None and "/" in angled:
            # A project header in angle brackets is found through the same
            # include folder as a quoted one.
            top = normal(angled)
            if top is not None and (root / top).is_file():
                quoted, angled = angled, None
        if angled is not None:
            target = None
            if QT_HEADER.match(angled):
                target = "Qt"
            elif GTEST_HEADER.match(angled):
                target = "GTest"
            if target and not layers.allows(layer, target):
                errors.append(f"{where}: includes <{angled}>: {layer} may not use {target}")
            continue
        included = resolve_include(root, path, quoted)
        if included is None:
            # A bare name that is no file of the tree is made by the build
            # (moc's, uic's) or is the system's.
            if "/" in quoted:
                errors.append(f'{where}: includes "{quoted}", which is no file of the tree')
            continue
        target = layers.layer_of(included)
        if target is None:
            errors.append(f"{where}: includes {included}, which is in no layer of {MAP}")
            continue
        if not layers.allows(layer, target):
            errors.append(f"{where}: includes {included}: {layer} may not use {target}")
            continue
        allowed = layers.private_rule(included)
        if allowed is not None and not any(
            layer == entry or (entry.endswith("/") and path.startswith(entry)) for entry in allowed
        ):
            errors.append(
                f"{where}: includes {included}, a header private to {' '.join(allowed)}"
            )


def cmake_commands(text):
    """(name, [(argument, line)], line) of each command, comments left out."""
    # Comments out, lengths kept, so that offsets still give the lines.
    def blank_comment(match):
        found = match.group(0)
        return found if found.startswith('"') else " " * len(found)

    text = re.sub(r'"(?:[^"\\]|\\.)*"|#[^\n]*', blank_comment, text)
    for match in CMAKE_COMMAND.finditer(text):
        depth = 0
        end = match.end() - 1
        for end in range(match.end() - 1, len(text)):
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            if depth == 0:
                break
        body_start = match.end()
        arguments = []
        for arg in re.finditer(r'"[^"]*"|[^\s()]+', text[body_start:end]):
            line = text.count("\n", 0, body_start + arg.start()) + 1
            arguments.append((arg.group(0).strip('"'), line))
        yield match.group(1).lower(), arguments, text.count("\n", 0, match.start()) + 1


def resolve_cmake_path(argument, folder, variables):
    """The tree path, relative to the tree's top, that a source argument
    names: a plain one from the CMake file's folder, one that begins with a
    variable from where the variable leads. None where a variable is not
    known, and "../" for a path that leaves the tree."""
    def expand(match):
        name = match.group(1)
        if name in ("CMAKE_CURRENT_SOURCE_DIR", "CMAKE_CURRENT_LIST_DIR"):
            return folder.as_posix()
        if name in ("PROJECT_SOURCE_DIR", "CMAKE_SOURCE_DIR"):
            return "."
        if name in variables:
            return variables[name]
        raise KeyError(name)

    path = argument
    try:
        for _ in range(4):
            path = re.sub(r"\$\{(\w+)\}", expand, path)
    except KeyError:
        return None
    if not argument.startswith("${"):
        path = f"{folder.as_posix()}/{path}"
    parts = []
    for part in PurePosixPath(path).parts:
        if part == "..":
            if not parts:
                return "../"
            parts.pop()
        elif part != ".":
            parts.append(part)
    return "/".join(parts)


def linking_layer(layers, target, layer):
    """The layer a target links as: a target of a layer of its own, made
    in another layer's folder, links as its layer."""
    own = layers.library_layer(target)
    return own if own in layers.layers else layer


def link_names(argument):
    """The libraries a link argument names: itself, or the project's
    libraries inside a generator expression ($<$<PLATFORM_ID:Windows>:lib>).
    None for a variable, which the check cannot follow."""
    if "$<" in argument:
        return re.findall(r"(?<![\w-])woordreeks[\w-]*", argument)
    return None if "$" in argument else [argument]


def check_link(layers, path, linking, argument, at, errors):
    for name in link_names(argument) or []:
        check_one_link(layers, path, linking, name, at, errors)


def check_one_link(layers, path, linking, argument, at, errors):
    target = layers.library_layer(argument)
    if target == "?":
        errors.append(f"{path}:{at}: links {argument}, a library {MAP} does not name")
    elif target is not None and not layers.allows(linking, target):
        errors.append(f"{path}:{at}: links {argument}: {linking} may not use {target}")


def check_system_sources(layers, path, folder, layer, arguments, errors):
    """cmake/SystemSources.cmake's function: its sources come from the IN
    folder (the CMake file's own by default), its libraries are links."""
    linking = linking_layer(layers, arguments[0][0], layer)
    keyword = None
    for argument, at in arguments[1:]:
        if argument in SYSTEM_SOURCES_KEYWORDS:
            keyword = argument
        elif keyword == "IN":
            inside = resolve_cmake_path(argument, folder, {})
            if inside is None or not (
                str(folder) == "." or f"{inside}/".startswith(folder.as_posix() + "/")
            ):
                errors.append(
                    f"{path}:{at}: compiles the sources of {inside or argument}, another "
                    f"folder: link its library instead"
                )
        elif keyword in ("POSIX_LIBRARIES", "WINDOWS_LIBRARIES"):
            check_link(layers, path, linking, argument, at, errors)


def check_cmake(root, layers, path, layer, errors):
    text = (root / path).read_text(encoding="utf-8", errors="replace")
    folder = PurePosixPath(path).parent
    variables = {}
    for name, arguments, line in cmake_commands(text):
        values = [argument for argument, _ in arguments]
        if name == "set" and len(values) >= 2:
            variables[values[0]] = re.sub(
                r"\$\{CMAKE_CURRENT_SOURCE_DIR\}", folder.as_posix(), values[1]
            )
        elif name == "target_link_libraries" and arguments:
            linking = linking_layer(layers, arguments[0][0], layer)
            for argument, at in arguments[1:]:
                if argument not in LINK_KEYWORDS:
                    check_link(layers, path, linking, argument, at, errors)
        elif name == "woordreeks_system_sources" and arguments:
            check_system_sources(layers, path, folder, layer, arguments, errors)
        elif name in SOURCE_COMMANDS:
            for argument, at in arguments[1:]:
                if not SOURCE_ARGUMENT.search(argument) or "CMAKE_CURRENT_BINARY_DIR" in argument:
                    continue
                source = resolve_cmake_path(argument, folder, variables)
                inside = str(folder) == "." or (source or "").startswith(folder.as_posix() + "/")
                if source is not None and not inside:
                    errors.append(
                        f"{path}:{at}: compiles {source}, a source of another folder: link "
                        f"its library instead"
                    )


def check(root):
    root = Path(root)
    map_file = root / MAP
    if not map_file.is_file():
        return [f"{MAP}: no such file"]
    layers = LayerMap(map_file.read_text(encoding="utf-8"))
    errors = list(layers.errors)
    for path in tree_files(root):
        suffix = PurePosixPath(path).suffix
        is_cmake = PurePosixPath(path).name == "CMakeLists.txt" or suffix == ".cmake"
        if suffix not in SOURCE_SUFFIXES and not is_cmake:
            continue
        layer = layers.layer_of(path)
        if layer is None:
            if not is_cmake:
                errors.append(f"{path}: a source in no layer of {MAP}")
            continue
        if is_cmake:
            check_cmake(root, layers, path, layer, errors)
        else:
            check_source(root, layers, path, layer, errors)
    return errors


SELF_TEST_MAP = """\
layer core     core/
layer platform platform/
layer results  results/
layer smoke    smoke/
layer session  platform/Session.h
library results woordreeks_saving
free woordreeks_warnings
core     ->
platform ->
results  -> core platform
smoke    -> results
session  -> platform
private platform/posix/ : platform
"""

SELF_TEST_TREE = {
    MAP: SELF_TEST_MAP,
    "core/Rules.h": "#pragma once\n#include <string>\n",
    "core/Rules.cpp": '#include "core/Rules.h"\n',
    "core/CMakeLists.txt": "add_library(woordreeks_core STATIC Rules.cpp)\n"
    "target_link_libraries(woordreeks_core PRIVATE woordreeks_warnings)\n",
    "platform/File.h": "#pragma once\n",
    "platform/Session.h": '#pragma once\n#include "File.h"\n',
    "platform/posix/Sys.h": "#pragma once\n",
    "platform/posix/File.cpp": '#include "platform/File.h"\n#include "platform/posix/Sys.h"\n',
    "platform/CMakeLists.txt": "add_library(woordreeks_platform STATIC File.cpp)\n"
    "woordreeks_system_sources(woordreeks_platform IN . POSIX File.cpp\n"
    "  WINDOWS_LIBRARIES shell32)\n",
    "platform/File.cpp": '#include "platform/File.h"\n',
    "results/Save.cpp": '#include "core/Rules.h"\n#include "platform/File.h"\n',
    "results/CMakeLists.txt": "add_library(woordreeks_saving STATIC Save.cpp)\n"
    "target_link_libraries(woordreeks_saving\n  PUBLIC woordreeks_core woordreeks_platform\n"
    "  PRIVATE shell32 woordreeks_warnings)\n",
    "smoke/Probe.cpp": '#include "results/Save.h"\n',
    "smoke/CMakeLists.txt": "set(top ${CMAKE_CURRENT_SOURCE_DIR}/..)\n"
    "add_executable(probe Probe.cpp)  # a comment with ../core/Rules.cpp in it\n"
    "target_link_libraries(probe PRIVATE woordreeks_saving)\n",
    "results/Save.h": "#pragma once\n",
    "build/core/Generated.cpp": '#include "results/Save.h"\n',
    "obj-x86_64-linux-gnu/core/moc_Generated.cpp": '#include "results/Save.h"\n',
    "anywhere/CMakeCache.txt": "",
    "anywhere/core/Generated.cpp": '#include "results/Save.h"\n',
}

# Each fault: the files it changes, and what the one failure must say.
SELF_TEST_FAULTS = [
    ("a wrong include", {"core/Rules.cpp": '#include "core/Rules.h"\n\n#include "results/Save.h"\n'},
     "core/Rules.cpp:3: includes results/Save.h: core may not use results"),
    ("a wrong link", {"core/CMakeLists.txt": "add_library(woordreeks_core STATIC Rules.cpp)\n"
                      "target_link_libraries(woordreeks_core PRIVATE\n  woordreeks_saving)\n"},
     "core/CMakeLists.txt:3: links woordreeks_saving: core may not use results"),
    ("a backend's header outside the backend",
     {"results/Save.cpp": '#include "platform/posix/Sys.h"\n'},
     "results/Save.cpp:1: includes platform/posix/Sys.h, a header private to platform"),
    ("Qt in core", {"core/Rules.h": "#pragma once\n#include <QString>\n"},
     "core/Rules.h:2: includes <QString>: core may not use Qt"),
    ("another folder's source compiled",
     {"smoke/CMakeLists.txt": "set(top ${CMAKE_CURRENT_SOURCE_DIR}/..)\n"
      "add_executable(probe Probe.cpp ${top}/core/Rules.cpp)\n"},
     "smoke/CMakeLists.txt:2: compiles core/Rules.cpp, a source of another folder"),
    ("another folder's sources by their system",
     {"smoke/CMakeLists.txt": "add_executable(probe Probe.cpp)\n"
      "woordreeks_system_sources(probe IN ../platform POSIX File.cpp)\n"},
     "smoke/CMakeLists.txt:2: compiles the sources of platform, another folder"),
    ("a wrong link of one system",
     {"platform/CMakeLists.txt": "add_library(woordreeks_platform STATIC File.cpp)\n"
      "woordreeks_system_sources(woordreeks_platform POSIX File.cpp\n"
      "  WINDOWS File.cpp WINDOWS_LIBRARIES shell32 woordreeks_core)\n"},
     "platform/CMakeLists.txt:3: links woordreeks_core: platform may not use core"),
    ("an include that climbs out of its folder",
     {"core/Rules.cpp": '#include "../results/Save.h"\n'},
     "core/Rules.cpp:1: includes results/Save.h: core may not use results"),
    ("a backend's header reached by ../",
     {"results/Save.cpp": '#include "../platform/posix/Sys.h"\n'},
     "results/Save.cpp:1: includes platform/posix/Sys.h, a header private to platform"),
    ("a project header in angle brackets", {"core/Rules.cpp": "#include <results/Save.h>\n"},
     "core/Rules.cpp:1: includes results/Save.h: core may not use results"),
    ("a bare include of another layer in the same folder",
     {"platform/File.cpp": '#include "platform/File.h"\n#include "Session.h"\n'},
     "platform/File.cpp:2: includes platform/Session.h: platform may not use session"),
    ("a lower-case Qt header in core", {"core/Rules.h": "#pragma once\n#include <QtCore/qstring.h>\n"},
     "core/Rules.h:2: includes <QtCore/qstring.h>: core may not use Qt"),
    ("a wrong link in a generator expression",
     {"core/CMakeLists.txt": "add_library(woordreeks_core STATIC Rules.cpp)\n"
      "target_link_libraries(woordreeks_core PRIVATE $<$<PLATFORM_ID:Windows>:woordreeks_saving>)\n"},
     "core/CMakeLists.txt:2: links woordreeks_saving: core may not use results"),
    ("a source in no layer", {"tools/Tool.cpp": "int main() {}\n"},
     "tools/Tool.cpp: a source in no layer"),
    ("an include of no file", {"results/Save.cpp": '#include "core/Rule.h"\n'},
     'results/Save.cpp:1: includes "core/Rule.h", which is no file of the tree'),
    ("a project library the map does not know",
     {"smoke/CMakeLists.txt": "add_executable(probe Probe.cpp)\n"
      "target_link_libraries(probe PRIVATE woordreeks_sav)\n"},
     "smoke/CMakeLists.txt:2: links woordreeks_sav, a library"),
    ("an arrow to no layer",
     {MAP: SELF_TEST_MAP.replace("smoke    -> results", "smoke    -> results cor")},
     f"{MAP}: smoke -> cor: no layer cor"),
]


def plant(folder, files):
    for name, text in files.items():
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def self_test():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        clean = Path(scratch) / "clean"
        plant(clean, SELF_TEST_TREE)
        if errors := check(clean):
            failures.append(f"the clean tree: {errors}")
        for number, (name, changes, expected) in enumerate(SELF_TEST_FAULTS):
            tree = Path(scratch) / f"fault{number}"
            plant(tree, {**SELF_TEST_TREE, **changes})
            errors = check(tree)
            if len(errors) != 1 or not errors[0].startswith(expected):
                failures.append(f"{name}: expected one failure '{expected}...', got {errors}")
    for failure in failures:
        print(f"check-layers self-test: {failure}", file=sys.stderr)
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) > 2 or sys.argv[1:2] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return 0 if sys.argv[1:2] in (["-h"], ["--help"]) else 2
    errors = check(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
