#pragma once
// OpenGL and GLU for the rendering library: the fixed-function pipeline plus
// the buffer-object entry points of OpenGL 1.5 (compatibility profile).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
