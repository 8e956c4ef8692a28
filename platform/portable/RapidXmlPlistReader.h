// XML property lists (dict, key, string, real, integer, true, false, array, data, date) through
// rapidxml, for hosts without pugixml. It accepts and refuses the same files as the desktop's
// reader and gives the same values.
#pragma once

#include "services/Services.h"

namespace vel {

class RapidXmlPlistReader final : public PlistReader {
 public:
  // nullopt for anything that is not a well-formed plist: bad XML, an unknown element, a dict
  // whose keys and values do not pair up, a number that does not parse.
  std::optional<PlistValue> parse(const Bytes& bytes) override;
};

}  // namespace vel
