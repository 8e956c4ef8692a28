// XML property lists (dict, key, string, real, integer, true, false, array, data, date) through
// pugixml.
#pragma once

#include "services/Services.h"

namespace vel {

class PugiPlistReader final : public PlistReader {
 public:
  // nullopt for anything that is not a well-formed plist: bad XML, an unknown element, a dict
  // whose keys and values do not pair up, a number that does not parse.
  std::optional<PlistValue> parse(const Bytes& bytes) override;
};

}  // namespace vel
