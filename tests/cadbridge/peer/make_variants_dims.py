#!/usr/bin/python3
"""Variant DXF files of dimensions, leaders and multileaders, line types and
text styles, as a user's drawing holds them, for every version ezdxf writes.
make_variants_dims.py FOLDER [CASE...] -> FOLDER/CASE_VERSION.dxf"""
import math
import os
import sys

import ezdxf
from ezdxf.math import Vec2, Vec3

from corpus_cases import write_cases

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


def layers(doc):
    for i, name in enumerate(["DIM_R", "DIM_G", "DIM_B", "DIM_Y", "DIM_M"]):
        if name not in doc.layers:
            doc.layers.new(name, dxfattribs={"color": [1, 3, 5, 2, 6][i]})


def case_dim_arrows(doc, modern):
    layers(doc)
    msp = doc.modelspace()
    blks = ["ARCHTICK", "OBLIQUE", "DOT", "OPEN", "CLOSED", "NONE", "DOTSMALL", "OPEN30", "SMALL", "BOXFILLED"]
    for i, b in enumerate(blks):
        y = i * 15
        msp.add_line((0, y), (40, y), dxfattribs={"color": 8})
        msp.add_linear_dim(base=(20, y + 6), p1=(0, y), p2=(40, y), dimstyle="EZDXF",
                           override={"dimblk": b, "dimasz": 1.5 + 0.3 * i, "dimtxt": 2.0},
                           dxfattribs={"layer": ["DIM_R", "DIM_G", "DIM_B", "DIM_Y", "DIM_M"][i % 5]}).render()


