#!/usr/bin/python3
"""Variants of object coordinate systems, inserts and inheritance that real
drawings hold, beyond make_corpus.py:  make_variants_ocs.py FOLDER
Each case in R12 (where it has the kinds), R2000 and R2018."""

import math
import os
import sys

import ezdxf
from ezdxf.math import Vec3

from corpus_cases import write_cases

VERSIONS = ["R12", "R2000", "R2018"]
MIRROR = (0, 0, -1)
TILTED = (0.3, 0.4, 0.866)


def leaf_block(doc, name, modern, extrusion=MIRROR):
    """A block of planar kinds, some in a mirrored plane, some not."""
    blk = doc.blocks.new(name)
    m = {"extrusion": extrusion}
    blk.add_line((0, 0), (12, 0), dxfattribs={"color": 7})
    blk.add_line((0, 0), (0, 6), dxfattribs={"color": 7})
    blk.add_circle((-8, 3), 2, dxfattribs=dict(m, color=1))
    blk.add_arc((-8, 8), 3, 10, 120, dxfattribs=dict(m, color=2))
    blk.add_text("TX", dxfattribs=dict(m, color=3, height=2.5, insert=(-10, -5), rotation=15))
    pl = blk.add_polyline2d([(-4, -8), (-10, -8), (-10, -12)], dxfattribs=dict(m, color=4))
    for v in pl.vertices:
        v.dxf.bulge = 0.4
    if modern:
        blk.add_lwpolyline([(-2, 10, 0, 0, 0.5), (-8, 14, 0.5, 0.5, -0.3), (-12, 10)], format="xyseb",
                           dxfattribs=dict(m, color=5))
        blk.add_ellipse((-16, 0), major_axis=(3, 1, 0), ratio=0.4, start_param=0.5, end_param=4.0,
                        dxfattribs=dict(m, color=6))
        h = blk.add_hatch(color=1, dxfattribs=m)
        h.paths.add_polyline_path([(-4, -14), (-8, -14), (-8, -17)], is_closed=True)
    return blk


def case_nested_ocs(doc, modern):
    """Entities with extrusion -Z inside blocks; inserts mirrored by their
    extrusion or on a tilted plane, nested two deep."""
    leaf_block(doc, "leaf", modern)
    mid = doc.blocks.new("mid")
    mid.add_blockref("leaf", (0, 0), dxfattribs={"extrusion": MIRROR, "rotation": 30})
    mid.add_blockref("leaf", (40, 0), dxfattribs={"rotation": -20, "xscale": 0.8, "yscale": 0.8})
    mid.add_line((0, 0), (40, 0), dxfattribs={"color": 7})
    msp = doc.modelspace()
    msp.add_blockref("leaf", (0, 0))
    msp.add_blockref("mid", (60, 0))
    msp.add_blockref("mid", (60, 60), dxfattribs={"extrusion": MIRROR})
    msp.add_blockref("mid", (-60, 60), dxfattribs={"extrusion": MIRROR, "rotation": 45, "xscale": 1.2})
    msp.add_blockref("mid", (10, -60), dxfattribs={"extrusion": TILTED, "rotation": 10})


