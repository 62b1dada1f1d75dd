#!/usr/bin/python3
"""Variant DXF files of many kinds, as other writers produce them.
make_variants_kinds.py FOLDER -> FOLDER/CASE_VERSION.dxf"""
import math
import os
import re
import sys

import ezdxf
from ezdxf.addons.table import Table
from ezdxf.math import Vec3

from corpus_cases import write_cases

VERSIONS = ["R12", "R2000", "R2018"]


def lines_bg(msp, n=8, w=90, h=45):
    for i in range(n):
        msp.add_line((0, i * h / n), (w, i * h / n + 10), dxfattribs={"color": 1 + i % 6})


# ---------------- handles ----------------
def case_handles_base(doc, modern):
    msp = doc.modelspace()
    blk = doc.blocks.new("B1")
    blk.add_circle((0, 0), 4, dxfattribs={"color": 2})
    blk.add_line((-4, 0), (4, 0), dxfattribs={"color": 3})
    for i in range(5):
        msp.add_line((0, i * 5), (40, i * 5 + 3), dxfattribs={"color": 1 + i})
        msp.add_blockref("B1", (50 + i * 10, 10))
    pl = msp.add_polyline2d([(0, 40), (20, 50), (40, 40)], dxfattribs={"color": 4})
    msp.add_text("HANDLES", dxfattribs={"height": 4, "insert": (0, 55), "color": 6})
    d = msp.add_linear_dim(base=(20, 70), p1=(0, 62), p2=(40, 62), dimstyle="EZDXF")
    d.render()


def rewrite(path, *subs):
    """Applies each (pattern, replacement) to the file's text, in order."""
    with open(path) as f:
        t = f.read()
    for pattern, replacement in subs:
        t = re.sub(pattern, replacement, t)
    with open(path, "w") as f:
        f.write(t)


HANDLING_OFF = (r"(\$HANDLING\n 70\n)\s*1", r"\g<1>     0")


def strip_handles(path, version):
    rewrite(path, (r"\n  5\n[0-9A-Fa-f]+\n", "\n"), (r"\n105\n[0-9A-Fa-f]+\n", "\n"), HANDLING_OFF,
            (r"\n  9\n\$HANDSEED\n  5\n[0-9A-Fa-f]+\n", "\n"))


def handling_zero(path, version):
    rewrite(path, HANDLING_OFF)


def empty_handles(path, version):
    rewrite(path, (r"(\n  0\n(?:LINE|INSERT|TEXT|POLYLINE|VERTEX|SEQEND|DIMENSION)\n)  5\n[0-9A-Fa-f]+\n", r"\g<1>  5\n\n"))


def dup_handles(path, version):
    rewrite(path, (r"(\n  0\n(?:LINE|INSERT|TEXT|CIRCLE)\n)  5\n[0-9A-Fa-f]+\n", r"\g<1>  5\nAB\n"))


def dimstyle_arrow(path, version):
    if version == "R12":
        rewrite(path, (r"(\n  0\nDIMSTYLE\n)(?:105\n[0-9A-Fa-f]+\n)?", r"\g<1>  5\n_OPEN\n"))


