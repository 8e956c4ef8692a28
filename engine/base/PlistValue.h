// A parsed property list: the value type the property-list service hands to the particle loader.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vel {

// One value of a property-list file.
struct PlistValue {
  enum class Kind { String, Real, Integer, Bool, Date, Data, Array, Dict };
  Kind kind = Kind::String;
  std::string text;   // String, Date, Data (base64 as written)
  double number = 0;  // Real, Integer, Bool (0 or 1)
  std::vector<PlistValue> array;
  std::map<std::string, PlistValue> dict;
};

}  // namespace vel
