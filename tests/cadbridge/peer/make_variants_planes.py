#!/usr/bin/python3
"""Variants of planes, arrays of inserts, handles and block inheritance that
the other generators leave out:  make_variants_planes.py FOLDER
Other normals than (0, 0, -1) (near the world's Z, below it, tilted), kinds
whose points are the world's though they carry an extrusion, a part mirrored
as a mirror command writes it, arrays with attributes, turned, scaled,
nested and on planes, handles a writer may leave odd, and inheritance four
blocks deep with true colours. Each case in R12 (where it has the kinds),
R2000, R2004, R2010 and R2018. Nothing random: the same files each run."""

import math
import os
import re
import sys

import ezdxf
from ezdxf.math import OCS, Matrix44, Vec3

from corpus_cases import write_cases

VERSIONS = ["R12", "R2000", "R2004", "R2010", "R2018"]
MIRROR = (0, 0, -1)
# Below the world's Z, tilted, and near Z (inside the arbitrary axis
# algorithm's 1/64 square) both up and down.
NORMALS = [MIRROR, (0.6, 0, 0.8), (-0.5, 0.5, 0.7071), (0.01, 0.012, 0.9999), (0.001, -0.001, -1), (0, -0.6, 0.8)]


def case_planar_normals(doc, modern):
    """Circles, arcs across 0 degrees, solids, traces, bulged and wide
    polylines with elevations, on each normal."""
    msp = doc.modelspace()
    for i, n in enumerate(NORMALS):
        y = i * 30
        a = {"extrusion": n}
        msp.add_circle((0, y, 3), 5, dxfattribs=dict(a, color=1))
        msp.add_arc((15, y), 6, 300, 30, dxfattribs=dict(a, color=2))
        msp.add_arc((30, y, -2), 4, 100, 80, dxfattribs=dict(a, color=3))
        msp.add_arc((45, y), 5, -45, 225, dxfattribs=dict(a, color=4))
        msp.add_solid([(60, y), (70, y), (60, y + 8), (72, y + 10)], dxfattribs=dict(a, color=6))
        msp.add_trace([(75, y, 2), (85, y, 2), (75, y + 5, 2), (88, y + 7, 2)], dxfattribs=dict(a, color=1))
        pl = msp.add_polyline2d([(95, y), (105, y), (105, y + 8), (95, y + 8)], close=True,
                                dxfattribs=dict(a, color=2))
        for v, b in zip(pl.vertices, (0.4, -0.7, 0, 1)):
            v.dxf.bulge = b
        pl.dxf.elevation = (0, 0, 4)
        if modern:
            lw = msp.add_lwpolyline([(115, y, 0, 0, 0.5), (125, y, 0, 0, -1), (125, y + 9, 0, 0, 0),
                                     (115, y + 9, 0, 0, 0.2)], format="xyseb", close=True,
                                    dxfattribs=dict(a, color=3))
            lw.dxf.elevation = -3
            wide = msp.add_lwpolyline([(135, y), (145, y + 4), (150, y)], dxfattribs=dict(a, color=4))
            wide.dxf.const_width = 1.0
    msp.add_line((-20, -15), (160, -15))


def case_ellipse_normals(doc, modern):
    """Whole and partial ellipses, parameters across 0, laid in each plane
    (centre and major axis given in the world, as the format has them)."""
    msp = doc.modelspace()
    for i, n in enumerate(NORMALS):
        ocs = OCS(n)
        ux, uy = Vec3(ocs.ux), Vec3(ocs.uy)
        for j, (axis, ratio, start, end) in enumerate([((8, 0), 0.5, 0, math.tau), ((6, 4), 0.3, 1.0, 4.0),
                                                       ((0, -7), 0.6, 5.0, 0.5), ((-5, 5), 0.4, 3.5, 2.0)]):
            centre = Vec3(j * 25, i * 30, 0)
            msp.add_ellipse(ocs.to_wcs(centre), major_axis=ux * axis[0] + uy * axis[1], ratio=ratio,
                            start_param=start, end_param=end, dxfattribs={"extrusion": n, "color": 1 + j})
            msp.add_circle(centre, 0.5, dxfattribs={"extrusion": n, "color": 7})
    msp.add_line((-20, -15), (100, -15))