# ---------------- 3DFACE ----------------
def case_face_all(doc, modern):
    msp = doc.modelspace()
    blk = doc.blocks.new("FACES")
    for flags in range(16):
        x = (flags % 4) * 25
        y = (flags // 4) * 25
        f = blk.add_3dface([(x, y, 0), (x + 20, y, 0), (x + 20, y + 20, 0), (x, y + 20, 0)],
                           dxfattribs={"color": 1 + flags % 7})
        f.dxf.invisible = flags
        f = msp.add_3dface([(x + 120, y, 0), (x + 140, y, 0), (x + 130, y + 20, 0), (x + 130, y + 20, 0)],
                           dxfattribs={"color": 1 + flags % 7})
        f.dxf.invisible = flags
    msp.add_blockref("FACES", (0, 0))
    msp.add_blockref("FACES", (0, 110), dxfattribs={"rotation": 15, "xscale": 0.8, "yscale": 0.8})


# ---------------- bulges ----------------
def case_bulges(doc, modern):
    msp = doc.modelspace()
    rows = [
        [(0, 0, 1e-6), (30, 0, 0), (30, 20, 0)],  # tiny bulge
        [(40, 0, 50.0), (45, 0, 0), (45, 20, 0)],  # huge bulge (nearly whole circle)
        [(60, 0, -0.5), (90, 0, -1.0), (90, 20, 0.3)],  # negative bulges, closing bulge 0.3
        [(100, 0, 0.0), (130, 0, 0.0), (130, 20, -2.0)],  # closing segment bulge
        [(0, 40, 1.0), (10, 40, -1.0), (20, 40, 1.0), (30, 40, 0)],  # S of semicircles
        [(40, 40, 0.2), (70, 40, 5.0), (70, 55, 0)],
    ]
    for i, pts in enumerate(rows):
        close = i in (2, 3)
        if modern:
            msp.add_lwpolyline([(x, y, 0, 0, b) for x, y, b in pts], format="xyseb", close=close,
                               dxfattribs={"color": 1 + i})
        pl = msp.add_polyline2d([(x, y + 70) for x, y, b in pts], close=close, dxfattribs={"color": 1 + i})
        for v, (_, _, b) in zip(pl.vertices, pts):
            v.dxf.bulge = b
    # Widths with bulges.
    pl = msp.add_polyline2d([(0, 140), (30, 140), (30, 160), (0, 160)], close=True, dxfattribs={"color": 3})
    for v, (sw, ew, b) in zip(pl.vertices, [(2, 2, 0.5), (2, 0.5, -0.4), (0.5, 3, 1.0), (3, 2, 0.2)]):
        v.dxf.start_width, v.dxf.end_width, v.dxf.bulge = sw, ew, b
    if modern:
        msp.add_lwpolyline([(50, 140, 2, 2, 0.5), (80, 140, 2, 0.5, -0.4), (80, 160, 0.5, 3, 1.0),
                            (50, 160, 3, 2, 0.2)], format="xyseb", close=True, dxfattribs={"color": 5})
        msp.add_lwpolyline([(100, 140, 0, 0, 1), (120, 140, 0, 0, 1)], format="xyseb", close=True,
                           dxfattribs={"color": 6, "const_width": 3})


def case_lw_widths(doc, modern):
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (30, 0), (30, 20), (60, 20), (60, 0)], dxfattribs={"color": 1, "const_width": 3})
    msp.add_lwpolyline([(0, 30), (30, 30), (30, 50)], close=True, dxfattribs={"color": 2, "const_width": 1.5})
    # const width and per vertex widths together: per-vertex wins
    p = msp.add_lwpolyline([(70, 0, 1, 4, 0), (100, 0, 4, 1, 0), (100, 30, 0, 0, 0)], format="xyseb",
                           dxfattribs={"color": 3})
    p.dxf.const_width = 2
    msp.add_lwpolyline([(70, 40, 0, 6, 0), (110, 40, 6, 0, 0), (110, 60, 2, 2, 0)], format="xyseb",
                       close=True, dxfattribs={"color": 4})
    # zero-length segments and narrow widths
    msp.add_lwpolyline([(0, 70, 0.1, 0.1, 0), (40, 70, 0.1, 0.1, 0), (40, 70, 5, 0, 0), (50, 70, 0, 0, 0)],
                       format="xyseb", dxfattribs={"color": 5})


# ---------------- wipeouts ----------------
def case_wipeouts(doc, modern):
    msp = doc.modelspace()
    lines_bg(msp, 10, 150, 60)
    # rectangle
    msp.add_wipeout([(5, 5), (35, 5), (35, 25), (5, 25)])
    # polygon (clip polygon, many points)
    msp.add_wipeout([(45, 5), (75, 15), (65, 35), (45, 30)])
    # in block
    blk = doc.blocks.new("WB")
    blk.add_wipeout([(0, 0), (20, 0), (20, 15), (0, 15)])
    blk.add_circle((10, 7.5), 5, dxfattribs={"color": 3})
    msp.add_blockref("WB", (90, 10), dxfattribs={"rotation": 20})
    # later entities over it
    msp.add_line((0, 15), (150, 15), dxfattribs={"color": 7})
    msp.add_circle((20, 15), 4, dxfattribs={"color": 5})


def case_wipeouts_noframe(doc, modern):
    case_wipeouts(doc, modern)
    doc.set_wipeout_variables(frame=0)


def case_wipeouts_frame(doc, modern):
    case_wipeouts(doc, modern)
    doc.set_wipeout_variables(frame=1)


