// Values the DXF format gives a meaning to, shared by the loader's parts.
#pragma once

#include "geometry/as_pt.h"

// Angles are written in degrees.
constexpr double kDxfDegree = qm_pi / 180.0;
// Colour numbers that stand for no colour of their own: the colour of the
// insert that shows the block, and the colour of the entity's layer.
constexpr int kDxfByBlock = 0;
constexpr int kDxfByLayer = 256;
// The groups of an entity's colour number and of its 24-bit colour.
constexpr int kDxfColorCode = 62;
constexpr int kDxfTrueColorCode = 420;
// An entity's visibility (group 60): 1 marks one never drawn.
constexpr int kDxfVisibilityCode = 60;
// Group 67 of 1: the entity lies in paper space.
constexpr int kDxfPaperSpaceCode = 67;
constexpr int kDxfInvisible = 1;
// Other groups of an entity's look: its line weight, transparency, line
// type scale and thickness.
constexpr int kDxfLineWeightCode = 370;
constexpr int kDxfTransparencyCode = 440;
// A transparency given by its alpha holds this kind in its high byte and
// the alpha (0 clear, 255 opaque) in its low byte.
constexpr unsigned kDxfTransparencyByAlpha = 0x02;
constexpr int kDxfLineTypeScaleCode = 48;
constexpr int kDxfThicknessCode = 39;
// Vertex flags (group 70) of a spline-fit polyline: the points of the curve
// the writer fitted, and the frame they were fitted to, which drawing
// programs do not draw.
constexpr int kDxfVertexSplineFit = 8;
constexpr int kDxfVertexSplineFrame = 16;
// The layer of definition points, named in any case.
constexpr const char* kDxfDefinitionPointLayer = "Defpoints";

// Extended data groups: the application's name that opens its data, a
// string, a control string ("{", "}"), a 16-bit integer; and the name
// under which the program that made the format keeps its own.
constexpr int kXdataApplication = 1001;
constexpr const char* kXdataAcad = "ACAD";
constexpr int kXdataString = 1000;
constexpr int kXdataControl = 1002;
constexpr int kXdataInteger = 1070;
// The DIMSTYLE groups of the colour of dimension and leader lines
// (DIMCLRD), of extension lines (DIMCLRE) and of dimension texts (DIMCLRT),
// whether the text stands above the dimension line (DIMTAD), whether a text
// between the extension lines stands level (DIMTIH), the text
// height (DIMTXT), the arrow size (DIMASZ), the scale of both (DIMSCALE), the
// decimals of a measurement (DIMDEC) and the room about the text (DIMGAP);
// the handles of the block records of the arrow
// heads of dimension lines (DIMBLK) and of leaders (DIMLDRBLK); whether the
// first and second extension lines (DIMSE1, DIMSE2) and halves of the
// dimension line with their arrows (DIMSD1, DIMSD2) are left out; the
// zeros a measurement leaves out (DIMZIN), its decimal separator (DIMDSEP)
// and the prefix and suffix about it (DIMPOST).
constexpr int kDimLineColorCode = 176;
constexpr int kDimExtensionColorCode = 177;
constexpr int kDimTextColorCode = 178;
constexpr int kDimTextAboveCode = 77;
constexpr int kDimTextInsideLevelCode = 73;
constexpr int kDimTextHeightCode = 140;
constexpr int kDimArrowSizeCode = 41;
constexpr int kDimScaleCode = 40;
constexpr int kDimDecimalsCode = 271;
constexpr int kDimGapCode = 147;
constexpr int kDimArrowBlockCode = 342;
constexpr int kDimLeaderArrowCode = 341;
constexpr int kDimSeparateArrowsCode = 173;
constexpr int kDimArrow1BlockCode = 343;
constexpr int kDimArrow2BlockCode = 344;
constexpr int kDimExtensionOffsetCode = 42;
constexpr int kDimExtensionBeyondCode = 44;
constexpr int kDimNoExtension1Code = 75;
constexpr int kDimNoExtension2Code = 76;
constexpr int kDimNoLine1Code = 281;
constexpr int kDimNoLine2Code = 282;
constexpr int kDimZerosCode = 78;
constexpr int kDimSeparatorCode = 278;
constexpr int kDimPostCode = 3;
// DIMZIN's bits: leading zeros of decimals left out, trailing zeros too.
constexpr int kDimNoLeadingZero = 4;
constexpr int kDimNoTrailingZeros = 8;
// $MEASUREMENT of a drawing in metric units (0 is imperial).
constexpr int kDxfMetric = 1;
