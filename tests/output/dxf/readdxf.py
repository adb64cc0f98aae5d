"""Reads a DXF file with ezdxf, audits it and prints what it found as one JSON object.

    /usr/bin/python3 readdxf.py FILE.dxf

{"version": "AC1009", "audit_errors": [...], "layers": [...], "counts": {"LINE": 5, ...},
 "entities": [{"type": "LINE", "layer": "RACKING", "start": [x, y, z], "end": [...]}, ...]}
"""
import json
import sys

import ezdxf


def describe(e):
    d = {"type": e.dxftype(), "layer": e.dxf.layer}
    t = d["type"]
    if t == "LINE":
        d["start"] = list(e.dxf.start)
        d["end"] = list(e.dxf.end)
    elif t == "ARC":
        d["center"] = list(e.dxf.center)
        d["radius"] = e.dxf.radius
        d["start_angle"] = e.dxf.start_angle
        d["end_angle"] = e.dxf.end_angle
    elif t == "TEXT":
        d["insert"] = list(e.dxf.insert)
        d["height"] = e.dxf.height
        d["text"] = e.dxf.text
        d["rotation"] = e.dxf.rotation
    elif t == "POLYLINE":
        d["closed"] = e.is_closed
        d["points"] = [list(v.dxf.location) for v in e.vertices]
        d["vertex_layers"] = [v.dxf.layer for v in e.vertices]
    return d


def main():
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    msp = doc.modelspace()
    counts = {}
    entities = []
    for e in msp:
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
        entities.append(describe(e))
    print(json.dumps({
        "version": doc.dxfversion,
        "audit_errors": [str(err.message) for err in auditor.errors],
        "audit_fixes": [str(fix.message) for fix in auditor.fixes],
        "layers": [layer.dxf.name for layer in doc.layers],
        "counts": counts,
        "entities": entities,
    }))


main()