# ---------------- tables ----------------
def case_table_addon(doc, modern):
    msp = doc.modelspace()
    t = Table((0, 0), 4, 3)
    t.new_cell_style("head", textcolor=1, textheight=3, bgcolor=None, halign=ezdxf.const.CENTER)
    for c in range(3):
        t.set_col_width(c, 25)
    for r in range(4):
        t.set_row_height(r, 8)
    for r in range(4):
        for c in range(3):
            t.text_cell(r, c, f"R{r}C{c}", style="head" if r == 0 else "default")
    t.render(msp, insert=(0, 50))
    msp.add_line((0, 0), (80, 0), dxfattribs={"color": 7})


# ---------------- XLINE/RAY ----------------
def case_xline_blocks(doc, modern):
    msp = doc.modelspace()
    blk = doc.blocks.new("XL")
    blk.add_xline((0, 0), (1, 0, 0), dxfattribs={"color": 1})
    blk.add_ray((0, 0), (0, 1, 0), dxfattribs={"color": 3})
    blk.add_circle((0, 0), 5, dxfattribs={"color": 2})
    msp.add_blockref("XL", (20, 20), dxfattribs={"rotation": 30})
    msp.add_blockref("XL", (60, 40), dxfattribs={"rotation": 120, "xscale": 2, "yscale": 0.5})
    msp.add_blockref("XL", (40, 70), dxfattribs={"xscale": -1})
    msp.add_line((0, 0), (100, 100), dxfattribs={"color": 7})


# ---------------- MESH ----------------
def case_mesh_faces(doc, modern):
    msp = doc.modelspace()
    for k, level in enumerate((0, 1, 3)):
        mesh = msp.add_mesh(dxfattribs={"color": 1 + k})
        mesh.dxf.subdivision_levels = level
        x = k * 60
        with mesh.edit_data() as d:
            d.vertices = [(x, 0, 0), (x + 20, 0, 0), (x + 20, 20, 0), (x, 20, 0), (x + 30, 10, 0),
                          (x + 40, 25, 0), (x + 30, 40, 0), (x + 10, 40, 0), (x + 0, 30, 0), (x + 50, 0, 0)]
            d.faces = [(0, 1, 2), (0, 2, 3), (1, 4, 5, 2), (2, 5, 6, 7, 3), (3, 7, 8, 6, 5, 2), (1, 9, 4)]


# ---------------- POLYLINE meshes ----------------
def case_polymeshes(doc, modern):
    msp = doc.modelspace()
    pm = msp.add_polymesh(size=(4, 5), dxfattribs={"color": 1})
    for m in range(4):
        for n in range(5):
            a = n / 5 * 2 * math.pi
            pm.set_mesh_vertex((m, n), (20 + 10 * math.cos(a) + m * 2, 20 + 10 * math.sin(a), m * 5))
    pm.dxf.flags = pm.dxf.flags | 32  # closed in N
    pm2 = msp.add_polymesh(size=(3, 3), dxfattribs={"color": 3})
    for m in range(3):
        for n in range(3):
            pm2.set_mesh_vertex((m, n), (50 + m * 10, n * 10, 0))
    pm2.dxf.flags = pm2.dxf.flags | 1  # closed in M
    pf = msp.add_polyface(dxfattribs={"color": 5})
    pf.append_faces([[(80, 0, 0), (100, 0, 0), (100, 20, 0), (80, 20, 0)],
                     [(100, 0, 0), (120, 0, 0), (120, 20, 0), (100, 20, 0)],
                     [(80, 20, 0), (100, 20, 0), (90, 35, 0)]])
    pf.optimize()
    # hide the shared edge: negative vertex index
    for v in pf.vertices:
        if v.is_face_record:
            idx = [v.dxf.get(n, 0) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]
            if v.dxf.vtx0 == 2 or abs(v.dxf.vtx0) == 2:
                v.dxf.vtx0 = -abs(v.dxf.vtx0)
            v.dxf.vtx1 = -abs(v.dxf.vtx1) if len([i for i in idx if i]) == 3 else v.dxf.vtx1
    msp.add_polyline3d([(0, 50, 0), (20, 60, 10), (40, 50, -10), (60, 70, 5)], dxfattribs={"color": 6})
    msp.add_polyline3d([(70, 50, 0), (90, 50, 30), (90, 70, -30)], close=True, dxfattribs={"color": 2})


