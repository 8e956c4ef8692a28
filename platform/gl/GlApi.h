// The OpenGL ES 2.0 entry points the GPU backend uses, and the one place they are reached: each
// host loads them through its context's own lookup (EGL, SDL, the browser), so the backend links
// no GL library and runs on GLES 2, WebGL and desktop GL alike. Only GLES 2 calls are listed.
#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace vel::gl {

// clang-format off
#define VEL_GL_FUNCTIONS(X) \
  X(ACTIVETEXTURE, ActiveTexture) \
  X(ATTACHSHADER, AttachShader) \
  X(BINDATTRIBLOCATION, BindAttribLocation) \
  X(BINDBUFFER, BindBuffer) \
  X(BINDFRAMEBUFFER, BindFramebuffer) \
  X(BINDTEXTURE, BindTexture) \
  X(BLENDFUNC, BlendFunc) \
  X(BUFFERDATA, BufferData) \
  X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus) \
  X(CLEAR, Clear) \
  X(CLEARCOLOR, ClearColor) \
  X(COLORMASK, ColorMask) \
  X(COMPILESHADER, CompileShader) \
  X(CREATEPROGRAM, CreateProgram) \
  X(CREATESHADER, CreateShader) \
  X(DELETEBUFFERS, DeleteBuffers) \
  X(DELETEFRAMEBUFFERS, DeleteFramebuffers) \
  X(DELETEPROGRAM, DeleteProgram) \
  X(DELETESHADER, DeleteShader) \
  X(DELETETEXTURES, DeleteTextures) \
  X(DISABLE, Disable) \
  X(DRAWARRAYS, DrawArrays) \
  X(ENABLE, Enable) \
  X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray) \
  X(FINISH, Finish) \
  X(FRAMEBUFFERTEXTURE2D, FramebufferTexture2D) \
  X(GENBUFFERS, GenBuffers) \
  X(GENFRAMEBUFFERS, GenFramebuffers) \
  X(GENTEXTURES, GenTextures) \
  X(GETERROR, GetError) \
  X(GETINTEGERV, GetIntegerv) \
  X(GETPROGRAMINFOLOG, GetProgramInfoLog) \
  X(GETPROGRAMIV, GetProgramiv) \
  X(GETSHADERINFOLOG, GetShaderInfoLog) \
  X(GETSHADERIV, GetShaderiv) \
  X(GETSTRING, GetString) \
  X(GETUNIFORMLOCATION, GetUniformLocation) \
  X(LINKPROGRAM, LinkProgram) \
  X(PIXELSTOREI, PixelStorei) \
  X(READPIXELS, ReadPixels) \
  X(SCISSOR, Scissor) \
  X(SHADERSOURCE, ShaderSource) \
  X(TEXIMAGE2D, TexImage2D) \
  X(TEXPARAMETERI, TexParameteri) \
  X(TEXSUBIMAGE2D, TexSubImage2D) \
  X(UNIFORM1F, Uniform1f) \
  X(UNIFORM1I, Uniform1i) \
  X(UNIFORM2F, Uniform2f) \
  X(UNIFORM4F, Uniform4f) \
  X(USEPROGRAM, UseProgram) \
  X(VERTEXATTRIBPOINTER, VertexAttribPointer) \
  X(VIEWPORT, Viewport)
// clang-format on

struct Api {
#define VEL_GL_MEMBER(UPPER, Name) PFNGL##UPPER##PROC Name = nullptr;
  VEL_GL_FUNCTIONS(VEL_GL_MEMBER)
#undef VEL_GL_MEMBER

  // Fills every entry through `lookup` (eglGetProcAddress, SDL_GL_GetProcAddress). False, with
  // the first missing name in `error`, when any is missing.
  using Lookup = void* (*)(const char* name);
  bool load(Lookup lookup, std::string& error);
};

}  // namespace vel::gl
