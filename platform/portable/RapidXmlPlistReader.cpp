#include "RapidXmlPlistReader.h"

#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>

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

using Node = rapidxml::xml_node<char>;

// Property lists nest a handful of levels; the cap stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

std::string textOf(const Node* node) {
  std::string text;
  for (const Node* c = node->first_node(); c; c = c->next_sibling())
    if (c->type() == rapidxml::node_data || c->type() == rapidxml::node_cdata)
      text.append(c->value(), c->value_size());
  return text;
}

bool parseNumber(const std::string& s, double& out) {
  const char* text = s.c_str();
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
  if (!*text) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text, &end);
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  return *end == '\0' && errno != ERANGE;
}

bool named(const Node* node, const char* name) {
  return node->name_size() == std::strlen(name) && std::memcmp(node->name(), name, node->name_size()) == 0;
}

const Node* nextElement(const Node* node) {
  while (node && node->type() != rapidxml::node_element) node = node->next_sibling();
  return node;
}

bool parseValue(const Node* node, PlistValue& out, int depth) {
  if (depth > kMaxDepth) return false;
  if (named(node, "string")) {
    out.kind = PlistValue::Kind::String;
    out.text = textOf(node);
  } else if (named(node, "real") || named(node, "integer")) {
    out.kind = named(node, "real") ? PlistValue::Kind::Real : PlistValue::Kind::Integer;
    if (!parseNumber(textOf(node), out.number)) return false;
  } else if (named(node, "true") || named(node, "false")) {
    out.kind = PlistValue::Kind::Bool;
    out.number = named(node, "true") ? 1 : 0;
  } else if (named(node, "data") || named(node, "date")) {
    out.kind = named(node, "data") ? PlistValue::Kind::Data : PlistValue::Kind::Date;
    out.text = textOf(node);
  } else if (named(node, "array")) {
    out.kind = PlistValue::Kind::Array;
    for (const Node* child = nextElement(node->first_node()); child;
         child = nextElement(child->next_sibling())) {
      PlistValue v;
      if (!parseValue(child, v, depth + 1)) return false;
      out.array.push_back(std::move(v));
    }
  } else if (named(node, "dict")) {
    out.kind = PlistValue::Kind::Dict;
    for (const Node* key = nextElement(node->first_node()); key; key = nextElement(key->next_sibling())) {
      if (!named(key, "key")) return false;
      const Node* valueNode = nextElement(key->next_sibling());
      if (!valueNode || named(valueNode, "key")) return false;
      PlistValue v;
      if (!parseValue(valueNode, v, depth + 1)) return false;
      out.dict[textOf(key)] = std::move(v);
      key = valueNode;
    }
  } else {
    return false;
  }
  return true;
}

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
  const Node* root = nextElement(doc.first_node());
  if (!root) return std::nullopt;
  // The usual <plist version="1.0"> wrapper; a bare value is accepted too.
  if (named(root, "plist")) {
    root = nextElement(root->first_node());
    if (!root) return std::nullopt;
  }
  PlistValue value;
  if (!parseValue(root, value, 0)) return std::nullopt;
  return value;
}

}  // namespace vel