# ---------------- SOLID/TRACE ----------------
def case_solid3(doc, modern):
    msp = doc.modelspace()
    msp.add_solid([(0, 0), (20, 0), (10, 20)], dxfattribs={"color": 1})
    msp.add_solid([(30, 0), (50, 0), (30, 20), (50, 20)], dxfattribs={"color": 2})
    msp.add_trace([(60, 0), (80, 0), (70, 20)], dxfattribs={"color": 3})
    msp.add_trace([(90, 0), (110, 0), (90, 20), (110, 20)], dxfattribs={"color": 4})
    s = msp.add_solid([(0, 30), (20, 30), (10, 50), (10, 50)], dxfattribs={"color": 5})
    blk = doc.blocks.new("SB")
    blk.add_solid([(0, 0), (10, 0), (0, 10), (10, 10)], dxfattribs={"color": 0})
    msp.add_blockref("SB", (40, 30), dxfattribs={"color": 6, "rotation": 30})


# ---------------- SPLINE variants ----------------
def case_spline_variants(doc, modern):
    msp = doc.modelspace()
    cps = [(0, 0), (10, 20), (25, 20), (35, 0), (50, 10)]
    # unclamped uniform knots
    s = msp.add_spline(dxfattribs={"color": 1})
    s.dxf.degree = 3
    s.control_points = [(x, y, 0) for x, y in cps]
    s.knots = list(range(len(cps) + 4))
    # only control points (no knots)
    s = msp.add_spline(dxfattribs={"color": 2})
    s.dxf.degree = 3
    s.control_points = [(x + 60, y, 0) for x, y in cps]
    # degree 1
    s = msp.add_spline(dxfattribs={"color": 3})
    s.dxf.degree = 1
    s.control_points = [(x, y + 30, 0) for x, y in cps]
    s.knots = [0, 0, 1, 2, 3, 4, 4]
    # closed periodic, AutoCAD style: n control points, n+1+2p? uniform knots, flags closed|periodic
    ring = [(80, 30), (100, 30), (100, 50), (80, 50)]
    s = msp.add_spline(dxfattribs={"color": 4})
    s.dxf.degree = 3
    s.control_points = [(x, y, 0) for x, y in ring]
    s.knots = [float(k) for k in range(len(ring) + 1)]  # periodic form: one knot more than control points
    s.dxf.flags = 1 | 2 | 8
    # closed periodic via ezdxf (wrapped control points)
    s = msp.add_spline(dxfattribs={"color": 5})
    s.set_closed([(x + 40, y, 0) for x, y in ring], degree=3)
    # degree 2 with fit points and control points disagreeing? fit only, no tangents, closed flag
    s = msp.add_spline([(0, 60), (10, 70), (20, 60), (10, 50)], degree=3, dxfattribs={"color": 6})
    s.closed = True
    for x, y in cps:
        msp.add_circle((x, y), 0.8, dxfattribs={"color": 7})


