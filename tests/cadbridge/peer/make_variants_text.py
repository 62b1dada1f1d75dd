#!/usr/bin/python3
"""Text variants real drawings contain: TEXT alignments and flags, styles of
missing fonts, special codes, MTEXT attachments, codes and embedded objects,
attributes, dimension text overrides, multileaders.

  /usr/bin/python3 make_variants_text.py FOLDER
"""

import os
import sys

import ezdxf
from ezdxf.lldxf.const import DXF2000, DXF2007, DXF2018
from ezdxf.tools.standards import setup_dimstyle
from ezdxf.render.arrows import ARROWS
from ezdxf.math import Vec2

from corpus_cases import write_cases

VERSIONS = ["R12", "R2000", "R2007", "R2018"]


def cross(msp, p, size=0.6, color=7):
    x, y = p[0], p[1]
    msp.add_line((x - size, y), (x + size, y), dxfattribs={"color": color})
    msp.add_line((x, y - size), (x, y + size), dxfattribs={"color": color})


def case_text_align(doc, modern):
    msp = doc.modelspace()
    for h in range(3):
        for v in range(4):
            p = (h * 40, v * 12)
            t = msp.add_text(f"Hg{h}{v}", dxfattribs={"height": 4, "color": 1 + v, "insert": p, "halign": h,
                                                       "valign": v, "align_point": p})
            cross(msp, p)
    # ALIGNED, MIDDLE, FIT
    for i, h in enumerate((3, 4, 5)):
        p1, p2 = (0, 60 + i * 12), (60, 64 + i * 12)
        msp.add_text(f"Aligned{h}", dxfattribs={"height": 4, "color": 1 + i, "insert": p1, "halign": h,
                                                 "align_point": p2})
        cross(msp, p1)
        cross(msp, p2)
    # MIDDLE (4) rotated
    p = (100, 70)
    msp.add_text("MIDDLE rot", dxfattribs={"height": 3, "color": 6, "insert": p, "halign": 4, "align_point": p,
                                          "rotation": 30})
    cross(msp, p)


def case_text_transform(doc, modern):
    msp = doc.modelspace()
    rows = [dict(rotation=0), dict(rotation=35), dict(rotation=90), dict(width=0.6), dict(width=1.8),
            dict(oblique=15), dict(oblique=-20), dict(text_generation_flag=2), dict(text_generation_flag=4),
            dict(text_generation_flag=6)]
    for i, extra in enumerate(rows):
        p = (0 if i < 5 else 60, (i % 5) * 14)
        a = {"height": 4, "color": 1 + i % 7, "insert": p}
        a.update(extra)
        msp.add_text("Flag RP", dxfattribs=a)
        cross(msp, p)
    # right aligned, backward / upside down
    for i, f in enumerate((2, 4, 6)):
        p = (140, i * 14)
        msp.add_text("Right R", dxfattribs={"height": 4, "color": 3, "insert": p, "halign": 2, "align_point": p,
                                           "text_generation_flag": f})
        cross(msp, p)
    for i, f in enumerate((2, 4)):
        p = (140, 50 + i * 14)
        msp.add_text("Cen TOP", dxfattribs={"height": 4, "color": 5, "insert": p, "halign": 1, "valign": 3,
                                           "align_point": p, "text_generation_flag": f})
        cross(msp, p)


def case_text_fonts(doc, modern):
    msp = doc.modelspace()
    fonts = ["txt", "romans.shx", "isocp.shx", "arial.ttf", "times.ttf", "simplex.shx", "gothice.shx", "DejaVuSans.ttf",
             "ARIAL.TTF"]
    for i, f in enumerate(fonts):
        name = f"S{i}"
        doc.styles.new(name, dxfattribs={"font": f})
        msp.add_text(f"{f} Hamburg 123", dxfattribs={"height": 3, "insert": (0, i * 6), "style": name, "color": 1 + i % 7})
    if modern:
        st = doc.styles.new("FAMILY", dxfattribs={"font": ""})
        st.set_xdata("ACAD", [(1000, "Arial"), (1071, 34)])
        msp.add_text("family Arial only", dxfattribs={"height": 3, "insert": (0, 60), "style": "FAMILY", "color": 2})
        st2 = doc.styles.new("FAMILYT", dxfattribs={"font": ""})
        st2.set_xdata("ACAD", [(1000, "Times New Roman"), (1071, 34)])
        msp.add_text("family Times", dxfattribs={"height": 3, "insert": (0, 66), "style": "FAMILYT", "color": 3})
    # style with its own width factor and oblique
    doc.styles.new("WIDE", dxfattribs={"font": "txt", "width": 2.0, "oblique": 15})
    msp.add_text("style wide", dxfattribs={"height": 3, "insert": (80, 0), "style": "WIDE", "color": 4})
    doc.styles.new("FIXED", dxfattribs={"font": "romans.shx", "height": 5})
    msp.add_text("style fixed height", dxfattribs={"height": 2, "insert": (80, 8), "style": "FIXED", "color": 5})


