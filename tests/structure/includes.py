#!/usr/bin/python3
"""The include directions between the program's modules.

Every module (a source folder that is a library of its own) may include the headers of the
modules the table below allows it, and use the Qt libraries the table names; anything else is a
dependency on a module above it, and fails. The table is the one place that says how the program
is layered: the runtime at the bottom; code without widgets (the drawing surface, the RTF codec,
the tools library, the records, the core, the engine, the view drawings, the report contents, the
parameter fields, the PDF and DXF writers) above it; the GUI services and controls, and the
windows on top.

The build writes the same layering a second time, in the libraries each CMake target links;
--links checks that the two agree: a module links only modules it may include, links (or, for
the tools library, builds before itself) every module it may include, links only the Qt
libraries it may use, and a module without widgets reaches none through what it links.

    includes.py SOURCE_ROOT QT_INCLUDE_ROOT     checks the tree
    includes.py --self-test QT_INCLUDE_ROOT     shows that a wrong include is caught
    includes.py --links LINKS_FILE              checks the CMake link lists against the table
    includes.py --links-self-test               shows that a link the table forbids is caught

LINKS_FILE has one line per CMake target of the program: its folder, its name, the libraries it
links and the targets it is built after, tab-separated, the lists separated by ";".
"""
import os
import re
import sys
import tempfile

RUNTIME = "platform/runtime"
DRAWING = "platform/drawing"
PLATFORM = [RUNTIME, DRAWING, "platform"]
CONTROLS = ["platform/rtf", "platform/controls"]
NO_WIDGETS = ["QtCore"]
WITH_GUI = ["QtCore", "QtGui"]
ANY_QT = ["QtCore", "QtGui", "QtWidgets", "QtPrintSupport"]
# What every window may use; most windows use the engine and project file too.
WINDOW_BASE = ["core", "core/ui", "records"] + PLATFORM + CONTROLS
WINDOWS = WINDOW_BASE + ["project"]

# module: (the modules whose headers it may include, the Qt libraries it may use)
ALLOWED = {
    RUNTIME: ([], NO_WIDGETS),
    DRAWING: ([RUNTIME], WITH_GUI),
    "platform/rtf": ([RUNTIME, DRAWING], WITH_GUI),
    "platform": ([RUNTIME, DRAWING], ANY_QT),
    "platform/controls": (PLATFORM + ["platform/rtf"], ANY_QT),
    "toolslib": ([RUNTIME], []),
    "records": ([RUNTIME], NO_WIDGETS),
    # The starting equipment table and its build tool.
    "equipment/startingtable": ([RUNTIME, "records"], NO_WIDGETS),
    # The core declares the tools library's functions only to call them through its binding.
    # Its drawing/ folder is a part of it: the module state holds the drawing state.
    "core": ([RUNTIME, DRAWING, "records", "toolslib"], WITH_GUI),
    "project": ([RUNTIME, DRAWING, "core", "records"], NO_WIDGETS),
    "parameters/fields": ([RUNTIME, DRAWING, "core", "records"], NO_WIDGETS),
    "views/drawing": ([RUNTIME, DRAWING, "core", "records", "project"], NO_WIDGETS),
    "reports/content": ([RUNTIME, "core", "records", "project"], NO_WIDGETS),
    "output/pdf": ([RUNTIME], NO_WIDGETS),
    "output/dxf": ([RUNTIME], NO_WIDGETS),
    "core/ui": (["core", "records"] + PLATFORM, ANY_QT),
    "views": (WINDOWS + ["views/drawing"], ANY_QT),
    # The Options window and the parameters editor open help pages.
    "equipment": (WINDOW_BASE + ["help"], ANY_QT),
    "help": (WINDOW_BASE, ANY_QT),
    # The help pages' text made into RTF pages when the program is built.
    "help/pages": ([RUNTIME, DRAWING, "platform/rtf"], WITH_GUI),
    "parameters": (WINDOWS + ["parameters/fields", "equipment", "help"], ANY_QT),
    "output": (WINDOWS + ["views", "views/drawing", "output/pdf", "output/dxf"], ANY_QT),
    "reports": (WINDOWS + ["reports/content", "output", "output/pdf", "output/dxf"], ANY_QT),
    # The main window reads the defaults file that the parameters editor writes, and holds the
    # Adjust box's widths to the limits the editor has for them.
    "mainwindow": (WINDOWS + ["views", "views/drawing", "equipment", "parameters", "parameters/fields", "output",
                              "output/pdf", "output/dxf", "reports", "reports/content", "help"], ANY_QT),
    "app": (["mainwindow", "core", "core/ui"] + PLATFORM, ANY_QT),
}
# Files inside one module that stand in layers of their own, lowest first: a file of one layer
# includes no header of a layer above it. Each file is named without its ending (its header and
# its source).
LAYERS_WITHIN = {
    "platform": [
        # The PDF file printer and the printer surface over Qt's printers ...
        ["platform/printer", "platform/qtprintersurface"],
        # ... below the list of the system's printers, which makes them.
        ["platform/printers", "platform/scriptedprinters"],
    ],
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


def layer_of(module, path):
    """The layer inside its module of a file or header (relative to the root), or None."""
    stem = os.path.splitext(path)[0]
    for number, layer in enumerate(LAYERS_WITHIN.get(module, [])):
        if stem in layer:
            return number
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
                        if target == module:
                            own, other = layer_of(module, path), layer_of(module, header)
                            if own is not None and other is not None and other > own:
                                problems.append(f"{path}:{number}: {path} includes {header}, which stands above it in {module}")
                            continue
                        if target is None or target in modules:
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
        "platform/printer.cpp": '#include "platform/qtprintersurface.h"\n#include "platform/printers.h"\n',
        "platform/printers.cpp": '#include "platform/printer.h"\n',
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
        "platform/printer.cpp:2: platform/printer.cpp includes platform/printers.h, which stands above it in platform",
        "platform/runtime/numbers.cpp:1: platform/runtime includes platform/drawing/screen.h of platform/drawing, a module above it",
        "project/engine.cpp:2: project includes mainwindow/frmmain.h of mainwindow, a module above it",
    ]
    if sorted(found) != expected:
        print("the check found:\n  " + "\n  ".join(sorted(found)) + "\nbut should have found:\n  " + "\n  ".join(expected))
        return 1
    return 0