def case_hatch_normals(doc, modern):
    """Edge paths of arcs both ways and of ellipse edges, bulged polyline
    paths with an island, with an elevation, facing down and tilted."""
    msp = doc.modelspace()
    for k, n in enumerate([MIRROR, (0.4, 0.3, 0.866)]):
        a = {"extrusion": n}
        y = k * 50
        h = msp.add_hatch(color=1, dxfattribs=a)
        h.dxf.elevation = (0, 0, 5)
        e = h.paths.add_edge_path()
        e.add_line((0, y), (20, y))
        e.add_arc((20, y + 8), 8, -90, 90, ccw=True)
        e.add_line((20, y + 16), (0, y + 16))
        e.add_arc((0, y + 8), 8, 270, 90, ccw=False)
        h = msp.add_hatch(color=2, dxfattribs=a)
        e = h.paths.add_edge_path()
        e.add_ellipse((50, y + 8), major_axis=(6, 6), ratio=0.4, start_angle=0, end_angle=180, ccw=True)
        e.add_line((44, y + 2), (56, y + 14))
        h = msp.add_hatch(color=4, dxfattribs=a)
        h.set_pattern_fill("ANSI31", color=4, scale=0.4, angle=15)
        h.paths.add_polyline_path([(100, y, 0.5), (120, y, -0.4), (120, y + 15, 1), (100, y + 15, 0)],
                                  is_closed=True)
        h.paths.add_polyline_path([(105, y + 4, 0), (112, y + 4, 1), (105, y + 4.01, 0)], is_closed=True)
    msp.add_line((-10, -10), (160, -10))


def case_world_kinds(doc, modern):
    """Lines, points, 3D polylines and multi-line texts give world points:
    an extrusion they carry does not move them."""
    msp = doc.modelspace()
    for k, n in enumerate([None, MIRROR, (0.3, 0.4, 0.866)]):
        a = {"extrusion": n} if n else {}
        y = k * 40
        msp.add_line((10, y), (30, y + 10), dxfattribs=dict(a, color=1))
        msp.add_point((35, y), dxfattribs=dict(a, color=2))
        p3 = msp.add_polyline3d([(40, y, 0), (50, y + 10, 5), (60, y, 0)], dxfattribs={"color": 3})
        if n:
            p3.dxf.extrusion = n
        if modern:
            msp.add_mtext("MT", dxfattribs=dict(a, color=6, insert=(100, y), char_height=3))
    msp.add_line((0, -10), (140, -10))


def part_block(doc, name, modern):
    b = doc.blocks.new(name, base_point=(2, 1))
    b.add_line((0, 0), (20, 0), dxfattribs={"color": 7})
    b.add_line((0, 0), (0, 10), dxfattribs={"color": 7})
    b.add_arc((20, 5), 5, -90, 90, dxfattribs={"color": 1})
    b.add_circle((6, 5), 2.5, dxfattribs={"color": 2, "extrusion": MIRROR})
    b.add_text("R", dxfattribs={"color": 3, "height": 3, "insert": (10, 3)})
    b.add_solid([(14, 7), (17, 7), (14, 10)], dxfattribs={"color": 4})
    if modern:
        b.add_lwpolyline([(0, 10, 0, 0, 0.5), (10, 12, 0, 0, 0), (20, 10)], format="xyseb",
                         dxfattribs={"color": 5, "extrusion": MIRROR})
        b.add_ellipse((-4, 5), major_axis=(0, 4), ratio=0.5, start_param=0, end_param=4, dxfattribs={"color": 6})