def case_text_codes(doc, modern):
    msp = doc.modelspace()
    rows = ["Dia %%c50 deg 30%%d tol %%p0.1", "%%uUnder%%u plain %%oOver%%o %%u%%oBoth", "code %%065%%066%%067 pct %%%",
            "uni \\U+00D8 \\U+00B0 \\U+03A9 \\U+2205", "%%U upper %%C %%D %%P", "100%% sure %%", "%%uopen underline"]
    for i, s in enumerate(rows):
        msp.add_text(s, dxfattribs={"height": 3, "insert": (0, i * 6), "color": 1 + i % 7})
    msp.add_text("tiny", dxfattribs={"height": 0.05, "insert": (100, 0), "color": 1})
    msp.add_text("BIG", dxfattribs={"height": 30, "insert": (100, 10), "color": 3})


def case_mtext_attach(doc, modern):
    msp = doc.modelspace()
    for a in range(1, 10):
        p = ((a - 1) % 3 * 50, (a - 1) // 3 * 30)
        msp.add_mtext(f"Attach {a}\\Psecond line", dxfattribs={"char_height": 3, "insert": p, "attachment_point": a,
                                                               "color": a % 7 + 1, "width": 30 if a % 2 else 0})
        cross(msp, p)
    p = (0, 110)
    msp.add_mtext("Rot fifty\\Pline", dxfattribs={"char_height": 3, "insert": p, "rotation": 30, "color": 1})
    cross(msp, p)
    p = (50, 110)
    msp.add_mtext("Dir eleven\\Pline", dxfattribs={"char_height": 3, "insert": p, "text_direction": (0, 1, 0),
                                                   "color": 2})
    cross(msp, p)
    p = (100, 110)
    m = msp.add_mtext("Both given\\Pline", dxfattribs={"char_height": 3, "insert": p, "text_direction": (1, 1, 0),
                                                       "color": 3})
    m.dxf.rotation = 90
    cross(msp, p)
    for i, (f, s) in enumerate(((0.5, 1), (2.0, 1), (1.5, 2))):
        p = (150 + i * 30, 110)
        msp.add_mtext("Spacing\\Pline two\\Pline three", dxfattribs={"char_height": 3, "insert": p,
                                                                     "line_spacing_factor": f,
                                                                     "line_spacing_style": s, "color": 4 + i})
        cross(msp, p)
    p = (150, 60)
    msp.add_mtext("No wrap width zero with a long line of words that never wraps at all",
                  dxfattribs={"char_height": 2.5, "insert": p, "width": 0, "color": 6})
    p = (150, 40)
    msp.add_mtext("Wraps at twenty units with averyveryverylongwordthatiswider than the column",
                  dxfattribs={"char_height": 2.5, "insert": p, "width": 20, "color": 1})
    cross(msp, p)
    msp.add_line((170, 45), (170, 0), dxfattribs={"color": 8})


def case_mtext_codes2(doc, modern):
    msp = doc.modelspace()
    a = {"char_height": 3, "width": 80}
    rows = [
        "\\pxi-3,l5;First line indent\\Pnext paragraph wraps around and keeps its left indent of five units ok",
        "Tab^Iafter\\Pcol1^Icol2^Icol3\\pxt10,30;",
        "\\pxqc;Centred paragraph\\P\\pxqr;Right paragraph\\P\\pql;left again",
        "\\fArial|b1|i0|c0|p34;Arial bold \\fTimes New Roman|b0|i1;Times italic \\Fromans.shx;romans",
        "Normal \\H2x;double {\\H0.5x;half} \\H2;abs2 end",
        "\\W2;wide\\W0.5;narrow\\W1; {\\Q20;oblique} {\\T2;tracked} normal",
        "\\C1;red {\\C3;green} \\c16711680;blue? {\\C256;bylayer}",
        "Stack \\S1 1/2; and \\S 3/4; and \\S1#2; \\S1^ 2; \\Sx^;",
        "\\A1;mid \\S1/2; \\A0;bottom \\A2;top",
        "no\\~break\\~here {grouped {nested}} esc \\\\ \\{ \\} end",
        "caret ^Jnew line ^ space",
        "Averyveryverylongwordwiderthanthecolumnitself next",
    ]
    for i, s in enumerate(rows):
        msp.add_mtext(s, dxfattribs=dict(a, insert=(0, 140 - i * 12), color=1 + i % 7))
    msp.add_line((80, 145), (80, 0), dxfattribs={"color": 8})


EMBED = """101
Embedded Object
 70
1
 10
1.0
 20
0.0
 30
0.0
 11
{x}
 21
{y}
 31
0.0
 40
{w}
 41
0.0
 46
0.0
 71
{kind}
 72
{count}
 44
{cw}
 45
{gutter}
 73
0
 74
0
{heights}"""


def case_mtext_hand_embedded(doc, modern):
    msp = doc.modelspace()
    msp.add_mtext("Hand one\\Pline two\\Pline three\\Pline four", dxfattribs={"char_height": 3, "insert": (0, 50),
                                                                               "width": 40, "color": 1})
    msp.add_mtext("Static cols one\\Ptwo\\Pthree\\Nsecond col\\Pmore", dxfattribs={"char_height": 3,
                                                                                    "insert": (60, 50),
                                                                                    "width": 30, "color": 3})
    msp.add_mtext("Dynamic manual heights: this text flows into columns whose heights are listed one by one in "
                  "the object, as writers do for manual heights", dxfattribs={"char_height": 2.5, "insert": (0, 20),
                                                                              "width": 30, "color": 5})
    msp.add_mtext("Centred plain\\Pembedded", dxfattribs={"char_height": 3, "insert": (150, 50), "attachment_point": 5,
                                                          "width": 30, "color": 6})


def hand_embedded(path, version):
    if version != "R2018":
        return
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    i = 0
    n = 0
    specs = [dict(kind=0, count=0, cw=40, gutter=0, heights=""),
             dict(kind=1, count=2, cw=30, gutter=5, heights=""),
             dict(kind=2, count=3, cw=30, gutter=4, heights=" 46\n12.0\n 46\n8.0\n 46\n10.0"),
             dict(kind=0, count=0, cw=30, gutter=0, heights="")]
    while i < len(lines):
        if lines[i].strip() == "0" and i + 1 < len(lines) and lines[i + 1] == "MTEXT":
            j = i + 2
            while j + 1 < len(lines) and lines[j].strip() != "0":
                j += 2
            rec = lines[i:j]
            pairs = {rec[k].strip(): rec[k + 1] for k in range(2, len(rec) - 1, 2)}
            if "101" not in pairs and n < len(specs):
                s = specs[n]
                n += 1
                emb = EMBED.format(x=pairs.get("10"), y=pairs.get("20"), w=pairs.get("41", "0"), **s)
                emb = "\n".join(l for l in emb.split("\n") if l != "")
                at = next((k for k in range(2, len(rec), 2) if rec[k].strip() == "1001"), len(rec))
                rec = rec[:at] + emb.split("\n") + rec[at:]
            out += rec
            i = j
        else:
            out.append(lines[i])
            i += 1
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def case_attribs(doc, modern):
    msp = doc.modelspace()
    blk = doc.blocks.new("TAG")
    blk.add_circle((0, 0), 5, dxfattribs={"color": 1})
    blk.add_attdef("NAME", (0, 0), dxfattribs={"height": 2.5, "halign": 1, "valign": 2})
    blk.add_attdef("RIGHT", (5, -8), dxfattribs={"height": 2, "halign": 2})
    blk.add_attdef("HIDDEN", (0, 8), dxfattribs={"height": 2, "flags": 1})
    blk.add_attdef("CONST", (-5, 8), dxfattribs={"height": 2, "flags": 2, "text": "KONST"})
    blk.add_attdef("FIT", (-5, -12), dxfattribs={"height": 2, "halign": 5, "align_point": (5, -12)})
    for i, rot in enumerate((0, 30, 90)):
        ref = msp.add_blockref("TAG", (i * 30, 0), dxfattribs={"rotation": rot})
        ref.add_auto_attribs({"NAME": f"N{i}", "RIGHT": "R", "HIDDEN": "H", "FIT": "fitted"})
    # an ATTDEF in model space shows its tag
    msp.add_attdef("LOOSE", (0, 30), dxfattribs={"height": 3, "color": 2})
    # an invisible ATTDEF in model space
    msp.add_attdef("INVIS", (40, 30), dxfattribs={"height": 3, "color": 2, "flags": 1})
    # an attribute with text generation flags
    ref = msp.add_blockref("TAG", (90, 0))
    att = ref.add_attrib("NAME", "BACK", (90, 0), dxfattribs={"height": 2.5, "text_generation_flag": 2})
    if doc.dxfversion >= DXF2018:
        ref2 = msp.add_blockref("TAG", (0, -30))
        att = ref2.add_attrib("NAME", "multi", (0, -30), dxfattribs={"height": 2.5})
        from ezdxf.entities import MText
        mt = MText.new(dxfattribs={"insert": (0, -30), "char_height": 2.5, "width": 20, "attachment_point": 1})
        mt.text = "Multi line\\Pattribute\\Pthree"
        att.set_mtext(mt)


def case_dims(doc, modern):
    msp = doc.modelspace()
    setup_dimstyle(doc, "EZ_MM_1_H35_MM", blk=ARROWS.closed_filled, name="PART")
    doc.styles.new("DIMROM", dxfattribs={"font": "romans.shx", "width": 0.8})
    ds = doc.dimstyles.get("PART")
    ds.dxf.dimtxsty = "DIMROM"
    msp.add_linear_dim(base=(50, -12), p1=(0, 0), p2=(100, 0), dimstyle="PART",
                       override={"dimtxt": 3.5}).render()
    d = msp.add_linear_dim(base=(50, 20), p1=(0, 10), p2=(100, 10), dimstyle="PART", text="<> mm")
    d.render()
    d = msp.add_linear_dim(base=(50, 45), p1=(0, 35), p2=(100, 35), dimstyle="PART", text="first\\Psecond <>")
    d.render()
    d = msp.add_linear_dim(base=(130, 30), p1=(110, 0), p2=(110, 60), angle=90, dimstyle="PART",
                           text="%%c<> H7")
    d.render()
    d = msp.add_linear_dim(base=(50, 70), p1=(0, 60), p2=(100, 60), dimstyle="PART", text="{\\H0.7x;\\S+0.1^-0.2;} <>")
    d.render()
    msp.add_radius_dim((170, 30), radius=15, angle=45, dimstyle="PART", text="R<>").render()


def case_mleader(doc, modern):
    from ezdxf.render.mleader import ConnectionSide, HorizontalConnection
    msp = doc.modelspace()
    ml = msp.add_multileader_mtext("Standard")
    ml.set_content("MLeader text\\Psecond line", char_height=3, alignment=1)
    ml.add_leader_line(ConnectionSide.left, [(-20, -20)])
    ml.build(insert=Vec2(0, 0))
    ml = msp.add_multileader_mtext("Standard")
    ml.set_content("Right side", char_height=2.5, color=1)
    ml.add_leader_line(ConnectionSide.right, [(100, -20)])
    ml.build(insert=Vec2(80, 0))
    doc.styles.new("MLROM", dxfattribs={"font": "romans.shx"})
    ml = msp.add_multileader_mtext("Standard")
    ml.set_content("{\\C3;Green} and rotated", char_height=3, style="MLROM")
    ml.add_leader_line(ConnectionSide.left, [(10, 40)])
    ml.build(insert=Vec2(30, 50), rotation=20)


def case_leader(doc, modern):
    msp = doc.modelspace()
    mt = msp.add_mtext("Leader note\\Ptwo", dxfattribs={"char_height": 3, "insert": (20, 10), "attachment_point": 4,
                                                       "color": 2})
    ld = msp.add_leader([(0, 0), (10, 10), (18, 10)], dxfattribs={"color": 3})
    ld.dxf.annotation_handle = mt.dxf.handle
    ld.dxf.annotation_type = 0


CASES = {
    "text_align": case_text_align,
    "text_transform": case_text_transform,
    "text_fonts": case_text_fonts,
    "text_codes": case_text_codes,
    "mtext_attach": case_mtext_attach,
    "mtext_codes2": case_mtext_codes2,
    "mtext_hand_embedded": case_mtext_hand_embedded,
    "attribs": case_attribs,
    "dims": case_dims,
    "mleader": case_mleader,
    "leader": case_leader,
}
FIRST = {"mtext_attach": "R2000", "mtext_codes2": "R2000", "mtext_hand_embedded": "R2018", "mleader": "R2007",
         "leader": "R2000"}
AFTER = {"mtext_hand_embedded": hand_embedded}


def main():
    write_cases(sys.argv[1], CASES, VERSIONS, first=FIRST, after=AFTER, only=sys.argv[2:])


if __name__ == "__main__":
    main()
