/*
 * Parses the bytes into a pugixml tree, then hands its root to the shared plist walk, which
 * reaches nodes only through the PugiXml adapter.
 */
#include "native/PugiPlistReader.h"

#include <cstring>
#include <pugixml.hpp>

#include "portable/PlistTree.h"

namespace vel {

namespace {

struct PugiXml {
  static bool valid(pugi::xml_node n) { return bool(n); }
  static bool is(pugi::xml_node n, const char* name) { return std::strcmp(n.name(), name) == 0; }
  static std::string text(pugi::xml_node n) { return n.child_value(); }
  // Steps over stray text between tags; a null node stays null, which ends the walk's child loops.
  static pugi::xml_node element(pugi::xml_node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
  }
  static pugi::xml_node firstElement(pugi::xml_node n) { return element(n.first_child()); }
  static pugi::xml_node nextElement(pugi::xml_node n) { return element(n.next_sibling()); }
};

}  // namespace

std::optional<PlistValue> PugiPlistReader::parse(const Bytes& bytes) {
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto))
    return std::nullopt;
  // Text was copied into std::string, so the result outlives doc.
  return plist::readDocument<PugiXml>(doc.document_element());
}

}  // namespace vel