# ---------------- HATCH variants ----------------
def case_hatch_variants(doc, modern):
    msp = doc.modelspace()
    gradients = doc.dxfversion > "AC1015"
    # gradient fills
    for i, name in enumerate(["LINEAR", "CYLINDER", "SPHERICAL", "CURVED"]):
        h = msp.add_hatch(color=1 + i)
        if gradients:
            h.set_gradient((200, 30, 30), (30, 30, 200), rotation=i * 30, name=name)
        h.paths.add_polyline_path([(i * 30, 0), (i * 30 + 25, 0), (i * 30 + 25, 20), (i * 30, 20)], is_closed=True)
    # nested islands solid
    h = msp.add_hatch(color=3)
    h.set_solid_fill(color=3, style=0)
    for k in range(4):
        d = k * 6
        h.paths.add_polyline_path([(d, 30 + d), (60 - d, 30 + d), (60 - d, 70 - d), (d, 70 - d)],
                                  is_closed=True, flags=1 if k == 0 else 0)
    # pattern scale/angle/double
    for i, (pat, sc, ang, dbl) in enumerate([("ANSI31", 0.2, 0, 1), ("ANSI33", 3, 70, 0),
                                            ("BRASS", 0.5, 15, 0), ("CROSS", 0.4, 0, 0),
                                            ("ESCHER", 0.2, 0, 0), ("HONEY", 0.4, 0, 0),
                                            ("EARTH", 0.4, 30, 0), ("AR-BRSTD", 0.02, 0, 0),
                                            ("GRAVEL", 0.3, 0, 0), ("ZIGZAG", 0.5, 0, 0)]):
        x = 70 + (i % 5) * 25
        y = 30 + (i // 5) * 25
        h = msp.add_hatch(color=1 + i % 7)
        h.set_pattern_fill(pat, color=1 + i % 7, scale=sc, angle=ang, double=dbl)
        h.paths.add_polyline_path([(x, y), (x + 20, y), (x + 20, y + 20), (x, y + 20)], is_closed=True)
    # seed points only: no boundary paths
    h = msp.add_hatch(color=4)
    h.set_seed_points([(5, 80), (10, 85)])
    # associative hatch with edge boundary of every type
    h = msp.add_hatch(color=6)
    h.set_pattern_fill("ANSI31", color=6, scale=0.5)
    p = h.paths.add_edge_path()
    p.add_line((0, 90), (20, 90))
    p.add_arc((20, 100), 10, -90, 0)
    p.add_ellipse((40, 100), major_axis=(10, 0), ratio=0.5, start_angle=180, end_angle=360)
    p.add_spline(control_points=[(50, 100), (55, 115), (45, 120), (30, 120)], degree=3)
    p.add_line((30, 120), (0, 120))
    p.add_line((0, 120), (0, 90))
    line = msp.add_line((0, 130), (10, 130), dxfattribs={"color": 7})
    h.dxf.associative = 1


# ---------------- DIMENSIONS ----------------
def case_dims(doc, modern, render=True):
    msp = doc.modelspace()
    msp.add_line((0, 0), (60, 0), dxfattribs={"color": 7})
    msp.add_arc((100, 0), 20, 0, 120, dxfattribs={"color": 7})
    dims = []
    dims.append(msp.add_ordinate_x_dim((30, 0), (10, -15), origin=(0, 0)))
    dims.append(msp.add_ordinate_y_dim((60, 20), (10, 5), origin=(0, 0)))
    dims.append(msp.add_angular_dim_3p(base=(100, 30), center=(100, 0), p1=(120, 0), p2=(90, 17.3)))
    if modern:
        try:
            dims.append(msp.add_arc_dim_3p(base=(100, 35), center=(100, 0), p1=(120, 0), p2=(90, 17.3)))
        except Exception as e:
            print("arc dim", e)
    dims.append(msp.add_radius_dim((100, 0), radius=20, angle=60))
    dims.append(msp.add_linear_dim(base=(30, -25), p1=(0, 0), p2=(60, 0), angle=0))
    if render:
        for d in dims:
            d.render()


def case_dims_noblock(doc, modern):
    case_dims(doc, modern, render=False)


def case_leaders(doc, modern):
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0), dxfattribs={"color": 7})
    l1 = msp.add_leader([(0, 10), (20, 30), (40, 30)], dxfattribs={"color": 1})
    l2 = msp.add_leader([(50, 10), (70, 30), (90, 30)], dxfattribs={"color": 2})
    l2.dxf.has_arrowhead = 0
    l3 = msp.add_leader([(0, 50), (20, 70)], dxfattribs={"color": 3})
    l3.dxf.hookline_direction = 1
    l3.dxf.has_hookline = 1
    l3.dxf.horizontal_direction = (1, 0, 0)
    l4 = msp.add_leader([(50, 50), (60, 70), (80, 80)], dxfattribs={"color": 4}, override={"dimasz": 5})
    l4.dxf.path_type = 1  # spline
    # multileader with block content
    blk = doc.blocks.new("TAG")
    blk.add_circle((0, 0), 4, dxfattribs={"color": 0})
    blk.add_line((-4, 0), (4, 0), dxfattribs={"color": 0})
    try:
        from ezdxf.render.mleader import ConnectionSide, HorizontalConnection
        ml = msp.add_multileader_block(style="Standard", dxfattribs={"color": 5})
        ml.set_content(name="TAG", color=5, scale=1.5)
        ml.add_leader_line(ConnectionSide.left, [ezdxf.math.Vec2(100, 20)])
        ml.add_leader_line(ConnectionSide.right, [ezdxf.math.Vec2(150, 30)])
        ml.build(insert=ezdxf.math.Vec2(125, 40))
        ml2 = msp.add_multileader_mtext(style="Standard", dxfattribs={"color": 6})
        ml2.set_content("ML TEXT", char_height=3)
        ml2.add_leader_line(ConnectionSide.left, [ezdxf.math.Vec2(100, 60)])
        ml2.build(insert=ezdxf.math.Vec2(120, 70))
    except Exception as e:
        print("mleader", e)


def case_acis(doc, modern):
    msp = doc.modelspace()
    msp.add_line((0, 0), (50, 50), dxfattribs={"color": 1})
    for add in (msp.add_region, msp.add_3dsolid, msp.add_body):
        e = add(dxfattribs={"color": 3})
        e.sat = ["400 0 1 0", "@8 ezdxf 0", "ACIS 32.0", "End-of-ACIS-data"] if doc.dxfversion < "AC1027" else []
    msp.add_circle((25, 25), 10, dxfattribs={"color": 2})


