/*
 * Looks up each name in VEL_GL_FUNCTIONS in turn and stops at the first missing one, so entries
 * before it stay filled after a failure.
 */
#include "GlApi.h"

namespace vel::gl {

bool Api::load(Lookup lookup, std::string& error) {
#define VEL_GL_LOAD(UPPER, Name)                                   \
  Name = reinterpret_cast<PFNGL##UPPER##PROC>(lookup("gl" #Name)); \
  if (!Name) {                                                     \
    error = "the GL function gl" #Name " is missing";              \
    return false;                                                  \
  }
  VEL_GL_FUNCTIONS(VEL_GL_LOAD)
#undef VEL_GL_LOAD
  return true;
}

}  // namespace vel::gl
