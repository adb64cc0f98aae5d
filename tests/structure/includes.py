#!/usr/bin/python3
"""The include directions between the program's modules.

Every module (a source folder that is a library of its own) may include the headers of the
modules the table below allows it, and use the Qt libraries the table names; anything else is a
dependency on a module above it, and fails. The table is the one place that says how the program
is layered: the runtime at the bottom; code without widgets (the drawing surface, the tools
library, the project record, the equipment table, the core, the engine, the parameter fields, the
PDF and DXF writers) above it; the windows on top.

    includes.py SOURCE_ROOT QT_INCLUDE_ROOT     checks the tree
    includes.py --self-test QT_INCLUDE_ROOT     shows that a wrong include is caught
"""
import os
import re
import sys
import tempfile

RUNTIME = "platform/runtime"
DRAWING = "platform/drawing"
PLATFORM = [RUNTIME, DRAWING, "platform"]
NO_WIDGETS = ["QtCore"]
WITH_GUI = ["QtCore", "QtGui"]
ANY_QT = ["QtCore", "QtGui", "QtWidgets", "QtPrintSupport"]
WINDOWS = ["core", "core/ui", "project", "records"] + PLATFORM

# module: (the modules whose headers it may include, the Qt libraries it may use)
ALLOWED = {
    RUNTIME: ([], NO_WIDGETS),
    DRAWING: ([RUNTIME], WITH_GUI),
    "platform": ([RUNTIME, DRAWING], ANY_QT),
    "toolslib": ([RUNTIME], []),
    "records": ([RUNTIME], NO_WIDGETS),
    # The core declares the tools library's functions only to call them through its binding.
    "core": ([RUNTIME, DRAWING, "records", "toolslib"], WITH_GUI),
    "project": ([RUNTIME, DRAWING, "core", "records"], NO_WIDGETS),
    "parameters/fields": ([RUNTIME, DRAWING, "core", "records"], NO_WIDGETS),
    "output/pdf": ([RUNTIME], NO_WIDGETS),
    "output/dxf": ([RUNTIME], NO_WIDGETS),
    "core/ui": (["core", "records"] + PLATFORM, ANY_QT),
    "views": (WINDOWS, ANY_QT),
    # The Options window and the parameters editor open help pages.
    "equipment": (WINDOWS + ["help"], ANY_QT),
    "help": (WINDOWS, ANY_QT),
    "parameters": (WINDOWS + ["parameters/fields", "equipment", "views", "help"], ANY_QT),
    "output": (WINDOWS + ["views", "output/pdf", "output/dxf"], ANY_QT),
    "reports": (WINDOWS + ["equipment", "output", "output/pdf", "output/dxf"], ANY_QT),
    "mainwindow": (WINDOWS + ["views", "equipment", "parameters", "output", "output/pdf", "output/dxf",
                              "reports", "help"], ANY_QT),
    "app": (["mainwindow", "reports", "core", "core/ui"] + PLATFORM, ANY_QT),
}
# Folders that are no module of the program: they may use every module.
FREE = ["tests", "bench", "build", "cmake", "scripts"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE = (".h", ".hpp", ".cpp", ".cc")


def module_of(path):
    """The module a path (relative to the root, with "/") belongs to: its longest module folder."""
    best = None
    for module in ALLOWED:
        if path == module or path.startswith(module + "/"):
            if best is None or len(module) > len(best):
                best = module
    return best


def qt_library_of(header, qt_root):
    for library in os.listdir(qt_root):
        if library.startswith("Qt") and os.path.isfile(os.path.join(qt_root, library, header)):
            return library
    return None


def check(root, qt_root):
    problems = []
    qt_cache = {}
    for folder, subfolders, files in os.walk(root):
        relative_folder = os.path.relpath(folder, root).replace(os.sep, "/")
        if relative_folder == ".":
            subfolders[:] = [s for s in subfolders if s not in FREE and not s.startswith(".")]
            continue
        module = module_of(relative_folder)
        if module is None:
            continue
        modules, qt_libraries = ALLOWED[module]
        for name in sorted(files):
            if not name.endswith(SOURCE):
                continue
            path = relative_folder + "/" + name
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    bracket, header = match.groups()
                    if bracket == '"':
                        target = module_of(os.path.dirname(header))
                        if target is None or target == module or target in modules:
                            continue
                        problems.append(f"{path}:{number}: {module} includes {header} of {target}, a module above it")
                    elif header.startswith("Q"):
                        if header not in qt_cache:
                            qt_cache[header] = qt_library_of(header, qt_root)
                        library = qt_cache[header]
                        if library is None or library in qt_libraries:
                            continue
                        problems.append(f"{path}:{number}: {module} includes <{header}> of {library}, which it may not use")
    return problems


def self_test(qt_root):
    files = {
        "project/engine.cpp": '#include "records/record.h"\n#include "mainwindow/frmmain.h"\n',
        "core/drawing.cpp": '#include <QString>\n#include <QWidget>\n#include "core/ui/startup.h"\n',
        "views/view.cpp": '#include <QWidget>\n#include "project/engine.h"\n#include "core/ui/startup.h"\n',
        "platform/runtime/numbers.cpp": '#include "platform/drawing/screen.h"\n',
    }
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        found = check(root, qt_root)
    expected = [
        "core/drawing.cpp:2: core includes <QWidget> of QtWidgets, which it may not use",
        "core/drawing.cpp:3: core includes core/ui/startup.h of core/ui, a module above it",
        "platform/runtime/numbers.cpp:1: platform/runtime includes platform/drawing/screen.h of platform/drawing, a module above it",
        "project/engine.cpp:2: project includes mainwindow/frmmain.h of mainwindow, a module above it",
    ]
    if sorted(found) != expected:
        print("the check found:\n  " + "\n  ".join(sorted(found)) + "\nbut should have found:\n  " + "\n  ".join(expected))
        return 1
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-test":
        return self_test(argv[2])
    if len(argv) != 3:
        print(__doc__)
        return 2
    problems = check(argv[1], argv[2])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
