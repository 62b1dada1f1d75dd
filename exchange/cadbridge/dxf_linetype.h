// Line types of the file's LTYPE table, as the kernel's line types, and the
// line type an entity resolves to.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class MB_Drawing;
class MB_Layer;
class MB_Line_Type;
class MB_Object;

class Dxf_Line_Types {
 public:
  // Elements of one pattern kept; a longer pattern keeps its first ones.
  static constexpr size_t kMaxElements = 64;

  explicit Dxf_Line_Types(MB_Drawing& drawing) : drawing_(drawing) {}

  // The drawing's global line type scale ($LTSCALE); patterns made after it
  // are scaled by it.
  void global_scale(double scale);
  // The elements of a table entry as they are read (dashes positive, dots
  // 0, gaps negative, in drawing units), then the entry itself with how
  // many elements it has: the last `count` elements read are its own.
  void element(double length);
  void add(const std::string& name, int count);

  // What an entity or layer naming `name` draws with: the layer's own for
  // BYLAYER, none for CONTINUOUS, BYBLOCK or a name the table lacks.
  MB_Line_Type* resolve(const std::string& name, const MB_Layer* layer);

  // An entity's own line type scale (group 48) multiplies the pattern of
  // whatever line type it draws with, its own or one it takes from its
  // layer or insert: the entity remembers its factor, and `scaled` gives
  // the type drawn at it, one copy (in the drawing, under the same name)
  // per type and factor. A factor of 1, or one not finite and positive,
  // is no scaling.
  void entity_scale(const MB_Object* entity, double factor);
  MB_Line_Type* scaled(MB_Line_Type* type, const MB_Object* entity);

 private:
  MB_Drawing& drawing_;
  double scale_ = 1.0;
  std::vector<double> elements_;
  std::map<std::string, MB_Line_Type*> by_name_;  // upper-cased names
  std::unordered_map<const MB_Object*, double> entity_scales_;
  std::map<std::pair<const MB_Line_Type*, double>, MB_Line_Type*> scaled_;
};