# The Qt libraries that are widgets, which code without widgets must not reach through its links.
WIDGETS = ["QtWidgets", "QtPrintSupport"]


def read_links(lines):
    """(folder, target, linked libraries, targets built before) from the lines of a links file."""
    targets = []
    for line in lines:
        if not line.strip():
            continue
        folder, target, links, after = (line.rstrip("\n").split("\t") + ["", ""])[:4]
        targets.append((folder, target, [l for l in links.split(";") if l], [a for a in after.split(";") if a]))
    return targets


def check_links(targets):
    problems = []
    module_of_target = {target: module_of(folder) for folder, target, _, _ in targets}
    links = {}    # module: {linked module or Qt library: the target that brings it}
    after = {}    # module: modules built before it
    for folder, target, linked, built_after in targets:
        module = module_of(folder)
        if module is None:
            continue
        links.setdefault(module, {})
        after.setdefault(module, set())
        for library in linked:
            if library.startswith("Qt6::"):
                links[module].setdefault("Qt" + library[len("Qt6::"):], library)
            elif module_of_target.get(library) not in (None, module):
                links[module].setdefault(module_of_target[library], library)
        for other in built_after:
            if module_of_target.get(other) not in (None, module):
                after[module].add(module_of_target[other])

    def reached(module, with_after):
        seen, todo = set(), [module]
        while todo:
            for other in list(links.get(todo.pop(), {})) + (sorted(after.get(module, ())) if with_after else []):
                if other not in seen and other in ALLOWED:
                    seen.add(other)
                    todo.append(other)
        return seen

    for module in sorted(links):
        modules, qt_libraries = ALLOWED[module]
        for other, library in sorted(links[module].items()):
            if other.startswith("Qt"):
                if other not in qt_libraries:
                    problems.append(f"{module} links {library}, which the table does not let it use")
            elif other not in modules:
                problems.append(f"{module} links {library} of {other}, which the table does not let it include")
        built = reached(module, True)
        for other in modules:
            if other not in built:
                problems.append(f"{module} may include {other}, but links no library of it")
        if "QtWidgets" not in qt_libraries:
            for other in sorted(reached(module, False)):
                for library in WIDGETS:
                    if library in links.get(other, {}):
                        problems.append(f"{module} reaches {links[other][library]} through {other}, though it has no widgets")
    return problems


def links_self_test():
    lines = [
        "platform/runtime\tbym_runtime\tQt6::Core\t",
        "platform/drawing\tbym_drawing\tbym_runtime;Qt6::Gui\t",
        "platform\tbym_platform\tbym_runtime;bym_drawing;Qt6::Widgets\t",
        "toolslib\ttools\tbym_runtime\t",
        # the records link the core above them
        "records\tbym_records\tbym_runtime;bym_core\t",
        "core\tbym_core\tbym_runtime;bym_drawing;bym_records\ttools",
        "project\tbym_project\tbym_core\t",
        # the view drawings link the GUI services and not the engine
        "views/drawing\tbym_views_drawing\tbym_core;bym_platform\t",
        # the DXF writer links widgets
        "output/dxf\tbym_output_dxf\tbym_runtime;Qt6::Widgets\t",
    ]
    found = check_links(read_links(lines))
    expected = [
        "output/dxf links Qt6::Widgets, which the table does not let it use",
        "records links bym_core of core, which the table does not let it include",
        "views/drawing links bym_platform of platform, which the table does not let it include",
        "views/drawing may include project, but links no library of it",
        "views/drawing reaches Qt6::Widgets through platform, though it has no widgets",
    ]
    if sorted(found) != expected:
        print("the check found:\n  " + "\n  ".join(sorted(found)) + "\nbut should have found:\n  " + "\n  ".join(expected))
        return 1
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-test":
        return self_test(argv[2])
    if len(argv) == 2 and argv[1] == "--links-self-test":
        return links_self_test()
    if len(argv) == 3 and argv[1] == "--links":
        with open(argv[2], encoding="utf-8") as f:
            problems = check_links(read_links(f))
        for problem in problems:
            print(problem)
        return 1 if problems else 0
    if len(argv) != 3:
        print(__doc__)
        return 2
    problems = check(argv[1], argv[2])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
