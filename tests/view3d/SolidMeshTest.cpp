#include "GLFixture.h"
#include "view3d/Figures.h"
#include "view3d/SolidMesh.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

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
  }
  void TearDown() override {
    mesh.Clear();
    GLContextTest::TearDown();
  }
  // One frame from the eye at (0, 0, eye) turned by the angles, of the list or of the mesh.
  QImage frame(bool fromMesh, float eye, float turnY, float turnX, std::size_t* drawn = nullptr) {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, eye, 0, 0, 0, 0, 1, 0);
    glRotatef(turnY, 0, 1, 0);
    glRotatef(turnX, 1, 0, 0);
    if (fromMesh) {
      const std::size_t n = mesh.Draw();
      if (drawn) *drawn = n;
    } else {
      glCallList(static_cast<GLuint>(list));
    }
    glFinish();
    return mMain::gfnFrameImage();
  }
  static constexpr int kWidth = 120, kHeight = 90;
  view3d::SolidMesh mesh;
  long list = 0;
};

// The mesh draws the same pixels as the figure's display list from far, near, and with the eye
// inside the ball (corners behind the eye's plane), and leaves triangles out only where they are
// smaller than a pixel.
TEST_F(SolidMeshTest, AFrameFromTheMeshEqualsTheListsFrame) {
  const view3d::Figure fig = ball(360, 180, 1, 0.25f);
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
    const QImage whole = frame(false, row.eye, row.turnY, row.turnX);
    std::size_t drawn = 0;
    const QImage fromMesh = frame(true, row.eye, row.turnY, row.turnX, &drawn);
    EXPECT_EQ(fromMesh, whole);
    if (row.fewer) EXPECT_LT(drawn, mesh.Triangles() / 2);
    EXPECT_GT(drawn, 0u);
  }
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
  for (const view3d::Figure* fig : {&lines, &twoColours, &twoAlphas}) {
    mesh.Load(*fig);
    EXPECT_TRUE(mesh.Empty());
    EXPECT_EQ(mesh.Draw(), 0u);
  }
  mesh.Load(ball(8, 4, 1, 0.25f));
  EXPECT_EQ(mesh.Triangles(), 8u * 2 * 4);
}

}  // namespace
