"""Reads a DXF drawing with ezdxf and prints what the template tests compare, one item a line:

  audit <number of errors> <number of fixes>
  block <name> <number of entities>
  LINE <x1> <y1> <z1> <x2> <y2> <z2> <colour>     (the entities of block "Template", in order)
  TEXT <x> <y> <z> <height> <colour> <text>
  INSERT <block name> <x> <y> <z> <x scale> <y scale> <z scale> <rotation>   (the model space)
  other <type>                                    (any other entity of the block or model space)

or, with "aci" in place of a file, the ezdxf colour of every ACI number: "<n> <red> <green> <blue>".
Numbers are printed with repr, so that nothing is rounded on the way.
"""
import sys

import ezdxf
from ezdxf.colors import aci2rgb


def main():
    if sys.argv[1] == "aci":
        for n in range(1, 256):
            r, g, b = aci2rgb(n)
            print(n, r, g, b)
        return
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    print("audit", len(auditor.errors), len(auditor.fixes))
    for block in doc.blocks:
        if block.name.startswith("*"):
            continue
        print("block", block.name, len(block))
    for e in doc.blocks.get("Template"):
        kind = e.dxftype()
        if kind == "LINE":
            s, t = e.dxf.start, e.dxf.end
            print("LINE", repr(s.x), repr(s.y), repr(s.z), repr(t.x), repr(t.y), repr(t.z), e.dxf.color)
        elif kind == "TEXT":
            p = e.dxf.insert
            print("TEXT", repr(p.x), repr(p.y), repr(p.z), repr(e.dxf.height), e.dxf.color, e.dxf.text)
        else:
            print("other", kind)
    for e in doc.modelspace():
        if e.dxftype() == "INSERT":
            p = e.dxf.insert
            print("INSERT", e.dxf.name, repr(p.x), repr(p.y), repr(p.z), repr(e.dxf.xscale), repr(e.dxf.yscale),
                  repr(e.dxf.zscale), repr(e.dxf.rotation))
        else:
            print("other", e.dxftype())


main()
