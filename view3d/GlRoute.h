// The one way the 3-D views reach GL for a call that draws pixels or makes a list or buffer name.
//
// The renderer draws into a copy of the bitmap and writes that copy back whole after it next
// draws, so pixels drawn into the bitmap beside it (SolidMesh's soft triangles) are lost unless GL
// has them before it draws again: each drawing call here first hands them to GL
// (mMain::gsbGiveDrawnToGL). The names made here are the context's record of its lists and
// buffers, all of which a released context deletes before it waits for the next view.
//
// A view's source includes this header after every other GL header: it poisons the raw calls, so
// that one called beside these fails to compile rather than lose pixels now and then. (The poison
// stands outside the include guard, so that each source of a unity file gets it; mMain.cpp is
// compiled on its own.)
#ifndef VIEW3D_GL_ROUTE_H
#define VIEW3D_GL_ROUTE_H
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>
#include <GL/glext.h>

namespace view3d::gl {

void CallList(GLuint list);
void Clear(GLbitfield mask);
void DrawArrays(GLenum mode, GLint first, GLsizei count);
void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
// One new list name (0 where GL has none), and its deletion.
GLuint GenList();
void DeleteList(GLuint list);
// One new buffer name, and its deletion.
GLuint GenBuffer();
void DeleteBuffer(GLuint buffer);

}  // namespace view3d::gl
#endif

// A source that calls them itself (mMain, which hands the pixels over, and a test of GL's own
// drawing) defines VIEW3D_RAW_GL first.
#ifndef VIEW3D_RAW_GL
#pragma GCC poison glBegin glCallList glCallLists glClear glDrawArrays glDrawElements glDrawRangeElements
#pragma GCC poison glMultiDrawArrays glMultiDrawElements glDrawPixels glBitmap glCopyPixels glAccum
#pragma GCC poison glRectf glRectd glRecti glRects glEvalMesh1 glEvalMesh2
#pragma GCC poison glGenLists glDeleteLists glGenBuffers glDeleteBuffers
#endif
