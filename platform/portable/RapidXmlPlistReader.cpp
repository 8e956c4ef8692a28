#include "RapidXmlPlistReader.h"

#include <csetjmp>
#include <cstring>
#include <string>

#include "PlistTree.h"

#define RAPIDXML_NO_EXCEPTIONS
#include <rapidxml/rapidxml.hpp>

// rapidxml reports a parse error through this hook, which must not return: it jumps back to
// parse() below. The browser build has no C++ exceptions, hence the jump; the parser holds no
// resource of its own on the way (the document's memory belongs to parse()'s frame).
namespace {
thread_local std::jmp_buf* parseFailed = nullptr;
}  // namespace
void rapidxml::parse_error_handler(const char*, void*) { std::longjmp(*parseFailed, 1); }

namespace vel {

namespace {

using Node = const rapidxml::xml_node<char>*;

struct RapidXml {
  static bool valid(Node n) { return n != nullptr; }
  static bool is(Node n, const char* name) {
    return n->name_size() == std::strlen(name) && std::memcmp(n->name(), name, n->name_size()) == 0;
  }
  // The first run of text, as pugixml's child_value() gives it.
  static std::string text(Node n) {
    for (Node c = n->first_node(); c; c = c->next_sibling())
      if (c->type() == rapidxml::node_data || c->type() == rapidxml::node_cdata)
        return {c->value(), c->value_size()};
    return {};
  }
  static Node element(Node n) {
    while (n && n->type() != rapidxml::node_element) n = n->next_sibling();
    return n;
  }
  static Node firstElement(Node n) { return element(n->first_node()); }
  static Node nextElement(Node n) { return element(n->next_sibling()); }
};

}  // namespace

std::optional<PlistValue> RapidXmlPlistReader::parse(const Bytes& bytes) {
  // rapidxml parses in place and needs the text ended by a zero.
  std::string text(bytes.begin(), bytes.end());
  if (text.find('\0') != std::string::npos) return std::nullopt;
  rapidxml::xml_document<char> doc;
  std::jmp_buf failed;
  parseFailed = &failed;
  if (setjmp(failed) != 0) return std::nullopt;
  doc.parse<rapidxml::parse_default>(text.data());
  return plist::readDocument<RapidXml>(RapidXml::element(doc.first_node()));
}

}  // namespace vel
