# Writes OUTPUT, a C++ source holding the tour files PARTS (a ;-list, already in order) as bytes.
set(body "")
set(table "")
set(index 0)
foreach(part ${PARTS})
  file(READ "${part}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(LENGTH "${hex}" hexLength)
  math(EXPR length "${hexLength} / 2")
  get_filename_component(name "${part}" NAME)
  string(APPEND body "const unsigned char part${index}[] = {${bytes}0x00};\n")
  string(APPEND table "      {\"tour/${name}\", std::string_view(reinterpret_cast<const char*>(part${index}), ${length})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from apps/tour/*.txt; edit those files instead.
#include \"BuiltInTour.h\"

namespace velmora {
namespace {
${body}}  // namespace

const std::vector<TourPart>& builtInTour() {
  static const std::vector<TourPart> parts = {
${table}  };
  return parts;
}

}  // namespace velmora
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
