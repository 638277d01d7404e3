#include "GLFixture.h"
#include "view3d/Figures.h"
#include "view3d/SolidMesh.h"

#include <GL/glu.h>

// The test draws with GL's own calls beside the views' ones.
#define VIEW3D_RAW_GL
#include "view3d/GlRoute.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// A translucent ball of `bands` x `rings` cells as triangle strips, one strip a band of longitude:
// at 120 x 90 pixels most of its triangles are smaller than a pixel.
view3d::Figure ball(int bands, int rings, float red, float alpha) {
  view3d::Figure fig;
  auto at = [&](int b, int r) {
    const double lon = 2 * M_PI * b / bands, lat = M_PI * r / rings;
    // An uneven radius, so that the strips are not all alike.
    const double radius = 0.6 + 0.3 * std::sin(lat) * std::cos(lon);
    return view3d::Vertex{float(radius * std::sin(lat) * std::cos(lon)), float(radius * std::cos(lat)),
                          float(radius * std::sin(lat) * std::sin(lon))};
  };
  for (int b = 0; b < bands; ++b) {
    view3d::Primitive p{view3d::Primitive::TriangleStrip, red, 0.5f, 0.2f, "band", {}};
    p.alpha = alpha;
    for (int r = 0; r <= rings; ++r) {
      p.vertices.push_back(at(b, r));
      p.vertices.push_back(at(b + 1, r));
    }
    fig.push_back(std::move(p));
  }
  return fig;
}

class SolidMeshTest : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    ASSERT_TRUE(init());
    long w = kWidth, h = kHeight;
    ASSERT_TRUE(mMain::gfnResizeDIB(w, h));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, double(kWidth) / kHeight, 0.1, 1000);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_FLAT);
    // As the views have it: lighting and light 0 on, which shade only a figure with normals.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
  }
  void TearDown() override {
    mesh.Clear();
    GLContextTest::TearDown();
  }
  // Where a frame's solid comes from: the figure's display list, the figure sent to GL as it is
  // drawn, the mesh, or the mesh's cull drawn in ranges of an odd size, each finished before the
  // next (as the view draws a frame in parts).
  enum Source { List, Sent, Mesh, MeshInRanges };
  // One frame from the eye at (0, 0, eye) turned by the angles.
  QImage frame(Source source, float eye, float turnY, float turnX, std::size_t* drawn = nullptr) {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, eye, 0, 0, 0, 0, 1, 0);
    glRotatef(turnY, 0, 1, 0);
    glRotatef(turnX, 1, 0, 0);
    if (source == Mesh) {
      const std::size_t n = mesh.Draw();
      if (drawn) *drawn = n;
    } else if (source == MeshInRanges) {
      const std::size_t kept = mesh.Cull();
      std::size_t n = 0;
      for (std::size_t from = 0; from < kept; from += 4999) {
        n += mesh.DrawKept(from, from + 4999);
        glFinish();
      }
      if (drawn) *drawn = n;
    } else if (source == List) {
      glCallList(static_cast<GLuint>(list));
    } else {
      glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
      glDisable(GL_LIGHTING);
      view3d::gsbEmitFigure(*sent);
      glPopAttrib();
    }
    glFinish();
    return mMain::gfnFrameImage();
  }
  // The largest difference of a colour channel between two frames.
  static int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
        most = std::max({most, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
      }
    return most;
  }
  // The mesh's frame against the renderer's: the same pixels unlit; shaded, each pixel within a
  // level (the renderer's lit colours and their interpolation differ from the mesh's in the last
  // bits, which shows where a value lies at a rounding's edge). A pixel that one of them drew and
  // the other did not would differ by a quarter of the colour's distance from white or more.
  static void expectAsRendered(const QImage& fromMesh, const QImage& rendered, bool shaded) {
    if (shaded) EXPECT_LE(largestDifference(fromMesh, rendered), 1);
    else EXPECT_EQ(fromMesh, rendered);
  }
  static constexpr int kWidth = 120, kHeight = 90;
  view3d::SolidMesh mesh;
  long list = 0;
  const view3d::Figure* sent = nullptr;
};

