#include "GLFixture.h"

#define VIEW3D_RAW_GL
#include "view3d/GlRoute.h"

#include <QCursor>
#include <QGuiApplication>

#include <vector>

namespace {

using mMain::Step;

TEST_F(GLContextTest, CreationBindsAContextToABitmapOfTheCanvasSize) {
  ASSERT_TRUE(init());
  const mMain::Snapshot s = mMain::gfnState();
  EXPECT_TRUE(s.memoryDC && s.glContext && s.dibSection);
  EXPECT_EQ(s.bitmapWidth, 64);
  EXPECT_EQ(s.bitmapHeight, 48);
  EXPECT_TRUE(s.transparentText);
  EXPECT_EQ(s.textColor, 0xFFFFFF);
  EXPECT_EQ(s.penStyle, 0);
  EXPECT_TRUE(s.currentPen && s.initialPen);
  GLint depth = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  EXPECT_EQ(depth, 16);
  // The request keeps what the description of the chosen format wrote into it.
  EXPECT_EQ(mMain::PixelFormatRequest.greenShift, 8);
  EXPECT_EQ(mMain::PixelFormatRequest.flags, 0x38u);
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
}

// Rows are stored bottom-up, and the frame lands on the canvas the right way up: a green bottom
// row drawn by GL is the canvas's bottom row.
TEST_F(GLContextTest, FrameCopyPutsTheViewSizeOntoTheCanvasUpright) {
  ASSERT_TRUE(init());
  ASSERT_TRUE(mMain::gfnMakeCurrent());
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 64, 1);  // GL's row 0 is the bottom row
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glFinish();

  const QImage frame = mMain::gfnFrameImage();
  EXPECT_EQ(frame.pixelColor(0, 47), QColor(0, 255, 0));
  EXPECT_EQ(frame.pixelColor(0, 0), QColor(255, 0, 0));

  canvas->surface().Cls();
  mMain::ViewWidth = 32;  // only this much is copied
  mMain::ViewHeight = 48;
  mMain::gsbCopyFrame();
  const QImage shown = canvas->Picture();
  EXPECT_EQ(shown.pixelColor(10, 47), QColor(0, 255, 0));
  EXPECT_EQ(shown.pixelColor(10, 0), QColor(255, 0, 0));
  EXPECT_NE(shown.pixelColor(40, 0), QColor(255, 0, 0));
}

TEST_F(GLContextTest, PenStyleIsClampedToSolidAndInsideFrame) {
  ASSERT_TRUE(init());
  const struct {
    long asked, kept;
  } cases[] = {{-3, 0}, {9, 6}, {4, 4}};
  for (const auto& c : cases) {
    mMain::gsbSetPenStyle(c.asked);
    EXPECT_EQ(mMain::PenStyle, c.kept) << c.asked;
    EXPECT_EQ(mMain::gfnState().penStyle, c.kept) << c.asked;
  }
}

TEST_F(GLContextTest, ResizeReplacesTheBitmapAndRefusesSizesThatCannotBeMade) {
  ASSERT_TRUE(init());
  long w = 120, h = 90;
  EXPECT_TRUE(mMain::gfnResizeDIB(w, h));
  EXPECT_EQ(mMain::gfnState().bitmapWidth, 120);
  GLint viewport[4];
  glViewport(0, 0, 120, 90);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 120);

  // 10000 x 8948 is 89,480,000 pixels, past the 89,478,485 that the header's signed 32-bit image
  // size holds; 0 is no bitmap at all.
  const struct {
    long w, h;
  } refused[] = {{10000, 8948}, {100, 0}, {-5, 10}};
  for (const auto& r : refused) {
    long rw = r.w, rh = r.h;
    EXPECT_FALSE(mMain::gfnResizeDIB(rw, rh)) << r.w << " x " << r.h;
    const mMain::Snapshot s = mMain::gfnState();
    EXPECT_TRUE(s.initialBitmapSelected);
    EXPECT_TRUE(s.glContext);
    EXPECT_EQ(s.bitmapWidth, 1);
  }
  // The context still draws, and the next resize works again.
  EXPECT_TRUE(mMain::gfnMakeCurrent());
  w = 30;
  h = 20;
  EXPECT_TRUE(mMain::gfnResizeDIB(w, h));
  ASSERT_TRUE(mMain::gfnMakeCurrent());
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  EXPECT_EQ(mMain::gfnFrameImage().pixelColor(29, 19), QColor(0, 0, 255));
}

struct FailureCase {
  const char* name;
  Step step;
  const char* message;  // nullptr: fails silently
};