def case_inserts_nested(doc, modern):
    """Three levels of inserts, mirrored by scale and by extrusion, with a
    base point, non-uniform scales and a tilted plane."""
    part_block(doc, "P", modern)
    mid = doc.blocks.new("M")
    mid.add_blockref("P", (0, 0), dxfattribs={"xscale": -1, "rotation": 15})
    mid.add_blockref("P", (30, 0), dxfattribs={"yscale": -0.5, "xscale": 1.5, "extrusion": MIRROR})
    mid.add_line((0, -5), (30, -5), dxfattribs={"color": 7})
    top = doc.blocks.new("T")
    top.add_blockref("M", (0, 0), dxfattribs={"rotation": 90, "xscale": 0.5, "yscale": 0.5, "zscale": 0.5})
    top.add_blockref("M", (30, 0), dxfattribs={"extrusion": (0.2, 0.1, 0.97), "xscale": -1, "yscale": -1})
    msp = doc.modelspace()
    for i, (name, sx, sy, rot, n) in enumerate([("P", 1, 1, 0, MIRROR), ("P", -2, 1, 33, MIRROR),
                                                 ("M", 1, -1, 200, MIRROR), ("T", 0.7, 0.7, -30, (0, 0, 1)),
                                                 ("T", -1, 1, 45, MIRROR), ("M", 1.3, 0.6, 120, (0.3, -0.4, 0.866))]):
        x, y = (i % 3) * 80, (i // 3) * 80
        msp.add_blockref(name, (x, y, 2), dxfattribs={"xscale": sx, "yscale": sy, "rotation": rot, "extrusion": n})
        msp.add_circle((x, y), 1, dxfattribs={"color": 7})


def mechanical(layout, mirrored, axis_x, modern):
    """A part drawn as is, or as a mirror command writes its image about the
    line x = axis_x: lines mirrored in the world, planar kinds facing down
    (whose plane's X axis is the world's -X, so their own x is the
    original's x shifted by -2 axis_x)."""
    def world_x(x):
        return 2 * axis_x - x if mirrored else x

    def plane_x(x):
        return x - 2 * axis_x if mirrored else x
    a = {"extrusion": MIRROR} if mirrored else {}
    outline = [(0, 0), (60, 0), (60, 20), (45, 35), (0, 35)]
    for p, q in zip(outline, outline[1:] + outline[:1]):
        layout.add_line((world_x(p[0]), p[1]), (world_x(q[0]), q[1]), dxfattribs={"color": 7})
    layout.add_circle((plane_x(15), 17), 6, dxfattribs=dict(a, color=1))
    layout.add_circle((plane_x(15), 17), 3, dxfattribs=dict(a, color=1))
    layout.add_arc((plane_x(40), 17), 5, 90, 270, dxfattribs=dict(a, color=2))
    layout.add_line((world_x(40), 22), (world_x(50), 22), dxfattribs={"color": 2})
    layout.add_line((world_x(40), 12), (world_x(50), 12), dxfattribs={"color": 2})
    layout.add_arc((plane_x(50), 17), 5, 270, 90, dxfattribs=dict(a, color=2))
    layout.add_text("PART-7", dxfattribs=dict(a, color=3, height=3, insert=(plane_x(5), 40)))
    if modern:
        layout.add_lwpolyline([(plane_x(0), -5, 0, 0, 0), (plane_x(20), -5, 0, 0, 0.5), (plane_x(30), -10, 0, 0, 0),
                               (plane_x(60), -10)], format="xyseb", dxfattribs=dict(a, color=4))
        layout.add_ellipse((world_x(30), -20), major_axis=(-10 if mirrored else 10, 0, 0), ratio=0.4,
                           start_param=0.2, end_param=3.0, dxfattribs=dict(a, color=5))
        h = layout.add_hatch(color=6, dxfattribs=a)
        h.paths.add_polyline_path([(plane_x(2), 2, 0), (plane_x(10), 2, 0.5), (plane_x(10), 8), (plane_x(2), 8)],
                                  is_closed=True)
        layout.add_mtext("MT note", dxfattribs=dict(a, color=3, char_height=2.5, insert=(world_x(30), 45),
                                                    attachment_point=1))
    else:
        pl = layout.add_polyline2d([(plane_x(0), -5), (plane_x(20), -5), (plane_x(30), -10), (plane_x(60), -10)],
                                   dxfattribs=dict(a, color=4))
        pl.vertices[1].dxf.bulge = 0.5


def case_mirrored_part(doc, modern):
    """A part and its mirror image in model space and in a block inserted
    turned and scaled; and the part mirrored by ezdxf's own transforms."""
    msp = doc.modelspace()
    mechanical(msp, False, 70, modern)
    mechanical(msp, True, 70, modern)
    b = doc.blocks.new("MP")
    mechanical(b, False, 0, modern)
    mechanical(b, True, 0, modern)
    msp.add_blockref("MP", (0, 120), dxfattribs={"rotation": 30, "xscale": 0.5, "yscale": 0.5})
    originals = [e for e in msp if e.dxftype() != "INSERT"]
    for matrix in (Matrix44.scale(-1, 1, 1) @ Matrix44.translate(300, 0, 0),
                   Matrix44.scale(1, -1, 1) @ Matrix44.translate(150, -30, 0)):
        for e in originals:
            copy = e.copy()
            msp.add_entity(copy)
            copy.transform(matrix)


def cell_block(doc):
    doc.layers.new("RED", dxfattribs={"color": 1})
    blk = doc.blocks.new("cell", base_point=(1, 1))
    blk.add_circle((1, 1), 2, dxfattribs={"color": 3})
    blk.add_line((1, 1), (4, 2), dxfattribs={"color": 0})
    blk.add_arc((1, 1), 3, 0, 90, dxfattribs={"color": 5, "extrusion": MIRROR})
    blk.add_attdef("TAG", (0, -3), dxfattribs={"height": 1.2, "color": 2})
    blk.add_text("c", dxfattribs={"height": 1.5, "insert": (2, -1), "color": 4})


def case_arrays(doc, modern):
    """Arrays mirrored by scale, turned, non-uniformly scaled, with negative
    spacings, facing down and tilted, with attributes (drawn in every cell),
    and arrays in arrays inside blocks."""
    cell_block(doc)
    msp = doc.modelspace()
    arrays = [((0, 0), dict(rotation=0, xscale=-1), (3, 2), (6, 8)),
              ((40, 0), dict(rotation=60, xscale=1, yscale=-1.5), (2, 4), (7, -9)),
              ((100, 0), dict(rotation=-30, xscale=-0.5, yscale=-0.5), (4, 3), (-5, -5)),
              ((0, 60), dict(rotation=10, extrusion=MIRROR), (3, 3), (6, 6)),
              ((60, 60), dict(rotation=20, extrusion=(0.3, 0.2, 0.93), color=6, layer="RED"), (2, 3), (8, 8)),
              ((110, 60), dict(rotation=90, xscale=2, yscale=0.5), (1, 5), (0, 5))]
    for i, (at, attrs, size, spacing) in enumerate(arrays):
        m = msp.add_blockref("cell", at, dxfattribs=attrs)
        m.grid(size=size, spacing=spacing)
        if i in (1, 3, 4):
            m.add_auto_attribs({"TAG": f"V{i}"})
        msp.add_circle(at, 0.6, dxfattribs={"color": 7})
    outer = doc.blocks.new("arr")
    inner = outer.add_blockref("cell", (0, 0), dxfattribs={"xscale": -1, "rotation": 30, "color": 1})
    inner.grid(size=(2, 3), spacing=(5, -7))
    inner.add_auto_attribs({"TAG": "N"})
    outer.add_line((0, 0), (20, 0), dxfattribs={"color": 7})
    top = doc.blocks.new("arr2")
    top.add_blockref("arr", (0, 0), dxfattribs={"rotation": 20}).grid(size=(2, 2), spacing=(30, 30))
    msp.add_blockref("arr", (0, 130), dxfattribs={"extrusion": MIRROR, "rotation": 15})
    msp.add_blockref("arr2", (50, 130), dxfattribs={"xscale": 0.5, "yscale": -0.5, "layer": "RED"}).grid(
        size=(1, 2), spacing=(0, 40))


def case_handles(doc, modern):
    doc.layers.new("L1", dxfattribs={"color": 3})
    blk = doc.blocks.new("B1")
    blk.add_circle((0, 0), 4, dxfattribs={"color": 2})
    blk.add_line((-4, 0), (4, 0), dxfattribs={"color": 0})
    blk.add_attdef("T", (0, -6), dxfattribs={"height": 2})
    msp = doc.modelspace()
    for i in range(5):
        msp.add_line((0, i * 5), (40, i * 5 + 3), dxfattribs={"color": 1 + i})
        msp.add_blockref("B1", (50 + i * 12, 10), dxfattribs={"layer": "L1"}).add_auto_attribs({"T": str(i)})
    msp.add_polyline2d([(0, 40), (20, 50), (40, 40)], dxfattribs={"color": 4})
    msp.add_text("HANDLES", dxfattribs={"height": 4, "insert": (0, 55), "color": 6})
    if modern:
        msp.add_lwpolyline([(50, 40), (60, 50), (70, 40)], dxfattribs={"color": 5})
        h = msp.add_hatch(color=3)
        h.paths.add_polyline_path([(80, 40), (90, 40), (90, 50)], is_closed=True)
        msp.add_mtext("MT", dxfattribs={"char_height": 3, "insert": (80, 60), "color": 2})
        msp.add_leader([(100, 10), (110, 20), (120, 20)], dxfattribs={"color": 1})
    msp.add_linear_dim(base=(20, 70), p1=(0, 62), p2=(40, 62), dimstyle="EZDXF").render()


def rewrite(path, *subs):
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read()
    for pattern, replacement in subs:
        text = re.sub(pattern, replacement, text)
    with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write(text)


GRAPHIC = (r"(?:LINE|INSERT|TEXT|POLYLINE|VERTEX|SEQEND|DIMENSION|ATTRIB|CIRCLE|LWPOLYLINE|HATCH|MTEXT|LEADER"
           r"|SOLID|ARC|ATTDEF)")
HANDLE = r"(\n  0\n" + GRAPHIC + r"\n  5\n)([0-9A-F]+)\n"


def counted(values):
    """A replacement giving the graphic records' handles the values in turn."""
    n = [0]

    def swap(m):
        n[0] += 1
        return m.group(1) + values(n[0]) + "\n"
    return swap


HANDLE_EDITS = {
    # Lower case, here and in the pointers.
    "lower": lambda path, version: rewrite(
        path, (r"(\n  5\n)([0-9A-F]+)\n", lambda m: m.group(1) + m.group(2).lower() + "\n"),
        (r"(\n3[0-9][0-9]\n)([0-9A-F]+)\n", lambda m: m.group(1) + m.group(2).lower() + "\n")),
    "zeros": lambda path, version: rewrite(path, (HANDLE, lambda m: m.group(1) + "000" + m.group(2) + "\n")),
    "same": lambda path, version: rewrite(path, (HANDLE, r"\g<1>1F\n")),
    # Counting up from 1: the handles of table records and blocks again.
    "tables": lambda path, version: rewrite(path, (HANDLE, counted(lambda k: format(k, "X")))),
    "odd": lambda path, version: rewrite(
        path, (HANDLE, counted(lambda k: ["", " ", "0", "-1", "FFFFFFFFFFFFFFFFFFFF", "1 2", "G7", "\t"][k % 8]))),
    # After the layer, as some writers put it.
    "moved": lambda path, version: rewrite(
        path, (r"(\n  0\n" + GRAPHIC + r")\n  5\n([0-9A-F]+)\n((?:(?:330|100)\n[^\n]*\n)*)(  8\n[^\n]*\n)",
               r"\g<1>\n\g<3>\g<4>  5\n\g<2>\n")),
    "none": lambda path, version: rewrite(path, (r"(\n  0\n" + GRAPHIC + r"\n)  5\n[0-9A-F]+\n", r"\g<1>")),
}


def r12_arrow_names(path, version):
    """R12: a dimension style's group 5 names its arrow block; here a block of
    the file, and its 6 group a name that reads as a handle in use."""
    rewrite(path, (r"(\n  0\nDIMSTYLE\n)(105\n[0-9A-Fa-f]+\n)?", r"\g<1>\g<2>  5\nB1\n"),
            (r"(\n  5\nB1\n  2\nEZDXF\n)", r"\g<1>  6\n1F\n  7\nCLOSED\n"))


def case_inherit_deep(doc, modern):
    """Layer 0 and BYBLOCK through four levels, BYLAYER on other layers
    inside, true colours on inserts, on a BYBLOCK child and on a layer."""
    for name, colour, linetype in [("RED", 1, "CONTINUOUS"), ("GRN", 3, "DASHED"), ("BLU", 5, "CENTER"),
                                   ("MAG", 6, "DASHDOT"), ("YEL", 2, "CONTINUOUS")]:
        doc.layers.new(name, dxfattribs={"color": colour, "linetype": linetype})
    if modern:
        doc.layers.get("YEL").rgb = (255, 128, 0)
    d = doc.blocks.new("L4")
    d.add_line((0, 0), (8, 0), dxfattribs={"layer": "0", "color": 0, "linetype": "BYBLOCK"})
    d.add_line((0, 2), (8, 2), dxfattribs={"layer": "0"})
    d.add_line((0, 4), (8, 4), dxfattribs={"layer": "GRN"})
    d.add_line((0, 6), (8, 6), dxfattribs={"layer": "GRN", "color": 0})
    d.add_circle((4, 10), 2, dxfattribs={"layer": "0", "color": 0})
    if modern:
        d.add_circle((10, 10), 2, dxfattribs={"layer": "0", "color": 0}).rgb = (0, 200, 200)
        d.add_line((0, 8), (8, 8), dxfattribs={"layer": "YEL"})
    c = doc.blocks.new("L3")
    c.add_blockref("L4", (0, 0), dxfattribs={"layer": "0", "color": 0, "linetype": "BYBLOCK"})
    c.add_blockref("L4", (15, 0), dxfattribs={"layer": "0", "color": 256})
    c.add_blockref("L4", (30, 0), dxfattribs={"layer": "BLU", "color": 0})
    b = doc.blocks.new("L2")
    b.add_blockref("L3", (0, 0), dxfattribs={"layer": "0", "color": 0})
    b.add_blockref("L3", (0, 15), dxfattribs={"layer": "MAG"})
    a = doc.blocks.new("L1")
    a.add_blockref("L2", (0, 0), dxfattribs={"layer": "0", "color": 0})
    a.add_blockref("L2", (50, 0), dxfattribs={"layer": "0", "color": 4})
    msp = doc.modelspace()
    for i, (layer, colour, rgb) in enumerate([("RED", 256, None), ("0", 0, None), ("GRN", 2, None),
                                               ("BLU", 0, (255, 0, 128)), ("YEL", 256, None),
                                               ("0", 256, (90, 160, 255))]):
        insert = msp.add_blockref("L1", (0, i * 40), dxfattribs={"layer": layer, "color": colour})
        if rgb and modern:
            insert.rgb = rgb
    msp.add_line((0, -10), (100, -10))


def case_floor_plan(doc, modern):
    """Doors, windows and furniture drawn on layer 0 in blocks, inserted
    turned and mirrored on coloured layers; a table of chairs nested."""
    for name, colour, linetype in [("WALLS", 7, "CONTINUOUS"), ("DOORS", 1, "CONTINUOUS"),
                                   ("WINDOWS", 4, "CONTINUOUS"), ("FURN", 3, "DASHED"), ("HIDDEN", 8, "HIDDEN")]:
        doc.layers.new(name, dxfattribs={"color": colour, "linetype": linetype})
    if modern:
        doc.layers.get("FURN").rgb = (200, 100, 30)
    door = doc.blocks.new("DOOR")
    door.add_line((0, 0), (0, 90), dxfattribs={"layer": "0"})
    door.add_arc((0, 0), 90, 0, 90, dxfattribs={"layer": "0", "linetype": "BYBLOCK", "color": 0})
    door.add_line((0, 0), (90, 0), dxfattribs={"layer": "HIDDEN"})
    window = doc.blocks.new("WIN")
    for y in (0, 5, 10, 15):
        window.add_line((0, y), (120, y), dxfattribs={"layer": "0", "color": 0 if y in (5, 10) else 256})
    window.add_line((0, 0), (0, 15), dxfattribs={"layer": "0"})
    window.add_line((120, 0), (120, 15), dxfattribs={"layer": "0"})
    chair = doc.blocks.new("CHAIR")
    seat = [(-10, -10), (10, -10), (10, 10), (-10, 10)]
    if modern:
        chair.add_lwpolyline(seat, close=True, dxfattribs={"layer": "0", "color": 0})
    else:
        chair.add_polyline2d(seat, close=True, dxfattribs={"layer": "0", "color": 0})
    table = doc.blocks.new("TABLE")
    table.add_circle((0, 0), 40, dxfattribs={"layer": "0"})
    for k in range(4):
        table.add_blockref("CHAIR", Vec3(55, 0).rotate_deg(90 * k), dxfattribs={"layer": "0", "rotation": 90 * k})
    msp = doc.modelspace()
    walls = [(0, 0), (800, 0), (800, 600), (0, 600)]
    for p, q in zip(walls, walls[1:] + walls[:1]):
        msp.add_line(p, q, dxfattribs={"layer": "WALLS"})
    msp.add_line((400, 0), (400, 600), dxfattribs={"layer": "WALLS"})
    for i, (at, rot, sx, sy) in enumerate([((100, 0), 0, 1, 1), ((500, 0), 0, -1, 1), ((400, 200), 90, 1, -1),
                                           ((700, 600), 180, 1, 1), ((400, 400), 270, -1, -1)]):
        msp.add_blockref("DOOR", at, dxfattribs={"layer": "DOORS", "rotation": rot, "xscale": sx, "yscale": sy,
                                                 "color": 256 if i % 2 else 2})
    for at, rot in [((200, 0), 0), ((800, 200), 90), ((600, 600), 180), ((0, 300), 270)]:
        msp.add_blockref("WIN", at, dxfattribs={"layer": "WINDOWS", "rotation": rot})
    msp.add_blockref("TABLE", (200, 350), dxfattribs={"layer": "FURN"})
    t2 = msp.add_blockref("TABLE", (600, 350), dxfattribs={"layer": "FURN", "color": 6, "linetype": "CONTINUOUS"})
    if modern:
        t2.rgb = (20, 180, 90)


CASES = {
    "planar_normals": case_planar_normals,
    "ellipse_normals": case_ellipse_normals,
    "hatch_normals": case_hatch_normals,
    "world_kinds": case_world_kinds,
    "inserts_nested": case_inserts_nested,
    "mirrored_part": case_mirrored_part,
    "arrays": case_arrays,
    "inherit_deep": case_inherit_deep,
    "floor_plan": case_floor_plan,
}
FIRST = {"ellipse_normals": "R2000", "hatch_normals": "R2000"}


def main():
    folder = sys.argv[1]
    write_cases(folder, CASES, VERSIONS, first=FIRST)
    edits = dict(HANDLE_EDITS, r12_arrows=r12_arrow_names)
    for edit_name, edit in edits.items():
        for version in ["R12"] if edit_name == "r12_arrows" else VERSIONS:
            doc = ezdxf.new(version, setup=True)
            case_handles(doc, version != "R12")
            path = os.path.join(folder, f"handles_{edit_name}_{version}.dxf")
            doc.saveas(path)
            edit(path, version)
    return 0


if __name__ == "__main__":
    sys.exit(main())