// The mesh draws the pixels of the figure's display list from far, near, and with the eye inside
// the ball (corners behind the eye's plane, which the renderer draws), and leaves triangles out
// only where they are smaller than a pixel. Shaded, it draws the figure sent to GL as it is drawn
// within a level, blended or opaque; the display list's lit colours (a drag frame's) differ from those by a level or
// two. Its cull drawn in consecutive ranges draws the same frame. Neighbouring strips share their
// points; where every second strip has its normals reversed (it faces away from the light), each
// strip's points keep their own normals.
TEST_F(SolidMeshTest, AFrameFromTheMeshIsTheRenderersFrame) {
  struct Case {
    const char* what;
    bool shaded, reversed, blend;
  };
  for (const Case& c : {Case{"unlit", false, false, true}, Case{"shaded", true, false, true},
                        Case{"every second strip reversed", true, true, true}, Case{"opaque", true, false, false}}) {
    SCOPED_TRACE(c.what);
    if (c.blend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    const bool shaded = c.shaded;
    view3d::Figure fig = ball(360, 180, 1, 0.25f);
    if (shaded) view3d::gsbSmoothNormals(fig);
    if (c.reversed)
      for (std::size_t k = 1; k < fig.size(); k += 2)
        for (view3d::Vertex& n : fig[k].normals) n = {-n.x, -n.y, -n.z};
    sent = &fig;
    list = view3d::gfnCompileFigure([&] { return fig; }, false);
    mesh.Load(fig);
    ASSERT_EQ(mesh.Triangles(), 360u * 2 * 180);
    struct Row {
      const char* what;
      float eye, turnY, turnX;
      bool fewer;  // triangles smaller than a pixel are left out
    };
    for (const Row& row : {Row{"far", 3, 0, 0, true}, Row{"turned", 2.5f, 40, 25, true},
                           Row{"near", 0.9f, 10, 70, false}, Row{"eye inside", 0.3f, 0, 20, false}}) {
      SCOPED_TRACE(row.what);
      const QImage whole = frame(shaded ? Sent : List, row.eye, row.turnY, row.turnX);
      std::size_t drawn = 0;
      const QImage fromMesh = frame(Mesh, row.eye, row.turnY, row.turnX, &drawn);
      expectAsRendered(fromMesh, whole, shaded);
      // From far the whole ball lies in the window: the mesh draws every triangle itself.
      if (row.fewer) EXPECT_EQ(mesh.DrawnBeside(), drawn);
      std::size_t drawnInRanges = 0;
      expectAsRendered(frame(MeshInRanges, row.eye, row.turnY, row.turnX, &drawnInRanges), whole, shaded);
      EXPECT_EQ(drawnInRanges, drawn);
      if (row.fewer) EXPECT_LT(drawn, mesh.Triangles() / 2);
      EXPECT_GT(drawn, 0u);
      if (shaded && !c.reversed && c.blend)
        EXPECT_LE(largestDifference(frame(List, row.eye, row.turnY, row.turnX), whole), 2);
    }
    // The lighting's state and the flat shading are as they were before the solid.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLint model = 0;
    glGetIntegerv(GL_SHADE_MODEL, &model);
    EXPECT_EQ(model, GL_FLAT);
    glDeleteLists(static_cast<GLuint>(list), 1);
  }
}

// Under a projection of one unit a pixel, a triangle is drawn from the mesh only where it holds a
// pixel centre (at half units), the frame still the list's: a sliver whose box holds four centres
// and that passes between them, a sliver along a row of centres (each on its edge, which the
// renderer may take), a small triangle about one centre, one whose box holds none, and
// translucent squares whose shared edges run through centres (a centre drawn twice or not at all
// would show).
TEST_F(SolidMeshTest, ATriangleBetweenThePixelCentresIsLeftOut) {
  struct Row {
    const char* what;
    std::vector<view3d::Vertex> corners;
    std::size_t drawn;
  };
  for (const Row& row : {Row{"sliver between centres", {{10, 10.2f, 0}, {12, 12.2f, 0}, {12, 12.25f, 0}}, 0},
                         Row{"sliver on centres", {{10, 10.5f, 0}, {13, 10.5f, 0}, {13, 10.55f, 0}}, 1},
                         Row{"about a centre", {{30.2f, 30.2f, 0}, {31, 30.2f, 0}, {30.2f, 31, 0}}, 1},
                         Row{"box without a centre", {{40.6f, 40.6f, 0}, {41.4f, 40.6f, 0}, {40.6f, 41.4f, 0}}, 0},
                         // Squares cut corner to corner through the centres: each centre on an edge
                         // is drawn once, by the triangle on the side the renderer gives it to.
                         Row{"edges through centres", {{50.5f, 20.5f, 0}, {50.5f, 30.5f, 0}, {60.5f, 20.5f, 0},
                                                       {60.5f, 30.5f, 0}, {70.5f, 20.5f, 0}, {70.5f, 30.5f, 0}}, 4}}) {
    SCOPED_TRACE(row.what);
    view3d::Figure fig{{view3d::Primitive::TriangleStrip, 1, 0, 0, "band", row.corners}};
    fig[0].alpha = 0.5f;
    const long id = view3d::gfnCompileFigure([&] { return fig; }, false);
    mesh.Load(fig);
    auto drawn = [&](bool fromMesh, std::size_t* n) {
      glClearColor(1, 1, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0, kWidth, 0, kHeight, -1, 1);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      if (fromMesh) *n = mesh.Draw();
      else glCallList(static_cast<GLuint>(id));
      glFinish();
      return mMain::gfnFrameImage();
    };
    std::size_t n = 99;
    EXPECT_EQ(drawn(true, &n), drawn(false, nullptr));
    EXPECT_EQ(n, row.drawn);
    glDeleteLists(static_cast<GLuint>(id), 1);
  }
}

// What the renderer draws after the mesh goes over the mesh's pixels once they are handed to it,
// as over its own; a note of pixels that the renderer's own frame has since replaced hands it
// that frame, unchanged.
TEST_F(SolidMeshTest, WhatTheRendererDrawsAfterTheMeshGoesOverIt) {
  view3d::Figure fig = ball(90, 45, 1, 0.25f);
  list = view3d::gfnCompileFigure([&] { return fig; }, false);
  mesh.Load(fig);
  // An opaque blue square over the left half of the ball.
  auto square = [] {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(0, 0, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(30, 20);
    glVertex2f(60, 20);
    glVertex2f(30, 70);
    glVertex2f(60, 70);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  };
  const QImage ballAlone = frame(List, 3, 0, 0);
  auto squareOver = [&](Source source) {
    frame(source, 3, 0, 0);
    mMain::gsbGiveDrawnToGL();
    square();
    glFinish();
    return mMain::gfnFrameImage();
  };
  const QImage rendered = squareOver(List);
  ASSERT_NE(rendered, ballAlone);
  EXPECT_EQ(squareOver(Mesh), rendered);
  // The mesh's note outlives a frame the renderer draws alone.
  frame(Mesh, 3, 0, 0);
  EXPECT_EQ(squareOver(List), rendered);
  // Right of the square the ball shows as it does alone.
  EXPECT_EQ(rendered.copy(61, 0, kWidth - 61, kHeight), ballAlone.copy(61, 0, kWidth - 61, kHeight));
  glDeleteLists(static_cast<GLuint>(list), 1);
}

// An opaque blue square of window pixels from (x0, y0) to (x1, y1), as a figure.
view3d::Figure square(float x0, float y0, float x1, float y1) {
  return {{view3d::Primitive::TriangleStrip, 0, 0, 1, "square", {{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}}}};
}

// Runs draw() under a projection of one unit a pixel, the matrices restored after it.
template <class Draw>
void inPixels(Draw&& draw) {
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  draw();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

// Whatever the views draw through view3d::gl after the mesh drew beside the renderer keeps every
// pixel of the mesh's: a list called, a figure sent as arrays, a mesh the renderer draws (its
// square crosses the window's edge), a clear within a scissor box, a list compiled in between and
// then called, and a frame whose mesh is drawn in two parts. Each frame is the one the renderer
// draws from the ball's list with the same drawing after it, pixel for pixel.
TEST_F(SolidMeshTest, WhatGLDrawsAfterTheMeshKeepsTheMeshsPixels) {
  glDisable(GL_LIGHTING);
  view3d::Figure fig = ball(90, 45, 1, 0.25f);
  list = view3d::gfnCompileFigure([&] { return fig; }, false);
  mesh.Load(fig);
  const view3d::Figure corner = square(4, 4, 24, 24);
  const long cornerList = view3d::gfnCompileFigure([&] { return corner; }, false);
  view3d::SolidMesh acrossTheEdge;
  acrossTheEdge.Load(square(-6, 4, 14, 24));
  const long acrossTheEdgeList = view3d::gfnCompileFigure([&] { return square(-6, 4, 14, 24); }, false);
  auto scissoredClear = [](bool routed) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(4, 4, 20, 20);
    glClearColor(0, 0, 1, 1);
    if (routed) view3d::gl::Clear(GL_COLOR_BUFFER_BIT);
    else glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  };
  struct Way {
    const char* what;
    std::function<void()> routed, byGL;
  };
  const Way ways[] = {
      {"a list", [&] { inPixels([&] { view3d::gl::CallList(GLuint(cornerList)); }); },
       [&] { inPixels([&] { glCallList(GLuint(cornerList)); }); }},
      {"arrays", [&] { inPixels([&] { view3d::gsbEmitFigure(corner); }); },
       [&] { inPixels([&] { glCallList(GLuint(cornerList)); }); }},
      {"a mesh the renderer draws",
       [&] {
         inPixels([&] {
           EXPECT_EQ(acrossTheEdge.Draw(), 2u);
           EXPECT_EQ(acrossTheEdge.DrawnBeside(), 0u);
         });
       },
       [&] { inPixels([&] { glCallList(GLuint(acrossTheEdgeList)); }); }},
      {"a scissored clear", [&] { scissoredClear(true); }, [&] { scissoredClear(false); }},
      {"a list compiled, then called",
       [&] {
         const long late = view3d::gfnCompileFigure([&] { return corner; }, false);
         inPixels([&] { view3d::gl::CallList(GLuint(late)); });
         view3d::gl::DeleteList(GLuint(late));
       },
       [&] { inPixels([&] { glCallList(GLuint(cornerList)); }); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    const QImage alone = frame(List, 3, 0, 0);
    frame(List, 3, 0, 0);
    way.byGL();
    glFinish();
    const QImage rendered = mMain::gfnFrameImage();
    ASSERT_NE(rendered, alone);
    for (Source source : {Mesh, MeshInRanges}) {
      std::size_t drawn = 0;
      EXPECT_EQ(frame(source, 3, 0, 0, &drawn), alone);
      if (source == Mesh) EXPECT_EQ(mesh.DrawnBeside(), drawn);
      way.routed();
      glFinish();
      EXPECT_EQ(mMain::gfnFrameImage(), rendered);
    }
  }
  acrossTheEdge.Clear();
  for (long l : {list, cornerList, acrossTheEdgeList}) glDeleteLists(GLuint(l), 1);
}

// The mesh draws beside the renderer only in a state it draws as the renderer does; in any other
// it sends its triangles to the renderer, and the frame is the list's. Each state below changes
// what a triangle draws, or where.
TEST_F(SolidMeshTest, AStateTheMeshCannotFollowGoesToTheRenderer) {
  glDisable(GL_LIGHTING);
  view3d::Figure fig = ball(90, 45, 1, 0.25f);
  list = view3d::gfnCompileFigure([&] { return fig; }, false);
  mesh.Load(fig);
  // A program that draws every fragment green.
  auto program = [] {
    const char* vertex = "void main() { gl_Position = ftransform(); }";
    const char* fragment = "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 0.5); }";
    const GLuint p = glCreateProgram();
    for (auto [kind, text] : {std::pair{GLenum(GL_VERTEX_SHADER), vertex}, std::pair{GLenum(GL_FRAGMENT_SHADER), fragment}}) {
      const GLuint s = glCreateShader(kind);
      glShaderSource(s, 1, &text, nullptr);
      glCompileShader(s);
      glAttachShader(p, s);
      glDeleteShader(s);
    }
    glLinkProgram(p);
    GLint linked = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);
    return p;
  };
  GLuint shaders = 0, framebuffer = 0, renderbuffer = 0, texture = 0;
  GLuint picked[64] = {};
  const GLdouble halfSpace[4] = {1, 0, 0, 0};
  const GLubyte green[4] = {0, 255, 0, 255};
  struct State {
    const char* what;
    std::function<void()> set, unset;
  };
  const State states[] = {
      {"a clip plane",
       [&] {
         glClipPlane(GL_CLIP_PLANE3, halfSpace);
         glEnable(GL_CLIP_PLANE3);
       },
       [] { glDisable(GL_CLIP_PLANE3); }},
      {"a program of shaders",
       [&] {
         shaders = program();
         glUseProgram(shaders);
       },
       [&] {
         glUseProgram(0);
         glDeleteProgram(shaders);
       }},
      {"a framebuffer object",
       [&] {
         glGenFramebuffers(1, &framebuffer);
         glGenRenderbuffers(1, &renderbuffer);
         glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
         glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
         glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
         glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
       },
       [&] {
         glBindFramebuffer(GL_FRAMEBUFFER, 0);
         glDeleteFramebuffers(1, &framebuffer);
         glDeleteRenderbuffers(1, &renderbuffer);
       }},
      {"no draw buffer", [] { glDrawBuffer(GL_NONE); }, [] { glDrawBuffer(GL_FRONT); }},
      {"selection",
       [&] {
         glSelectBuffer(64, picked);
         glRenderMode(GL_SELECT);
       },
       [] { glRenderMode(GL_RENDER); }},
      {"a texture on the second unit",
       [&] {
         glActiveTexture(GL_TEXTURE1);
         glGenTextures(1, &texture);
         glBindTexture(GL_TEXTURE_2D, texture);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
         glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
         glEnable(GL_TEXTURE_2D);
         glActiveTexture(GL_TEXTURE0);
       },
       [&] {
         glActiveTexture(GL_TEXTURE1);
         glDisable(GL_TEXTURE_2D);
         glDeleteTextures(1, &texture);
         glActiveTexture(GL_TEXTURE0);
       }},
      {"a depth test", [] { glEnable(GL_DEPTH_TEST); }, [] { glDisable(GL_DEPTH_TEST); }},
      {"a colour mask without red", [] { glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE); },
       [] { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }},
  };
  const QImage unchanged = frame(List, 3, 0, 0);
  for (const State& state : states) {
    SCOPED_TRACE(state.what);
    // The clear of each frame reaches the bitmap; the state then holds for the solid alone.
    auto solid = [&](Source source, std::size_t* drawn) {
      glClearColor(1, 1, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      gluLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);
      state.set();
      if (source == Mesh) *drawn = mesh.Draw();
      else glCallList(GLuint(list));
      state.unset();
      glFinish();
      return mMain::gfnFrameImage();
    };
    std::size_t drawn = 0;
    const QImage rendered = solid(List, nullptr);
    EXPECT_EQ(solid(Mesh, &drawn), rendered);
    EXPECT_GT(drawn, 0u);
    EXPECT_EQ(mesh.DrawnBeside(), 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  // Without them the mesh draws beside the renderer again.
  std::size_t drawn = 0;
  EXPECT_EQ(frame(Mesh, 3, 0, 0, &drawn), unchanged);
  EXPECT_EQ(mesh.DrawnBeside(), drawn);
}

// Where the viewport has an offset the mesh draws within it, beside the renderer; a triangle
// across the viewport's edge (the renderer clips it, which moves pixels there), a corner not a
// number or far outside the window sends the triangles to the renderer. The frame is the list's
// either way, from the mesh and from its cull in ranges.
TEST_F(SolidMeshTest, AtTheViewportsEdgeAndBeyondItTheRendererDraws) {
  glDisable(GL_LIGHTING);
  struct Row {
    const char* what;
    std::array<GLint, 4> viewport;
    float eye, turnY;
    float strange;  // the coordinates x and y of one point of the ball's, 0 for none
    bool beside;    // the mesh draws every triangle itself
  };
  const float nan = std::nanf("");
  for (const Row& row : {Row{"the viewport's offset", {9, 6, 100, 76}, 3, 0, 0, true},
                         Row{"across the window's edges", {0, 0, kWidth, kHeight}, 1.2f, 50, 0, false},
                         Row{"across an offset viewport's edge", {30, 20, 60, 50}, 1.5f, 20, 0, false},
                         Row{"a point not a number", {0, 0, kWidth, kHeight}, 3, 0, nan, false},
                         Row{"a point far out", {0, 0, kWidth, kHeight}, 3, 0, 1e30f, false},
                         Row{"a point past the reach", {0, 0, kWidth, kHeight}, 3, 0, 1e5f, false}}) {
    SCOPED_TRACE(row.what);
    glViewport(row.viewport[0], row.viewport[1], row.viewport[2], row.viewport[3]);
    view3d::Figure fig = ball(90, 45, 1, 0.25f);
    // Its triangles then reach across the window.
    if (row.strange != 0) fig[10].vertices[12] = {row.strange, row.strange, 0};
    list = view3d::gfnCompileFigure([&] { return fig; }, false);
    mesh.Load(fig);
    const QImage rendered = frame(List, row.eye, row.turnY, 0);
    std::size_t drawn = 0;
    EXPECT_EQ(frame(Mesh, row.eye, row.turnY, 0, &drawn), rendered);
    if (row.beside) EXPECT_EQ(mesh.DrawnBeside(), drawn);
    else EXPECT_EQ(mesh.DrawnBeside(), 0u);
    EXPECT_EQ(frame(MeshInRanges, row.eye, row.turnY, 0), rendered);
    glDeleteLists(GLuint(list), 1);
  }
  glViewport(0, 0, kWidth, kHeight);
}

// A shaded sliver, long and a fraction of a pixel thin, its corners lit far apart (the colour's
// plane is steep across it), drawn beside the renderer within a level of the renderer's pixels.
TEST_F(SolidMeshTest, AShadedSliverIsWithinALevel) {
  struct Row {
    const char* what;
    std::vector<view3d::Vertex> corners;
  };
  for (const Row& row : {Row{"along a row", {{5.3f, 20.2f, 0}, {110.7f, 20.9f, 0}, {110.6f, 21.1f, 0}}},
                         Row{"steep", {{30.1f, 3.2f, 0}, {31.4f, 85.7f, 0}, {31.5f, 85.1f, 0}}},
                         Row{"a fan of slivers", {{10.2f, 10.1f, 0}, {100.3f, 60.4f, 0}, {100.4f, 60.2f, 0},
                                                  {100.9f, 61.3f, 0}, {101.2f, 60.1f, 0}}}}) {
    SCOPED_TRACE(row.what);
    view3d::Figure fig{{view3d::Primitive::TriangleStrip, 0.9f, 0.7f, 0.3f, "band", row.corners}};
    // Each corner's normal turned further from the light (on +z) than the one before it.
    for (std::size_t k = 0; k < row.corners.size(); ++k) {
      const float a = 0.45f * float(k);
      fig[0].normals.push_back({std::sin(a), 0, std::cos(a)});
    }
    fig[0].alpha = 0.75f;
    mesh.Load(fig);
    auto drawn = [&](bool fromMesh) {
      glClearColor(1, 1, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      inPixels([&] {
        if (fromMesh) {
          mesh.Draw();
          EXPECT_EQ(mesh.DrawnBeside(), mesh.Kept());
        } else {
          view3d::gsbEmitFigure(fig);
        }
      });
      glFinish();
      return mMain::gfnFrameImage();
    };
    const QImage rendered = drawn(false);
    ASSERT_GT(mesh.Cull(), 0u);
    EXPECT_LE(largestDifference(drawn(true), rendered), 1);
  }
}

// A triangle with a corner beyond the soft triangles' reach (where its corners' 256ths of a pixel
// would leave 32 bits: past 2^23 pixels the snap gives the least int) or not a number is left
// out, whatever else the call draws; one within the reach is drawn, its box the pixels it holds.
TEST(SoftTriangles, LeaveOutACornerBeyondTheirReach) {
  constexpr int kSide = 16;
  std::vector<std::uint8_t> bits(kSide * kSide * 4, 0);
  view3d::SoftTarget target;
  target.bits = bits.data();
  target.width = target.height = kSide;
  target.toX = target.toY = kSide - 1;
  target.blend = false;
  const float reach = view3d::kSoftReach;
  struct Row {
    const char* what;
    float x, y;  // the far corner
  };
  for (const Row& row : {Row{"just past the reach", std::nextafter(reach, 2 * reach), 8},
                         Row{"past 2^23 pixels", float(1 << 24), 8}, Row{"far below", 8, -float(1 << 30)},
                         Row{"not a number", std::nanf(""), 8}, Row{"infinite", 8, INFINITY}}) {
    SCOPED_TRACE(row.what);
    std::fill(bits.begin(), bits.end(), 0);
    // The first triangle reaches the far corner; the second covers the pixel centres from 2 to 5.
    const view3d::SoftCorner corners[] = {{2, 2, 1, 1, 1, 1},       {row.x, row.y, 1, 1, 1, 1}, {2, 12, 1, 1, 1, 1},
                                          {1.5f, 1.5f, 1, 1, 1, 1}, {5.5f, 1.5f, 1, 1, 1, 1},   {1.5f, 5.5f, 1, 1, 1, 1},
                                          {5.5f, 5.5f, 1, 1, 1, 1}};
    const std::uint32_t triangles[] = {0, 1, 2, 3, 4, 5, 5, 4, 6};
    const view3d::SoftBox box = view3d::gfnSoftTriangles(target, corners, triangles, 3, 1);
    EXPECT_EQ(std::vector<int>({box.fromX, box.fromY, box.toX, box.toY}), std::vector<int>({2, 2, 5, 5}));
    int drawn = 0;
    for (std::size_t k = 0; k < bits.size(); k += 4) drawn += bits[k] != 0;
    EXPECT_EQ(drawn, 16);
  }
}

// Every vertex of a ball's strips gets the ball's outward normal, its own direction from the
// centre: at the poles, where every strip meets, along the seam where the last strip meets the
// first, and on strips wound the other way (as a mirror copy winds them). Other primitives get no
// normals.
TEST(SmoothNormals, AreTheOutwardNormalsOfTheSurface) {
  view3d::Figure fig;
  constexpr int bands = 36, rings = 18;
  auto at = [](int b, int r) {
    const double lon = 2 * M_PI * b / bands, lat = M_PI * r / rings;
    return view3d::Vertex{float(std::sin(lat) * std::cos(lon)), float(std::cos(lat)), float(std::sin(lat) * std::sin(lon))};
  };
  for (int b = 0; b < bands; ++b) {
    view3d::Primitive p{view3d::Primitive::TriangleStrip, 1, 0, 0, "band", {}};
    for (int r = 0; r <= rings; ++r) {
      // Every third strip from the other edge first: its triangles wind the other way.
      const bool other = b % 3 == 1;
      p.vertices.push_back(at(other ? b + 1 : b, r));
      p.vertices.push_back(at(other ? b : b + 1, r));
    }
    fig.push_back(std::move(p));
  }
  fig.push_back({view3d::Primitive::LineStrip, 0, 0, 0, "strip", {{0, 0, 0}, {1, 1, 1}}});
  view3d::gsbSmoothNormals(fig);
  double worst = 0;
  for (const view3d::Primitive& p : fig) {
    if (p.kind != view3d::Primitive::TriangleStrip) {
      EXPECT_TRUE(p.normals.empty());
      continue;
    }
    ASSERT_TRUE(p.Shaded());
    for (std::size_t k = 0; k < p.vertices.size(); ++k) {
      const view3d::Vertex &v = p.vertices[k], &n = p.normals[k];
      worst = std::max({worst, std::abs(double(n.x) - v.x), std::abs(double(n.y) - v.y), std::abs(double(n.z) - v.z)});
    }
  }
  // The faces about a vertex of a 10-degree ball lean from its direction by a few degrees at most,
  // and their sum by far less.
  EXPECT_LT(worst, 0.01);
}

// Where two triangles meet at a point, the point's normal is the sum of their unit normals, each
// times its angle there: one triangle lies in the plane z = 1 with the angle a at the point, the
// other in the plane x = 1 with the angle b, so the normal is (b, 0, a) over its length. The
// angles run from sharp to obtuse; the far corners of each triangle have its own normal alone.
TEST(SmoothNormals, WeighTheTrianglesAboutAPointByTheirAngles) {
  struct Row {
    double a, b;  // degrees
  };
  for (const Row& row : {Row{10, 80}, Row{40, 120}, Row{170, 60}, Row{90, 45}, Row{20, 100}}) {
    SCOPED_TRACE(std::to_string(row.a) + " and " + std::to_string(row.b) + " degrees");
    const double a = row.a * M_PI / 180, b = row.b * M_PI / 180;
    const view3d::Vertex at{1, 1, 1};
    view3d::Figure fig;
    fig.push_back({view3d::Primitive::TriangleStrip, 1, 0, 0, "band",
                   {at, {2, 1, 1}, {float(1 + std::cos(a)), float(1 + std::sin(a)), 1}}});
    // Half as large, and wound the other way, as a mirror copy winds it.
    fig.push_back({view3d::Primitive::TriangleStrip, 1, 0, 0, "band",
                   {{1, float(1 + 0.5 * std::sin(b)), float(1 + 0.5 * std::cos(b))}, at, {1, 1, 1.5f}}});
    view3d::gsbSmoothNormals(fig);
    const double length = std::hypot(a, b);
    const view3d::Vertex& shared = fig[0].normals[0];
    EXPECT_NEAR(shared.x, b / length, 1e-6);
    EXPECT_NEAR(shared.y, 0, 1e-6);
    EXPECT_NEAR(shared.z, a / length, 1e-6);
    EXPECT_EQ(fig[1].normals[1], shared);
    for (int k : {1, 2}) {
      EXPECT_EQ(fig[0].normals[k], (view3d::Vertex{0, 0, 1}));
      EXPECT_EQ(fig[1].normals[2 * k - 2], (view3d::Vertex{1, 0, 0}));
    }
  }
}

// Points merge whatever strips hold them, before and after many points of their own: a ball of
// 10-degree cells, each cell a strip of its own, its upper half drawn before 3000 small triangles
// apart from each other (each facing away from the centre) and its lower half after them, gets the
// ball's outward normals (at the equator too), and each small triangle keeps its own.
TEST(SmoothNormals, MergeThePointsOfStripsCutAnyWay) {
  view3d::Figure fig;
  auto direction = [](double lon, double lat) {
    return std::array<double, 3>{std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon)};
  };
  constexpr int bands = 36, rings = 18;
  auto cells = [&](int from, int to) {
    auto at = [&](int b, int r) {
      const auto d = direction(2 * M_PI * b / bands, M_PI * r / rings);
      return view3d::Vertex{float(d[0]), float(d[1]), float(d[2])};
    };
    for (int r = from; r < to; ++r)
      for (int b = 0; b < bands; ++b)
        fig.push_back(
            {view3d::Primitive::TriangleStrip, 1, 0, 0, "cell", {at(b, r), at(b + 1, r), at(b, r + 1), at(b + 1, r + 1)}});
  };
  cells(0, rings / 2);
  constexpr int lone = 3000;
  for (int i = 0; i < lone; ++i) {
    // Spread over a sphere of radius 3, each in the plane across its direction.
    const double lon = 2.399963 * i, lat = std::acos(1 - 2 * (i + 0.5) / lone);
    const auto d = direction(lon, lat), east = std::array<double, 3>{-std::sin(lon), 0, std::cos(lon)};
    const std::array<double, 3> north = {d[1] * east[2] - d[2] * east[1], d[2] * east[0] - d[0] * east[2],
                                         d[0] * east[1] - d[1] * east[0]};
    auto corner = [&](double e, double n) {
      return view3d::Vertex{float(3 * d[0] + e * east[0] + n * north[0]), float(3 * d[1] + e * east[1] + n * north[1]),
                            float(3 * d[2] + e * east[2] + n * north[2])};
    };
    fig.push_back({view3d::Primitive::TriangleStrip, 1, 0, 0, "lone",
                   {corner(0, 0), corner(0.1, 0), corner(0, i % 2 ? 0.1 : -0.1)}});
  }
  cells(rings / 2, rings);
  view3d::gsbSmoothNormals(fig);
  double worstLone = 0, worstBall = 0;
  for (const view3d::Primitive& p : fig) {
    ASSERT_TRUE(p.Shaded());
    const bool isLone = p.part == "lone";
    for (std::size_t k = 0; k < p.vertices.size(); ++k) {
      // A small triangle's normal is its direction from the centre, its first corner over 3; a
      // point of the ball's is its own direction.
      const view3d::Vertex &n = p.normals[k], &toward = isLone ? p.vertices[0] : p.vertices[k];
      const double scale = isLone ? 1.0 / 3 : 1;
      double& worst = isLone ? worstLone : worstBall;
      worst = std::max({worst, std::abs(n.x - scale * toward.x), std::abs(n.y - scale * toward.y),
                        std::abs(n.z - scale * toward.z)});
    }
  }
  EXPECT_LT(worstLone, 1e-5);
  // One cell alone leans from a vertex's direction by several degrees.
  EXPECT_LT(worstBall, 0.01);
}

// Only a figure of triangle strips in one colour becomes a mesh; the view draws any other figure
// from its list.
TEST_F(SolidMeshTest, OtherFiguresGiveNoMesh) {
  view3d::Figure lines = ball(8, 4, 1, 1);
  lines[3].kind = view3d::Primitive::LineStrip;
  view3d::Figure twoColours = ball(8, 4, 1, 0.25f);
  twoColours[5].red = 0;
  view3d::Figure twoAlphas = ball(8, 4, 1, 0.25f);
  twoAlphas[2].alpha = 0.5f;
  view3d::Figure partlyShaded = ball(8, 4, 1, 0.25f);
  view3d::gsbSmoothNormals(partlyShaded);
  partlyShaded[4].normals.clear();
  for (const view3d::Figure* fig : {&lines, &twoColours, &twoAlphas, &partlyShaded}) {
    mesh.Load(*fig);
    EXPECT_TRUE(mesh.Empty());
    EXPECT_EQ(mesh.Draw(), 0u);
  }
  mesh.Load(ball(8, 4, 1, 0.25f));
  EXPECT_EQ(mesh.Triangles(), 8u * 2 * 4);
}

}  // namespace
