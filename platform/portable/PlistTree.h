// The one reading of a property list's elements into PlistValue, shared by the desktop's pugixml
// reader and the browser's rapidxml reader, so both accept, refuse and read alike. `Xml` adapts a
// parser's element handle (null when there is none):
//   static bool valid(Node), is(Node, const char* name); static std::string text(Node);
//   static Node firstElement(Node), nextElement(Node)   (child and sibling elements only)
#pragma once

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "services/Services.h"

namespace vel::plist {

// Property lists nest a handful of levels; the cap stops a hostile file from exhausting the stack.
inline constexpr int kMaxDepth = 64;

// A number with optional surrounding white space and nothing else.
inline bool parseNumber(const std::string& s, double& out) {
  const char* text = s.c_str();
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
  if (!*text) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text, &end);
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  return *end == '\0' && errno != ERANGE;
}

template <class Xml, class Node>
bool readValue(Node node, PlistValue& out, int depth) {
  using K = PlistValue::Kind;
  if (depth > kMaxDepth) return false;
  if (Xml::is(node, "string")) {
    out.kind = K::String;
    out.text = Xml::text(node);
  } else if (Xml::is(node, "real") || Xml::is(node, "integer")) {
    out.kind = Xml::is(node, "real") ? K::Real : K::Integer;
    if (!parseNumber(Xml::text(node), out.number)) return false;
  } else if (Xml::is(node, "true") || Xml::is(node, "false")) {
    out.kind = K::Bool;
    out.number = Xml::is(node, "true") ? 1 : 0;
  } else if (Xml::is(node, "data") || Xml::is(node, "date")) {
    out.kind = Xml::is(node, "data") ? K::Data : K::Date;
    out.text = Xml::text(node);
  } else if (Xml::is(node, "array")) {
    out.kind = K::Array;
    for (Node child = Xml::firstElement(node); Xml::valid(child); child = Xml::nextElement(child)) {
      PlistValue v;
      if (!readValue<Xml>(child, v, depth + 1)) return false;
      out.array.push_back(std::move(v));
    }
  } else if (Xml::is(node, "dict")) {
    out.kind = K::Dict;
    for (Node key = Xml::firstElement(node); Xml::valid(key); key = Xml::nextElement(key)) {
      if (!Xml::is(key, "key")) return false;
      Node value = Xml::nextElement(key);
      if (!Xml::valid(value) || Xml::is(value, "key")) return false;
      PlistValue v;
      if (!readValue<Xml>(value, v, depth + 1)) return false;
      out.dict[Xml::text(key)] = std::move(v);
      key = value;
    }
  } else {
    return false;
  }
  return true;
}

// The value of a document whose root element is `root`: the usual <plist version="1.0"> wrapper,
// or a bare value.
template <class Xml, class Node>
std::optional<PlistValue> readDocument(Node root) {
  if (Xml::valid(root) && Xml::is(root, "plist")) root = Xml::firstElement(root);
  if (!Xml::valid(root)) return std::nullopt;
  PlistValue value;
  if (!readValue<Xml>(root, value, 0)) return std::nullopt;
  return value;
}

}  // namespace vel::plist
