// The shape files a DXF file's style table names (STYLE records whose flags
// have bit 1, group 3 the file), read once per load, and the SHAPE records
// drawn from them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exchange/cadbridge/dxf_text.h"

class MB_Font_Library;

class Dxf_Shape_Files {
 public:
  // `folder`: the drawing's folder with its final '/' (empty for the
  // current folder), where a shape file is looked for before the fonts
  // folder.
  explicit Dxf_Shape_Files(std::string folder);
  Dxf_Shape_Files(const Dxf_Shape_Files&) = delete;
  Dxf_Shape_Files& operator=(const Dxf_Shape_Files&) = delete;
  ~Dxf_Shape_Files();

  // A shape file the style table names; a name given before is kept once.
  void add(const std::string& file);

  // The shape of a name, from the first file (in table order) that has it.
  struct Found {
    MB_Font_Library* font = nullptr;
    uint32_t code = 0;
    // When not found: the first file named that could not be read, and
    // why ("not found", or "not a shape file" for one that is there).
    std::string missing;
    std::string why;
  };
  Found find(const std::string& name);
  bool empty() const { return files_.empty(); }

 private:
  struct File {
    std::string name;
    std::unique_ptr<MB_Font_Library> font;  // null until read, or when it cannot be
    bool tried = false;
    bool there = false;  // a readable file of its name was found
  };
  MB_Font_Library* font(File& f);

  std::string folder_;
  std::vector<File> files_;
};

// SHAPE: the strokes of the shape its name (group 2) names, sized as a
// text in that font would be (group 40 the height), with its width factor
// (41), slant (51) and turn (50) about its insertion point (10), in its
// plane; counted as skipped, by the file, when the shape file is missing.
void dxf_add_shape(const Dxf_Record& record, Dxf_Target& target);
