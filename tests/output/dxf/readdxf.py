"""Reads a DXF file with ezdxf, audits it and prints what it found as one JSON object.

    /usr/bin/python3 readdxf.py FILE.dxf

{"version": "AC1009", "audit_errors": [...], "layers": [...], "counts": {"LINE": 5, ...},
 "extmin": [x, y, z], "extmax": [...], "bbox": [[x, y, z], [x, y, z]] or null,
 "entities": [{"type": "LINE", "layer": "RACKING", "start": [x, y, z], "end": [...]}, ...]}

extmin and extmax are the header's extents; bbox is the box ezdxf itself finds around the
entities (it takes a text as one text height per character wide, with a third of it below the
base line).
"""
import json
import sys

import ezdxf
from ezdxf import bbox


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
    box = bbox.extents(msp)
    print(json.dumps({
        "version": doc.dxfversion,
        "audit_errors": [str(err.message) for err in auditor.errors],
        "audit_fixes": [str(fix.message) for fix in auditor.fixes],
        "layers": [layer.dxf.name for layer in doc.layers],
        "counts": counts,
        "extmin": list(doc.header.get("$EXTMIN", (0, 0, 0))),
        "extmax": list(doc.header.get("$EXTMAX", (0, 0, 0))),
        "bbox": [list(box.extmin), list(box.extmax)] if box.has_data else None,
        "entities": entities,
    }))


main()