def case_insert_scales(doc, modern):
    """Mirroring by a negative x scale, and non-uniform scales with a turn,
    of a block of arcs, circles, ellipses, text, hatches, wide bulged
    polylines."""
    blk = doc.blocks.new("part")
    blk.add_line((0, 0), (20, 0), dxfattribs={"color": 7})
    blk.add_circle((5, 5), 3, dxfattribs={"color": 1})
    blk.add_arc((15, 5), 4, 30, 200, dxfattribs={"color": 2})
    blk.add_text("Ab", dxfattribs={"color": 3, "height": 3, "insert": (0, 10), "rotation": 10})
    if modern:
        blk.add_ellipse((25, 5), major_axis=(4, 1, 0), ratio=0.5, start_param=0.3, end_param=5.0,
                        dxfattribs={"color": 4})
        h = blk.add_hatch(color=5)
        edge = h.paths.add_edge_path()
        edge.add_line((20, 10), (28, 10))
        edge.add_arc((24, 10), 4, 0, 180)
        blk.add_lwpolyline([(0, -5, 0.5, 1.5, 0.6), (10, -5, 1, 0.2, -0.4), (18, -9)], format="xyseb",
                           dxfattribs={"color": 6})
        m = blk.add_mtext("MT", dxfattribs={"color": 2, "char_height": 2.5, "insert": (20, -3)})
    else:
        pl = blk.add_polyline2d([(0, -5), (10, -5), (18, -9)], dxfattribs={"color": 6})
        for v, (sw, ew, b) in zip(pl.vertices, [(0.5, 1.5, 0.6), (1, 0.2, -0.4), (0, 0, 0)]):
            v.dxf.start_width, v.dxf.end_width, v.dxf.bulge = sw, ew, b
    msp = doc.modelspace()
    for i, (sx, sy, rot) in enumerate([(1, 1, 0), (-1, 1, 0), (-2, 1.5, 30), (2, 0.5, 40), (0.5, -2, 75),
                                       (-1.5, -0.7, 160)]):
        x = (i % 3) * 70
        y = (i // 3) * 60
        msp.add_blockref("part", (x, y), dxfattribs={"xscale": sx, "yscale": sy, "rotation": rot})
        msp.add_circle((x, y), 0.8, dxfattribs={"color": 7})


def case_elevation_thickness(doc, modern):
    msp = doc.modelspace()
    msp.add_line((-80, -20), (80, -20), dxfattribs={"color": 7})
    for k, extrusion in enumerate([(0, 0, 1), MIRROR]):
        y = k * 40
        a = {"extrusion": extrusion, "thickness": 5}
        msp.add_arc((10, y, 7), 6, 0, 135, dxfattribs=dict(a, color=1))
        msp.add_circle((30, y, -4), 5, dxfattribs=dict(a, color=2))
        pl = msp.add_polyline2d([(40, y), (55, y), (55, y + 10)], dxfattribs=dict(a, color=3))
        pl.dxf.elevation = (0, 0, 12)
        for v in pl.vertices:
            v.dxf.bulge = 0.3
        if modern:
            lw = msp.add_lwpolyline([(60, y, 0, 0, -0.5), (75, y), (75, y + 12)], format="xyseb",
                                    dxfattribs=dict(a, color=4))
            lw.dxf.elevation = 8
        msp.add_text("T", dxfattribs=dict(a, color=5, height=4, insert=(0, y + 10, 3)))


def case_hatch_edges_mirror(doc, modern):
    msp = doc.modelspace()
    msp.add_line((-120, -10), (120, -10), dxfattribs={"color": 7})
    a = {"extrusion": MIRROR}
    # Arc edges clockwise.
    h = msp.add_hatch(color=1, dxfattribs=a)
    e = h.paths.add_edge_path()
    e.add_line((0, 0), (20, 0))
    e.add_arc((20, 10), 10, 270, 90, ccw=True)
    e.add_line((20, 20), (0, 20))
    e.add_arc((0, 10), 10, 90, 270, ccw=True)
    h = msp.add_hatch(color=2, dxfattribs=a)
    e = h.paths.add_edge_path()
    e.add_line((40, 0), (60, 0))
    e.add_arc((60, 10), 10, 90, 270, ccw=False)  # clockwise: from 270 back to 90 through 0? (stored negated)
    e.add_line((60, 20), (40, 20))
    e.add_line((40, 20), (40, 0))
    # Ellipse edges, both ways.
    h = msp.add_hatch(color=3, dxfattribs=a)
    e = h.paths.add_edge_path()
    e.add_ellipse((85, 10), major_axis=(12, 0), ratio=0.5, start_angle=0, end_angle=180, ccw=True)
    e.add_line((73, 10), (97, 10))
    h = msp.add_hatch(color=4, dxfattribs=a)
    e = h.paths.add_edge_path()
    e.add_ellipse((85, 40), major_axis=(0, 10), ratio=0.6, start_angle=0, end_angle=180, ccw=False)
    e.add_line((85, 50), (85, 30))
    # Spline edge.
    h = msp.add_hatch(color=5, dxfattribs=a)
    e = h.paths.add_edge_path()
    e.add_spline(control_points=[(0, 40), (10, 55), (20, 35), (30, 50)], degree=3)
    e.add_line((30, 50), (30, 30))
    e.add_line((30, 30), (0, 30))
    e.add_line((0, 30), (0, 40))
    # Pattern fill over a bulged polyline path.
    h = msp.add_hatch(color=6, dxfattribs=a)
    h.set_pattern_fill("ANSI31", color=6, scale=0.5, angle=30)
    h.paths.add_polyline_path([(40, 30, 0.5), (60, 30, 0), (60, 50, -0.3), (40, 50, 0)], is_closed=True)
    # Same set upright, for scale.
    h = msp.add_hatch(color=1)
    e = h.paths.add_edge_path()
    e.add_line((-40, 0), (-20, 0))
    e.add_arc((-20, 10), 10, 90, 270, ccw=False)
    e.add_line((-20, 20), (-40, 20))
    e.add_line((-40, 20), (-40, 0))


def case_ellipse_mirror(doc, modern):
    msp = doc.modelspace()
    msp.add_line((-100, -10), (100, -10), dxfattribs={"color": 7})
    for i, (axis, s, e) in enumerate([((10, 0, 0), 5.5, 1.0), ((0, 8, 0), 4.0, 0.5), ((7, 7, 0), 6.0, 2.0),
                                      ((10, 3, 0), 3.0, 6.2), ((-6, 5, 0), 0.0, math.pi)]):
        x = i * 30
        msp.add_ellipse((x, 10), major_axis=axis, ratio=0.5, start_param=s, end_param=e,
                        dxfattribs={"color": 1 + i, "extrusion": MIRROR})
        msp.add_ellipse((x, 40), major_axis=axis, ratio=0.5, start_param=s, end_param=e,
                        dxfattribs={"color": 1 + i})


def case_text_align_mirror(doc, modern):
    msp = doc.modelspace()
    a = {"extrusion": MIRROR, "height": 3}
    for v in range(4):
        for h in range(3):
            x, y = -h * 40, v * 12
            t = msp.add_text(f"H{h}V{v}", dxfattribs=dict(a, color=1 + (h + v) % 6))
            t.set_placement((x, y), align=None)
            t.dxf.halign = h
            t.dxf.valign = v
            t.dxf.align_point = (x, y)
            msp.add_circle((-x, y), 0.5, dxfattribs={"color": 7})
    for k, h in enumerate([3, 4, 5]):  # ALIGNED, MIDDLE, FIT
        y = 60 + k * 12
        t = msp.add_text(f"Align{h}", dxfattribs=dict(a, color=2 + k))
        t.dxf.halign = h
        t.dxf.valign = 0
        t.dxf.insert = (0, y)
        t.dxf.align_point = (-40, y + (5 if h == 3 else 0))
        msp.add_line((0, y), (40, y + (5 if h == 3 else 0)), dxfattribs={"color": 7})
    t = msp.add_text("Rot", dxfattribs=dict(a, color=6, rotation=30, insert=(-20, -20)))


def case_mtext_mirror(doc, modern):
    msp = doc.modelspace()
    msp.add_line((-80, 0), (80, 0), dxfattribs={"color": 7})
    for i, attach in enumerate([1, 5, 9]):
        msp.add_mtext(f"Attach {attach}\\Pline two", dxfattribs={
            "color": 1 + i, "char_height": 3, "insert": (i * 25, 10), "attachment_point": attach,
            "extrusion": MIRROR})
    msp.add_mtext("Dir (1,1)\\Pmirror", dxfattribs={"color": 4, "char_height": 3, "insert": (10, 40),
                                                   "text_direction": (1, 1, 0), "extrusion": MIRROR})
    msp.add_mtext("Dir (0,1)\\Pmirror", dxfattribs={"color": 5, "char_height": 3, "insert": (40, 40),
                                                   "text_direction": (0, 1, 0), "extrusion": MIRROR})
    msp.add_mtext("Rot 30", dxfattribs={"color": 6, "char_height": 3, "insert": (10, 60), "rotation": 30,
                                       "extrusion": MIRROR})


def case_dims_mirror(doc, modern):
    msp = doc.modelspace()
    msp.add_line((-120, -10), (120, -10), dxfattribs={"color": 7})
    a = {"extrusion": MIRROR, "color": 1}
    msp.add_linear_dim(base=(20, 20), p1=(10, 10), p2=(40, 10), dxfattribs=a).render()
    msp.add_aligned_dim(p1=(50, 10), p2=(70, 30), distance=5, dxfattribs=dict(a, color=2)).render()
    msp.add_radius_dim(center=(20, 50), radius=10, angle=45, dxfattribs=dict(a, color=3)).render()
    msp.add_circle((20, 50), 10, dxfattribs={"extrusion": MIRROR, "color": 7})
    msp.add_diameter_dim(center=(60, 50), radius=10, angle=30, dxfattribs=dict(a, color=4)).render()
    msp.add_circle((60, 50), 10, dxfattribs={"extrusion": MIRROR, "color": 7})
    msp.add_angular_dim_2l(base=(100, 30), line1=((90, 10), (110, 10)), line2=((90, 10), (105, 25)),
                           dxfattribs=dict(a, color=5)).render()


def case_leader_mirror(doc, modern):
    msp = doc.modelspace()
    msp.add_line((-80, -5), (80, -5), dxfattribs={"color": 7})
    msp.add_leader([(10, 10), (20, 20), (35, 20)], dxfattribs={"color": 1, "normal_vector": MIRROR})
    msp.add_leader([(10, 30), (20, 40), (35, 40)], dxfattribs={"color": 2})
    msp.add_leader([(50, 10), (60, 20), (75, 20)], dxfattribs={"color": 3, "normal_vector": MIRROR,
                                                               "horizontal_direction": (-1, 0, 0)})


def case_points_mirror(doc, modern):
    doc.header["$PDMODE"] = 35
    doc.header["$PDSIZE"] = 3.0
    msp = doc.modelspace()
    msp.add_line((-60, -5), (60, -5), dxfattribs={"color": 7})
    msp.add_point((10, 10), dxfattribs={"color": 1, "extrusion": MIRROR})
    msp.add_point((30, 10, 5), dxfattribs={"color": 2, "extrusion": MIRROR})
    msp.add_point((50, 10), dxfattribs={"color": 3, "extrusion": TILTED})
    blk = doc.blocks.new("pts")
    blk.add_point((0, 0), dxfattribs={"color": 4})
    blk.add_point((8, 0), dxfattribs={"color": 5, "extrusion": MIRROR})
    blk.add_line((0, 0), (8, 0), dxfattribs={"color": 7})
    msp.add_blockref("pts", (10, 30), dxfattribs={"extrusion": MIRROR})
    msp.add_blockref("pts", (30, 30), dxfattribs={"rotation": 60, "xscale": -1})


def case_minsert_more(doc, modern):
    blk = doc.blocks.new("cell")
    blk.add_circle((0, 0), 2, dxfattribs={"color": 3})
    blk.add_line((0, 0), (3, 1), dxfattribs={"color": 1})
    blk.add_attdef("TAG", (0, -3), dxfattribs={"height": 1.2, "color": 2})
    msp = doc.modelspace()
    msp.add_blockref("cell", (0, 0), dxfattribs={"rotation": 30}).grid(size=(3, 4), spacing=(-7, 6))
    m = msp.add_blockref("cell", (60, 0), dxfattribs={"rotation": -20})
    m.grid(size=(2, 3), spacing=(8, -9))
    m.add_attrib("TAG", "A1", (60, -3), dxfattribs={"height": 1.2, "color": 6})
    outer = doc.blocks.new("array")
    outer.add_blockref("cell", (0, 0), dxfattribs={"rotation": 15, "xscale": 0.7, "yscale": 0.7}).grid(
        size=(2, 2), spacing=(6, -6))
    outer.add_line((-3, 3), (10, 3), dxfattribs={"color": 7})
    msp.add_blockref("array", (0, 60), dxfattribs={"rotation": 45})
    msp.add_blockref("array", (40, 60), dxfattribs={"extrusion": MIRROR})
    msp.add_blockref("array", (80, 60), dxfattribs={"xscale": -1, "rotation": 10}).grid(size=(2, 1), spacing=(20, 0))


def case_byblock(doc, modern):
    doc.layers.new("RED", dxfattribs={"color": 1})
    doc.layers.new("CYAN", dxfattribs={"color": 4, "linetype": "DASHED"})
    doc.layers.new("OFF", dxfattribs={"color": 2}).off()
    doc.layers.new("FROZEN", dxfattribs={"color": 3}).freeze()
    doc.layers.new("BLUE", dxfattribs={"color": 5})
    l3 = doc.blocks.new("l3", base_point=(2, 2))
    l3.add_circle((2, 2), 2, dxfattribs={"layer": "0"})
    l3.add_line((0, 0), (4, 4), dxfattribs={"layer": "0", "color": 0, "linetype": "BYBLOCK", "lineweight": -2})
    l3.add_line((0, 4), (4, 0), dxfattribs={"layer": "BLUE", "color": 256})
    l2 = doc.blocks.new("l2", base_point=(5, 0))
    l2.add_blockref("l3", (5, 0), dxfattribs={"layer": "0", "color": 0})
    l2.add_blockref("l3", (13, 0), dxfattribs={"layer": "0"})
    l2.add_line((5, -2), (15, -2), dxfattribs={"layer": "0", "color": 0})
    l1 = doc.blocks.new("l1")
    l1.add_blockref("l2", (0, 0), dxfattribs={"layer": "0", "color": 0})
    l1.add_blockref("l2", (0, 10), dxfattribs={"layer": "CYAN", "color": 256})
    l1.add_blockref("l2", (0, 20), dxfattribs={"layer": "0", "color": 6})
    l1.add_line((0, -5), (15, -5), dxfattribs={"layer": "0", "color": 256})
    msp = doc.modelspace()
    for i, (layer, colour, rgb) in enumerate([("RED", 256, None), ("CYAN", 2, None), ("0", 0, None),
                                               ("BLUE", 3, (255, 128, 0)), ("OFF", 6, None),
                                               ("FROZEN", 1, None)]):
        ins = msp.add_blockref("l1", (i * 25, 0), dxfattribs={"layer": layer, "color": colour})
        if rgb and modern:
            ins.rgb = rgb
    # ACI 0 on top-level entities.
    msp.add_line((0, -15), (100, -15), dxfattribs={"color": 0})
    msp.add_circle((110, -15), 3, dxfattribs={"color": 0, "layer": "RED"})
    msp.add_line((0, -20), (100, -20), dxfattribs={"color": 7})


def case_elev_tilted(doc, modern):
    """Elevations of planar kinds on a tilted plane: the height moves what
    is seen from above."""
    msp = doc.modelspace()
    a = {"extrusion": TILTED}
    if "b" not in doc.blocks:
        b = doc.blocks.new("b")
        b.add_line((0, 0), (4, 0))
        b.add_line((0, 0), (0, 4))
    for k, e in enumerate((0, 20)):
        c = 1 + k
        msp.add_circle((0, 0, e), 3, dxfattribs=dict(a, color=c))
        msp.add_arc((10, 0, e), 3, 0, 180, dxfattribs=dict(a, color=c))
        pl = msp.add_polyline2d([(30, 0), (35, 0), (35, 5)], dxfattribs=dict(a, color=c))
        pl.dxf.elevation = (0, 0, e)
        msp.add_solid([(40, 0, e), (45, 0, e), (40, 5, e)], dxfattribs=dict(a, color=c))
        if modern:
            lw = msp.add_lwpolyline([(50, 0), (55, 0), (55, 5)], dxfattribs=dict(a, color=c))
            lw.dxf.elevation = e
            h = msp.add_hatch(color=c, dxfattribs=a)
            h.dxf.elevation = (0, 0, e)
            h.paths.add_polyline_path([(60, 0), (65, 0), (65, 5)], is_closed=True)
        msp.add_blockref("b", (90, 0, e), dxfattribs=dict(a, color=c))
    msp.add_line((-10, -10), (100, -10))


def case_tilted_inserts(doc, modern):
    """Inserts turned on tilted planes (their axes seen askew), nested in a
    mirrored one, with layer-0 and BYBLOCK contents."""
    doc.layers.new("RED", dxfattribs={"color": 1})
    leaf_block(doc, "leaf", modern)
    mid = doc.blocks.new("mid")
    mid.add_blockref("leaf", (0, 0), dxfattribs={"extrusion": MIRROR, "rotation": 30})
    mid.add_line((0, 0), (40, 0), dxfattribs={"color": 7})
    b = doc.blocks.new("B")
    b.add_line((0, 0), (10, 0))
    b.add_line((0, 0), (0, 5), dxfattribs={"color": 0})
    b.add_circle((5, 5), 2, dxfattribs={"linetype": "BYBLOCK", "color": 0})
    msp = doc.modelspace()
    msp.add_blockref("mid", (0, 0), dxfattribs={"extrusion": TILTED, "rotation": 10})
    for i, rot in enumerate((40, 75, 120)):
        msp.add_blockref("B", (60 + i * 20, 0), dxfattribs={"layer": "RED", "color": 5 if i else 256, "rotation": rot,
                                                           "extrusion": (0.5, 0.2, 0.84)})
    msp.add_blockref("B", (60, 40), dxfattribs={"rotation": 30, "xscale": 2, "extrusion": (0.9, 0, 0.43)})
    msp.add_line((-10, -40), (120, -40))


CASES = {
    "nested_ocs": case_nested_ocs,
    "insert_scales": case_insert_scales,
    "elev_thick": case_elevation_thickness,
    "hatch_edges_mirror": case_hatch_edges_mirror,
    "ellipse_mirror": case_ellipse_mirror,
    "text_align_mirror": case_text_align_mirror,
    "mtext_mirror": case_mtext_mirror,
    "dims_mirror": case_dims_mirror,
    "leader_mirror": case_leader_mirror,
    "points_mirror": case_points_mirror,
    "minsert_more": case_minsert_more,
    "byblock": case_byblock,
    "elev_tilted": case_elev_tilted,
    "tilted_inserts": case_tilted_inserts,
}
FIRST = {"hatch_edges_mirror": "R2000", "ellipse_mirror": "R2000", "mtext_mirror": "R2000",
         "leader_mirror": "R2000"}


def main():
    write_cases(sys.argv[1], CASES, VERSIONS, first=FIRST)
    return 0


if __name__ == "__main__":
    sys.exit(main())
