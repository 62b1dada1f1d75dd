// MPOLYGON records: a hatch that draws its boundary too. Its groups are a
// hatch's, but for the solid-fill flag, which is group 71 (70 is the
// object's version): the fill beneath (solid in the fill colour, group 63 or
// 421, or the pattern in the entity's colour), then each boundary ring in
// the entity's colour.
#include <string_view>
#include <vector>

#include "database/entities/mb_lines.h"
#include "exchange/cadbridge/dxf_annotations.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_hatch.h"

void dxf_add_mpolygon(const Dxf_Record& r, Dxf_Target& target) {
  // The groups as the hatch reader takes them: its 0 group first, the fill
  // flag where a hatch holds it.
  static constexpr std::string_view kHatch = "HATCH";
  std::vector<Dxf_Group> groups{Dxf_Group{0, kHatch}};
  groups.reserve(r.groups.size() + 1);
  for (const Dxf_Group& g : r.groups) {
    if (g.code == 70) continue;
    groups.push_back(g.code == 71 ? Dxf_Group{70, g.value} : g);
  }
  const Dxf_Hatch hatch = dxf_read_hatch(groups, target.header().metric);
  if (hatch.rings.empty()) {
    target.skip("MPOLYGON without a boundary");
    return;
  }
  const int64_t fill =
      r.has(421) ? int64_t(dxf_true_color(r.integer(421, 0))) : r.has(63) ? dxf_part_color(r.integer(63, 0)) : -1;
  // Each ring is placed from the groups placing reads, not all its points.
  const Dxf_Record placed_from = Dxf_Target::placing(r);
  for (MB_Geom* entity : dxf_hatch_entities(hatch)) target.place(entity, placed_from, hatch.solid ? fill : -1);
  for (const std::vector<As_Pt>& ring : hatch.rings) {
    MB_Lines* outline = new MB_Lines(int(ring.size()) + 1);
    std::copy(ring.begin(), ring.end(), outline->points());
    outline->points()[ring.size()] = ring.front();
    target.place(outline, placed_from);
  }
}