PROXY = """  0
ACAD_PROXY_ENTITY
  5
ABC1
100
AcDbEntity
  8
0
100
AcDbProxyEntity
 90
498
 91
499
 95
2
 70
0
 92
0
 93
0
 94
0
"""


def add_proxy(path, version):
    t = open(path).read()
    i = t.find("\nENTITIES\n")
    j = t.find("  0\nENDSEC", i)
    t = t[:j] + PROXY + t[j:]
    open(path, "w").write(t)


def case_proxy(doc, modern):
    msp = doc.modelspace()
    msp.add_line((0, 0), (30, 20), dxfattribs={"color": 1})
    msp.add_circle((15, 10), 5, dxfattribs={"color": 3})


def case_underlay(doc, modern):
    msp = doc.modelspace()
    msp.add_line((0, 0), (50, 30), dxfattribs={"color": 1})
    for fmt, x in (("pdf", 0), ("dgn", 60), ("dwf", 120)):
        d = doc.add_underlay_def(f"missing.{fmt}", fmt=fmt, name="1")
        u = msp.add_underlay(d, insert=(x, 0), scale=(1, 1, 1))
        u.set_boundary_path([(0, 0), (40, 0), (40, 30), (0, 30)])
    msp.add_circle((20, 15), 5, dxfattribs={"color": 3})


def case_light_vp(doc, modern):
    msp = doc.modelspace()
    msp.add_line((0, 0), (50, 30), dxfattribs={"color": 1})
    msp.add_circle((20, 15), 5, dxfattribs={"color": 3})
    if modern:
        try:
            msp.new_entity("LIGHT", dxfattribs={"location": (10, 10, 10), "name": "L1", "type": 2})
        except Exception as e:
            print("light", e)
    vp = msp.new_entity("VIEWPORT", dxfattribs={"center": (25, 15), "width": 200, "height": 150,
                                                 "status": 1, "id": 1})


def case_paper_only(doc, modern):
    ps = doc.layout("Layout1")
    ps.add_line((0, 0), (100, 50), dxfattribs={"color": 1})
    ps.add_circle((50, 25), 20, dxfattribs={"color": 3})
    ps.add_text("PAPER", dxfattribs={"insert": (10, 60), "height": 5})


CASES = {
    "h_base": (case_handles_base, None),
    "h_nohandles": (case_handles_base, strip_handles),
    "h_handling0": (case_handles_base, handling_zero),
    "h_empty": (case_handles_base, empty_handles),
    "h_dup": (case_handles_base, dup_handles),
    "h_dimstyle": (case_handles_base, dimstyle_arrow),
    "faces16": (case_face_all, None),
    "bulges": (case_bulges, None),
    "lw_widths": (case_lw_widths, None),
    "wipeouts": (case_wipeouts, None),
    "wipeouts_noframe": (case_wipeouts_noframe, None),
    "wipeouts_frame": (case_wipeouts_frame, None),
    "wipeouts_nohandles": (case_wipeouts, strip_handles),
    "wipeouts_dup": (case_wipeouts, dup_handles),
    "table_addon": (case_table_addon, None),
    "xline_blocks": (case_xline_blocks, None),
    "mesh_faces": (case_mesh_faces, None),
    "polymeshes": (case_polymeshes, None),
    "solid3": (case_solid3, None),
    "spline_variants": (case_spline_variants, None),
    "hatch_variants": (case_hatch_variants, None),
    "dims": (case_dims, None),
    "dims_noblock": (case_dims_noblock, None),
    "leaders": (case_leaders, None),
    "acis": (case_acis, None),
    "proxy": (case_proxy, add_proxy),
    "underlay": (case_underlay, None),
    "light_vp": (case_light_vp, None),
    "paper_only": (case_paper_only, None),
}
MODERN_ONLY = {"lw_widths", "wipeouts", "wipeouts_noframe", "wipeouts_frame", "wipeouts_nohandles", "wipeouts_dup",
               "xline_blocks", "mesh_faces", "spline_variants", "hatch_variants", "leaders", "acis", "underlay"}


def main():
    write_cases(sys.argv[1], {name: make for name, (make, _) in CASES.items()}, VERSIONS,
                first={name: "R2000" for name in MODERN_ONLY},
                after={name: edit for name, (_, edit) in CASES.items() if edit}, only=sys.argv[2:])


if __name__ == "__main__":
    main()
