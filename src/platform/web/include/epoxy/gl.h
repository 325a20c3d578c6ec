#pragma once
// The web build draws through WebGL 2, which is OpenGL ES 3.0: its functions are linked directly,
// with no loader. The renderer includes <epoxy/gl.h> on the desktop; here that name is this header.
#include <GLES3/gl3.h>
