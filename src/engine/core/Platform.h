#pragma once
// What the platform the game is built for can do, as its build says (cmake/Web.cmake sets these for a
// browser); the defaults are the desktop's.

// Worker threads may be started (a browser page without shared memory has only its own thread).
#ifndef TARNWAY_HAS_THREADS
#define TARNWAY_HAS_THREADS 1
#endif

// Only OpenGL ES 3.0 contexts exist (WebGL 2): no desktop GL context is asked for.
#ifndef TARNWAY_GLES_ONLY
#define TARNWAY_GLES_ONLY 0
#endif
