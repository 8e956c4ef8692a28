#include "native/PugiPlistReader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace vel {

namespace {

// Property lists nest a handful of levels; the cap stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

bool parseNumber(const char* text, double& out) {
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
  if (!*text) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text, &end);
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  return *end == '\0' && errno != ERANGE;
}

bool parseValue(const pugi::xml_node& node, PlistValue& out, int depth) {
  if (depth > kMaxDepth) return false;
  const char* name = node.name();
  if (!std::strcmp(name, "string")) {
    out.kind = PlistValue::Kind::String;
    out.text = node.child_value();
  } else if (!std::strcmp(name, "real") || !std::strcmp(name, "integer")) {
    out.kind = name[0] == 'r' ? PlistValue::Kind::Real : PlistValue::Kind::Integer;
    if (!parseNumber(node.child_value(), out.number)) return false;
  } else if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
    out.kind = PlistValue::Kind::Bool;
    out.number = name[0] == 't' ? 1 : 0;
  } else if (!std::strcmp(name, "data") || !std::strcmp(name, "date")) {
    out.kind = name[2] == 't' && name[3] == 'a' ? PlistValue::Kind::Data : PlistValue::Kind::Date;
    out.text = node.child_value();
  } else if (!std::strcmp(name, "array")) {
    out.kind = PlistValue::Kind::Array;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      PlistValue v;
      if (!parseValue(child, v, depth + 1)) return false;
      out.array.push_back(std::move(v));
    }
  } else if (!std::strcmp(name, "dict")) {
    out.kind = PlistValue::Kind::Dict;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (std::strcmp(child.name(), "key") != 0) return false;
      pugi::xml_node valueNode = child.next_sibling();
      while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
      if (!valueNode || !std::strcmp(valueNode.name(), "key")) return false;
      PlistValue v;
      if (!parseValue(valueNode, v, depth + 1)) return false;
      out.dict[child.child_value()] = std::move(v);
      child = valueNode;
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::optional<PlistValue> PugiPlistReader::parse(const Bytes& bytes) {
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto))
    return std::nullopt;
  pugi::xml_node root = doc.document_element();
  if (!root) return std::nullopt;
  // The usual <plist version="1.0"> wrapper; a bare value is accepted too.
  if (!std::strcmp(root.name(), "plist")) {
    root = root.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) return std::nullopt;
  }
  PlistValue value;
  if (!parseValue(root, value, 0)) return std::nullopt;
  return value;
}

}  // namespace vel