def case_dim_overrides(doc, modern):
    layers(doc)
    msp = doc.modelspace()
    ov = [
        {"dimscale": 2.0},
        {"dimtxt": 4.0, "dimasz": 3.0},
        {"dimtad": 0},
        {"dimtad": 1, "dimgap": 1.0},
        {"dimtad": 4},
        {"dimclrd": 1, "dimclre": 3, "dimclrt": 5},
        {"dimexo": 3.0, "dimexe": 4.0},
        {"dimdec": 0, "dimpost": "<> mm"},
        {"dimdec": 4, "dimpost": "L=<>"},
        {"dimtih": 1, "dimtoh": 1},
    ]
    for i, o in enumerate(ov):
        y = (i % 5) * 25
        x = (i // 5) * 80
        msp.add_linear_dim(base=(x + 25, y + 8), p1=(x, y), p2=(x + 50, y + 5), dimstyle="EZDXF", override=o,
                           angle=10 * i, dxfattribs={"layer": "DIM_B" if i % 2 else "DIM_R"}).render()


def case_dim_kinds(doc, modern):
    layers(doc)
    msp = doc.modelspace()
    msp.add_circle((0, 0), 15, dxfattribs={"color": 8})
    msp.add_radius_dim((0, 0), radius=15, angle=-30, dimstyle="EZ_RADIUS", dxfattribs={"layer": "DIM_R"}).render()
    msp.add_circle((50, 0), 12, dxfattribs={"color": 8})
    msp.add_diameter_dim((50, 0), radius=12, angle=200, dimstyle="EZ_RADIUS", dxfattribs={"layer": "DIM_G"}).render()
    msp.add_radius_dim((100, 0), radius=5, angle=135, dimstyle="EZ_RADIUS", override={"dimtmove": 1},
                       location=(85, 20), dxfattribs={"layer": "DIM_B"}).render()
    msp.add_aligned_dim(p1=(0, 40), p2=(30, 70), distance=-8, dimstyle="EZDXF",
                        dxfattribs={"layer": "DIM_Y"}).render()
    msp.add_aligned_dim(p1=(40, 70), p2=(80, 40), distance=6, dimstyle="EZDXF",
                        dxfattribs={"layer": "DIM_M"}).render()
    msp.add_linear_dim(base=(120, 60), p1=(90, 40), p2=(110, 80), angle=-60, dimstyle="EZDXF",
                       dxfattribs={"layer": "DIM_R"}).render()
    msp.add_line((0, 100), (40, 100), dxfattribs={"color": 8})
    msp.add_line((0, 100), (30, 130), dxfattribs={"color": 8})
    msp.add_angular_dim_2l(base=(25, 112), line1=((0, 100), (40, 100)), line2=((0, 100), (30, 130)),
                           dimstyle="EZ_CURVED", dxfattribs={"layer": "DIM_G"}).render()
    msp.add_angular_dim_3p(base=(80, 125), center=(70, 100), p1=(90, 110), p2=(50, 110), dimstyle="EZ_CURVED",
                           dxfattribs={"layer": "DIM_B"}).render()
    msp.add_angular_dim_cra(center=(120, 100), radius=20, start_angle=200, end_angle=340, distance=5,
                            dimstyle="EZ_CURVED", dxfattribs={"layer": "DIM_Y"}).render()
    if modern:
        msp.add_arc((160, 100), 20, 30, 150, dxfattribs={"color": 8})
        msp.add_arc_dim_cra(center=(160, 100), radius=20, start_angle=30, end_angle=150, distance=6,
                            dimstyle="EZ_CURVED", dxfattribs={"layer": "DIM_M"}).render()
    msp.add_ordinate_x_dim((150, 20), (5, -15), origin=(140, 0), dxfattribs={"layer": "DIM_R"}).render()
    msp.add_ordinate_y_dim((160, 30), (15, 5), origin=(140, 0), dxfattribs={"layer": "DIM_G"}).render()
    msp.add_ordinate_x_dim((170, 10), (-5, 25), origin=(140, 0), rotation=30, dxfattribs={"layer": "DIM_B"}).render()


def case_dim_text(doc, modern):
    layers(doc)
    msp = doc.modelspace()
    d = msp.add_linear_dim(base=(20, 10), p1=(0, 0), p2=(40, 0), dimstyle="EZDXF", text="<> TYP",
                           dxfattribs={"layer": "DIM_R"})
    d.set_location((55, 20), leader=True)
    d.render()
    d = msp.add_linear_dim(base=(20, 40), p1=(0, 30), p2=(40, 30), dimstyle="EZDXF", text="MOVED",
                           dxfattribs={"layer": "DIM_G"})
    d.set_location((10, 48), leader=False)
    d.render()
    d = msp.add_linear_dim(base=(20, 70), p1=(0, 60), p2=(40, 60), dimstyle="EZDXF", dxfattribs={"layer": "DIM_B"})
    d.dimension.dxf.text_rotation = 30
    d.render()
    d = msp.add_linear_dim(base=(20, 100), p1=(0, 90), p2=(3, 90), dimstyle="EZDXF", dxfattribs={"layer": "DIM_Y"})
    d.render()
    d = msp.add_linear_dim(base=(80, 20), p1=(70, 0), p2=(70, 60), angle=90, dimstyle="EZDXF", text="",
                           override={"dimtih": 1}, dxfattribs={"layer": "DIM_M"})
    d.render()
    d = msp.add_linear_dim(base=(100, 20), p1=(90, 0), p2=(90, 60), angle=90, dimstyle="EZDXF", text=" ",
                           dxfattribs={"layer": "DIM_R"})
    d.render()


def case_dim_blocks(doc, modern):
    layers(doc)
    blk = doc.blocks.new("DIMPART")
    blk.add_lwpolyline([(0, 0), (30, 0), (30, 20), (0, 20)], close=True, dxfattribs={"color": 0}) if modern else \
        blk.add_polyline2d([(0, 0), (30, 0), (30, 20), (0, 20)], close=True, dxfattribs={"color": 0})
    blk.add_linear_dim(base=(15, -6), p1=(0, 0), p2=(30, 0), dimstyle="EZDXF", dxfattribs={"layer": "DIM_R"}).render()
    blk.add_linear_dim(base=(36, 10), p1=(30, 0), p2=(30, 20), angle=90, dimstyle="EZDXF",
                       dxfattribs={"layer": "0", "color": 0}).render()
    blk.add_circle((15, 10), 5, dxfattribs={"color": 0})
    blk.add_diameter_dim((15, 10), radius=5, angle=45, dimstyle="EZ_RADIUS", dxfattribs={"layer": "DIM_G"}).render()
    msp = doc.modelspace()
    for i, (x, y, sx, sy, rot, col) in enumerate([(0, 0, 1, 1, 0, 1), (60, 0, 2, 2, 0, 2), (160, 0, -1, 1, 0, 3),
                                                  (0, 60, 1, 1, 30, 4), (60, 60, 1.5, 0.75, 0, 5),
                                                  (150, 80, -1, -1, 15, 6)]):
        msp.add_blockref("DIMPART", (x, y), dxfattribs={"xscale": sx, "yscale": sy, "rotation": rot, "color": col,
                                                        "layer": "DIM_Y"})


def case_leader_kinds(doc, modern):
    layers(doc)
    msp = doc.modelspace()
    for i, b in enumerate(["", "ARCHTICK", "DOT", "OPEN", "OBLIQUE", "NONE", "CLOSED", "DOTBLANK"]):
        x = (i % 4) * 40
        y = (i // 4) * 40
        ov = {"dimldrblk": b, "dimasz": 2.5} if b else {"dimasz": 3.5}
        ld = msp.add_leader([(x, y), (x + 10, y + 15), (x + 25, y + 15)], dimstyle="EZDXF", override=ov,
                            dxfattribs={"layer": ["DIM_R", "DIM_G", "DIM_B", "DIM_Y", "DIM_M"][i % 5]})
        if i % 2:
            ld.dxf.has_hookline = 1
            ld.dxf.hookline_direction = 0
            ld.dxf.horizontal_direction = (1, 0, 0)
    sp = msp.add_leader([(0, 80), (10, 100), (30, 95), (45, 110)], dimstyle="EZDXF", dxfattribs={"color": 4})
    sp.dxf.path_type = 1
    ld = msp.add_leader([(80, 80), (70, 100), (55, 100)], dimstyle="EZDXF", override={"dimscale": 2},
                        dxfattribs={"color": 1})
    ld.dxf.has_hookline = 1
    ld.dxf.hookline_direction = 1
    ld.dxf.horizontal_direction = (1, 0, 0)
    blk = doc.blocks.new("LDR")
    blk.add_leader([(0, 0), (10, 10), (20, 10)], dimstyle="EZDXF", dxfattribs={"color": 0})
    blk.add_text("NOTE", dxfattribs={"insert": (21, 9), "height": 2.5, "color": 0})
    msp.add_blockref("LDR", (100, 80), dxfattribs={"xscale": 2, "yscale": 2, "color": 5})
    msp.add_blockref("LDR", (160, 80), dxfattribs={"xscale": -1, "yscale": 1, "rotation": 20, "color": 6})


def case_mleader_kinds(doc, modern):
    from ezdxf.render.mleader import ConnectionSide, HorizontalConnection, VerticalConnection, BlockAlignment
    layers(doc)
    msp = doc.modelspace()
    ml = msp.add_multileader_mtext("Standard", dxfattribs={"layer": "DIM_R"})
    ml.set_content("Two leaders\\Pline two", char_height=2.5, alignment=2)
    ml.add_leader_line(ConnectionSide.left, [Vec2(-20, -10)])
    ml.add_leader_line(ConnectionSide.left, [Vec2(-25, 10), Vec2(-15, 15)])
    ml.add_leader_line(ConnectionSide.right, [Vec2(60, -10)])
    ml.set_connection_types(left=HorizontalConnection.middle_of_text, right=HorizontalConnection.bottom_of_bottom_line)
    ml.build(insert=Vec2(0, 0))
    ml = msp.add_multileader_mtext("Standard", dxfattribs={"layer": "DIM_G"})
    ml.set_content("Top", char_height=3)
    ml.add_leader_line(ConnectionSide.top, [Vec2(100, 40)])
    ml.add_leader_line(ConnectionSide.bottom, [Vec2(100, -20)])
    ml.build(insert=Vec2(100, 10))
    ml = msp.add_multileader_mtext("Standard", dxfattribs={"layer": "DIM_B"})
    ml.set_content("No dogleg", char_height=2.5)
    ml.set_leader_properties(color=1, lineweight=0)
    ml.set_arrow_properties(name="ARCHTICK", size=2)
    ml.add_leader_line(ConnectionSide.left, [Vec2(140, -20), Vec2(145, 0)])
    ml.set_connection_properties(landing_gap=1.0, dogleg_length=0)
    ml.build(insert=Vec2(160, 10), rotation=-25)
    blk = doc.blocks.new("BALLOON")
    blk.add_circle((0, 0), 5, dxfattribs={"color": 0})
    blk.add_text("7", dxfattribs={"insert": (0, 0), "height": 4, "halign": 1, "valign": 2, "align_point": (0, 0),
                                  "color": 0})
    ml = msp.add_multileader_block("Standard", dxfattribs={"layer": "DIM_Y"})
    ml.set_content(name="BALLOON", color=3, scale=1.0, alignment=BlockAlignment.center_extents)
    ml.add_leader_line(ConnectionSide.left, [Vec2(0, 50)])
    ml.add_leader_line(ConnectionSide.right, [Vec2(60, 40), Vec2(50, 55)])
    ml.set_arrow_properties(name="DOT", size=2)
    ml.build(insert=Vec2(30, 65))
    ml = msp.add_multileader_block("Standard", dxfattribs={"layer": "DIM_M"})
    ml.set_content(name="BALLOON", color=256, scale=0.6, alignment=BlockAlignment.insertion_point)
    ml.add_leader_line(ConnectionSide.left, [Vec2(90, 50)])
    ml.build(insert=Vec2(120, 70), rotation=30)


def case_ltypes_scale(doc, modern):
    doc.header["$LTSCALE"] = 0.5
    doc.linetypes.add("CUST", pattern=[4.0, 2.0, -1.0, 0.5, -0.5], description="custom")
    doc.linetypes.add("DOTS", pattern=[1.0, 0.0, -1.0], description="dots")
    msp = doc.modelspace()
    for i, lt in enumerate(["DASHED", "CENTER", "HIDDEN", "PHANTOM", "CUST", "DOTS", "DASHDOT", "DIVIDE"]):
        a = {"color": 1 + i % 7, "linetype": lt}
        y = i * 8
        msp.add_line((0, y), (100, y + 3), dxfattribs=a)
        a2 = dict(a)
        if modern:
            a2["ltscale"] = [0.5, 2, 3, 0.25, 1.5, 4, 1, 2][i]
        msp.add_line((110, y), (200, y), dxfattribs=a2)
    msp.add_circle((30, 100), 20, dxfattribs={"color": 1, "linetype": "CENTER"})
    msp.add_arc((80, 100), 20, 30, 250, dxfattribs={"color": 2, "linetype": "DASHED"})
    if modern:
        msp.add_ellipse((140, 100), major_axis=(25, 10), ratio=0.4, start_param=0.3, end_param=5,
                        dxfattribs={"color": 3, "linetype": "HIDDEN"})
        msp.add_spline([(0, 130), (20, 150), (40, 125), (60, 150), (80, 130)],
                       dxfattribs={"color": 4, "linetype": "PHANTOM"})


def case_ltypes_pline(doc, modern):
    doc.header["$LTSCALE"] = 1.0
    msp = doc.modelspace()
    pts = [(0, 0), (2, 3), (4, 0), (6, 3), (8, 0), (10, 3), (30, 3), (32, 0)]
    for i, gen in enumerate([False, True]):
        y = i * 20
        p = [(x * 2, yy + y) for x, yy in pts]
        if modern:
            pl = msp.add_lwpolyline(p, dxfattribs={"color": 1 + i, "linetype": "DASHED"})
            if gen:
                pl.dxf.flags = pl.dxf.flags | 128
        pl2 = msp.add_polyline2d([(x + 80, yy) for x, yy in p], dxfattribs={"color": 3 + i, "linetype": "CENTER"})
        if gen:
            pl2.dxf.flags = pl2.dxf.flags | 128
    p = msp.add_polyline2d([(0, 50, 0, 0, 1), (30, 50, 0, 0, -0.5), (60, 50), (60, 70)], format="xyseb",
                           dxfattribs={"color": 5, "linetype": "HIDDEN"})
    p.dxf.flags = p.dxf.flags | 128


def case_ltypes_byblock(doc, modern):
    doc.header["$LTSCALE"] = 1.0
    doc.layers.new("LT_HID", dxfattribs={"color": 4, "linetype": "HIDDEN"})
    doc.layers.new("LT_CEN", dxfattribs={"color": 2, "linetype": "CENTER"})
    blk = doc.blocks.new("LTB")
    blk.add_line((0, 0), (20, 0), dxfattribs={"linetype": "BYBLOCK", "color": 0})
    blk.add_line((0, 5), (20, 5), dxfattribs={"linetype": "BYLAYER", "layer": "0"})
    blk.add_line((0, 10), (20, 10), dxfattribs={"linetype": "BYLAYER", "layer": "LT_HID"})
    blk.add_circle((10, 20), 6, dxfattribs={"linetype": "BYBLOCK", "color": 0})
    blk.add_line((0, 28), (20, 28), dxfattribs={"linetype": "DASHED", "color": 1})
    msp = doc.modelspace()
    for i, (sx, sy, rot, lt) in enumerate([(1, 1, 0, "PHANTOM"), (3, 3, 0, "DASHED"), (0.5, 0.5, 0, "CENTER"),
                                          (2, 1, 30, "HIDDEN"), (-2, 2, 0, "BYLAYER")]):
        a = {"xscale": sx, "yscale": sy, "rotation": rot, "linetype": lt, "layer": "LT_CEN", "color": 1 + i}
        msp.add_blockref("LTB", (i * 50 + (40 if sx < 0 else 0), 0), dxfattribs=a)


def case_styles(doc, modern):
    msp = doc.modelspace()
    specs = [("S_TXT", "txt", {}), ("S_SIMPLEX", "simplex.shx", {"width": 0.7}), ("S_ROMANS", "romans.shx", {"oblique": 15}),
             ("S_ISOCP", "isocp.shx", {"width": 1.3}), ("S_GDT", "gdt.shx", {}),
             ("S_ARIAL", "arial.ttf", {"width": 0.8}), ("S_TIMES", "times.ttf", {"oblique": -10}),
             ("S_ISOCPEUR", "isocpeur.ttf", {}),
             ("S_UPSIDE", "romans.shx", {"generation_flags": 4}), ("S_BACK", "simplex.shx", {"generation_flags": 2}),
             ("S_BOTH", "arial.ttf", {"generation_flags": 6}), ("S_VERT", "txt", {"flags": 4})]
    for i, (name, font, extra) in enumerate(specs):
        a = {"font": font}
        a.update(extra)
        doc.styles.new(name, dxfattribs=a)
        y = i * 10
        msp.add_text("Style %s 123" % name, dxfattribs={"style": name, "height": 4, "insert": (0, y),
                                                         "color": 1 + i % 7})
        t = msp.add_text("AbC %d" % i, dxfattribs={"style": name, "height": 3, "color": 1 + i % 7,
                                                 "rotation": 15 if i % 2 else 0})
        t.set_placement((120, y), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER if i % 3 == 0 else
                        ezdxf.enums.TextEntityAlignment.RIGHT)
        if modern:
            msp.add_mtext("MText %s\\Pline" % name, dxfattribs={"style": name, "char_height": 3,
                                                                  "insert": (160, y + 5), "color": 1 + i % 7})


def case_styles_text_flags(doc, modern):
    msp = doc.modelspace()
    doc.styles.new("OBL", dxfattribs={"font": "simplex.shx", "oblique": 20, "width": 1.5})
    doc.styles.new("FIX", dxfattribs={"font": "romans.shx", "height": 5})
    for i, (style, flags, h, w) in enumerate([("OBL", 0, 3, 1), ("OBL", 2, 3, 0.5), ("OBL", 4, 3, 1),
                                              ("FIX", 0, 2, 1), ("FIX", 6, 0, 1), ("Standard", 2, 4, 2)]):
        a = {"style": style, "text_generation_flag": flags, "height": h, "width": w, "insert": (0, i * 12),
             "color": 1 + i}
        if h == 0:
            a.pop("height")
        msp.add_text("Flags %d text" % flags, dxfattribs=a)
        t = msp.add_text("Aligned", dxfattribs=dict(a, insert=(80, i * 12)))
        t.set_placement((80, i * 12), (120, i * 12 + 5), align=ezdxf.enums.TextEntityAlignment.ALIGNED)


CASES = {
    "vd_dim_arrows": case_dim_arrows,
    "vd_dim_overrides": case_dim_overrides,
    "vd_dim_kinds": case_dim_kinds,
    "vd_dim_text": case_dim_text,
    "vd_dim_blocks": case_dim_blocks,
    "vd_leader_kinds": case_leader_kinds,
    "vd_mleader_kinds": case_mleader_kinds,
    "vd_ltypes_scale": case_ltypes_scale,
    "vd_ltypes_pline": case_ltypes_pline,
    "vd_ltypes_byblock": case_ltypes_byblock,
    "vd_styles": case_styles,
    "vd_styles_text_flags": case_styles_text_flags,
}
MODERN_ONLY = {"vd_mleader_kinds", "vd_leader_kinds"}


def main():
    write_cases(sys.argv[1], CASES, VERSIONS, first={name: "R2000" for name in MODERN_ONLY}, only=sys.argv[2:])



def case_mleader_more(doc, modern):
    from ezdxf.render.mleader import ConnectionSide, HorizontalConnection, VerticalConnection, LeaderType
    msp = doc.modelspace()
    layers(doc)
    ml = msp.add_multileader_mtext("Standard", dxfattribs={"color": 1})
    ml.set_content("Spline leader", char_height=2.5)
    ml.set_leader_properties(leader_type=LeaderType.splines)
    ml.add_leader_line(ConnectionSide.left, [Vec2(-30, -20), Vec2(-25, -5)])
    ml.build(insert=Vec2(0, 0))
    ml = msp.add_multileader_mtext("Standard", dxfattribs={"color": 2})
    ml.set_content("Underlined\\Ptwo lines", char_height=2.5)
    ml.set_connection_types(left=HorizontalConnection.bottom_of_bottom_line_underline,
                            right=HorizontalConnection.bottom_of_top_line_underline)
    ml.add_leader_line(ConnectionSide.left, [Vec2(40, -15)])
    ml.add_leader_line(ConnectionSide.right, [Vec2(110, -10)])
    ml.build(insert=Vec2(60, 0))
    ml = msp.add_multileader_mtext("Standard", dxfattribs={"color": 3})
    ml.set_content("Overline", char_height=2.5)
    ml.set_connection_types(top=VerticalConnection.center_overline, bottom=VerticalConnection.center_overline)
    ml.add_leader_line(ConnectionSide.top, [Vec2(10, 50)])
    ml.build(insert=Vec2(0, 30))
    ml = msp.add_multileader_mtext("Standard", dxfattribs={"color": 4})
    ml.set_content("Framed", char_height=3)
    ml.multileader.dxf.has_text_frame = 1
    ml.add_leader_line(ConnectionSide.right, [Vec2(90, 50)])
    ml.build(insert=Vec2(60, 40))
    ml = msp.add_multileader_mtext("Standard", dxfattribs={"color": 5})
    ml.set_content("Invisible leader", char_height=2.5)
    ml.set_leader_properties(leader_type=LeaderType.none)
    ml.add_leader_line(ConnectionSide.left, [Vec2(110, 30)])
    ml.build(insert=Vec2(120, 40))
    ml = msp.add_multileader_mtext("Standard", dxfattribs={"color": 6})
    ml.set_content("Scaled x2", char_height=2.5)
    ml.set_overall_scaling(2.0)
    ml.add_leader_line(ConnectionSide.left, [Vec2(0, 70)])
    ml.build(insert=Vec2(20, 80))


def case_mleader_blocks(doc, modern):
    from ezdxf.render.mleader import ConnectionSide, BlockAlignment
    msp = doc.modelspace()
    blk = doc.blocks.new("HEX")
    blk.add_lwpolyline([(math.cos(a * math.pi / 3) * 4, math.sin(a * math.pi / 3) * 4) for a in range(6)],
                       close=True, dxfattribs={"color": 0})
    blk.add_line((-2, 0), (2, 0), dxfattribs={"color": 1})
    for i, (rot, scale) in enumerate([(0, 1), (45, 2), (-30, 0.5)]):
        ml = msp.add_multileader_block("Standard", dxfattribs={"color": 2 + i})
        ml.set_content(name="HEX", color=256 if i else 1, scale=scale, alignment=BlockAlignment.center_extents)
        ml.set_arrow_properties(name=["OPEN", "CLOSEDBLANK", "ARCHTICK"][i], size=2.5)
        ml.add_leader_line(ConnectionSide.left, [Vec2(i * 50, 0)])
        ml.add_leader_line(ConnectionSide.right, [Vec2(i * 50 + 40, 5)])
        ml.build(insert=Vec2(i * 50 + 20, 20), rotation=rot)
    # a multileader inside a block, inserted scaled and rotated
    inner = doc.blocks.new("MLB")
    ml = inner.add_multileader_mtext("Standard", dxfattribs={"color": 0})
    ml.set_content("In block", char_height=2.5)
    ml.add_leader_line(ConnectionSide.left, [Vec2(-15, -10)])
    ml.build(insert=Vec2(0, 0))
    msp.add_blockref("MLB", (20, 60), dxfattribs={"color": 1})
    msp.add_blockref("MLB", (90, 60), dxfattribs={"color": 5, "xscale": 1.5, "yscale": 1.5, "rotation": 20})
    msp.add_blockref("MLB", (150, 60), dxfattribs={"color": 3, "xscale": -1, "yscale": 1})


CASES["vd_mleader_more"] = case_mleader_more
CASES["vd_mleader_blocks"] = case_mleader_blocks
MODERN_ONLY |= {"vd_mleader_more", "vd_mleader_blocks"}


if __name__ == "__main__":
    main()