class CreationFailureTest : public GLContextTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CreationFailureTest, FailsWithItsMessageAndLeavesNothingBehind) {
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  mMain::ForceFailure(GetParam().step);
  EXPECT_FALSE(init());
  const auto& log = platform::MsgBoxScript::Log();
  if (GetParam().message) {
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].prompt, QString::fromLatin1(GetParam().message));
    EXPECT_EQ(log[0].style, 0);
  } else {
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  const mMain::Snapshot s = mMain::gfnState();
  EXPECT_FALSE(s.memoryDC || s.glContext || s.dibSection || s.currentPen || s.initialPen);
  EXPECT_FALSE(mMain::gfnMakeCurrent());

  // Once the fault is gone a creation works again.
  mMain::ClearForcedFailures();
  EXPECT_TRUE(init());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CreationFailureTest,
    ::testing::Values(FailureCase{"NoMemoryContext", Step::CreateMemoryDC, nullptr},
                      FailureCase{"NoBitmap", Step::CreateDIBSection, nullptr},
                      FailureCase{"NoPixelFormat", Step::ChoosePixelFormat, "ChoosePixelFormat failed"},
                      FailureCase{"FormatRefused", Step::SetPixelFormat, nullptr},
                      FailureCase{"NeedsSystemPalette", Step::DescribeNeedsSystemPalette, nullptr},
                      FailureCase{"NoContext", Step::CreateContext, "OpenGL Context Error"},
                      FailureCase{"NotCurrent", Step::MakeCurrent, "Error:wglMakeCurrent Failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLContextTest, ASecondReleaseDoesNothingAndANewContextFollows) {
  ASSERT_TRUE(init());
  mMain::gsbReleaseGL();
  mMain::gsbReleaseGL();
  const mMain::Snapshot s = mMain::gfnState();
  EXPECT_FALSE(s.memoryDC || s.glContext || s.dibSection || s.currentPen || s.initialPen);
  long w = 10, h = 10;
  EXPECT_FALSE(mMain::gfnResizeDIB(w, h));
  mMain::gsbCopyFrame();  // nothing to copy, nothing breaks
  EXPECT_TRUE(mMain::gfnFrameImage().isNull());
  ASSERT_TRUE(init());
  EXPECT_TRUE(mMain::gfnMakeCurrent());
}

// A context made after a release may be the released one: whatever its view left behind, it starts
// as GL's defaults have it, at the size of its new canvas, without the old lists and buffers (a
// list made after an earlier one was deleted among them, whatever name GL gave it).
TEST_F(GLContextTest, AContextAfterAReleaseStartsWithGLsDefaults) {
  ASSERT_TRUE(init());
  long w = 300, h = 200;
  ASSERT_TRUE(mMain::gfnResizeDIB(w, h));
  ASSERT_TRUE(mMain::gfnMakeCurrent());
  // What a view leaves: its state, figures, buffers and pushed matrices and attributes.
  glViewport(10, 10, 300, 200);
  glScissor(5, 5, 20, 20);
  for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING, GL_LIGHT0, GL_SCISSOR_TEST}) glEnable(cap);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glClearColor(1, 1, 1, 1);
  glShadeModel(GL_FLAT);
  glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  std::vector<GLuint> lists;
  for (int k = 0; k < 3; ++k) {
    lists.push_back(view3d::gl::GenList());
    glNewList(lists.back(), GL_COMPILE);
    glEndList();
  }
  view3d::gl::DeleteList(lists[0]);
  lists.push_back(view3d::gl::GenList());
  glNewList(lists.back(), GL_COMPILE);
  glEndList();
  const GLuint buffer = view3d::gl::GenBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const float points[3] = {1, 2, 3};
  glBufferData(GL_ARRAY_BUFFER, sizeof points, points, GL_STATIC_DRAW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glOrtho(-1, 1, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glRotatef(30, 0, 0, 1);
  glPushAttrib(GL_ENABLE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  mMain::gsbReleaseGL();

  canvas->resize(50, 40);
  ASSERT_TRUE(init());
  ASSERT_TRUE(mMain::gfnMakeCurrent());
  for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING, GL_LIGHT0, GL_SCISSOR_TEST})
    EXPECT_FALSE(glIsEnabled(cap)) << cap;
  const struct {
    GLenum name;
    std::vector<GLint> value;
  } integers[] = {{GL_VIEWPORT, {0, 0, 50, 40}},
                  {GL_SCISSOR_BOX, {0, 0, 50, 40}},
                  {GL_COLOR_WRITEMASK, {1, 1, 1, 1}},
                  {GL_SHADE_MODEL, {GL_SMOOTH}},
                  {GL_MATRIX_MODE, {GL_MODELVIEW}},
                  {GL_PROJECTION_STACK_DEPTH, {1}},
                  {GL_ARRAY_BUFFER_BINDING, {0}},
                  {GL_VERTEX_ARRAY, {0}}};
  for (const auto& c : integers) {
    std::vector<GLint> got(c.value.size(), -1);
    glGetIntegerv(c.name, got.data());
    EXPECT_EQ(got, c.value) << c.name;
  }
  const std::vector<GLfloat> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const struct {
    GLenum name;
    std::vector<GLfloat> value;
  } floats[] = {{GL_COLOR_CLEAR_VALUE, {0, 0, 0, 0}},
                {GL_CURRENT_COLOR, {1, 1, 1, 1}},
                {GL_MODELVIEW_MATRIX, identity},
                {GL_PROJECTION_MATRIX, identity}};
  for (const auto& c : floats) {
    std::vector<GLfloat> got(c.value.size(), -1);
    glGetFloatv(c.name, got.data());
    EXPECT_EQ(got, c.value) << c.name;
  }
  GLfloat light[4] = {};
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, light);
  EXPECT_EQ(std::vector<GLfloat>(light, light + 4), std::vector<GLfloat>({1, 1, 1, 1}));
  for (GLuint list : lists) EXPECT_FALSE(glIsList(list)) << list;
  EXPECT_FALSE(glIsBuffer(buffer));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // A clear fills the whole new bitmap.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  const QImage frame = mMain::gfnFrameImage();
  ASSERT_EQ(frame.size(), QSize(50, 40));
  EXPECT_EQ(frame.pixelColor(0, 0), QColor(0, 0, 255));
  EXPECT_EQ(frame.pixelColor(49, 39), QColor(0, 0, 255));
}

}  // namespace
