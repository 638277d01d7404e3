#include "view3d/mMain.h"

#include "view3d/SoftTriangles.h"

#include "platform/LargeBlocks.h"
#include "platform/MsgBox.h"
#include "platform/Surface.h"

#define VIEW3D_RAW_GL
#include "view3d/GlRoute.h"

#include <GL/osmesa.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <set>
#include <vector>

namespace mMain {

long ViewWidth = 0;
long ViewHeight = 0;
long PenStyle = 0;
long PenWidth = 1;
long PenColor = 0xFFFFFF;
PixelFormatDescriptor PixelFormatRequest;

namespace {

// Blue, green, red and a fourth byte that is not shown: in memory the layout of a 32-bit QImage,
// so that a frame goes onto the canvas without a conversion.
constexpr int kBytesPerPixel = 4;

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bits;  // rows top-down
};

struct PenObject {
  long style = 0;
  long width = 1;
  long color = 0;
};

struct DeviceContext {
  Bitmap initialBitmap{1, 1, std::vector<unsigned char>(kBytesPerPixel, 0)};
  Bitmap* bitmap = &initialBitmap;
  PenObject initialPen;
  PenObject* pen = &initialPen;
  long textColor = 0;
  bool transparentText = false;
  int pixelFormat = 0;
};

QPointer<platform::PictureBox> ScreenDC;
std::unique_ptr<DeviceContext> MemoryDC;
Bitmap* InitialBitmap = nullptr;
std::unique_ptr<Bitmap> DibSection;
OSMesaContext GLContext = nullptr;
// A released context waits for the process's next view: a context made anew costs the renderer
// its set-up and the compilation of each shader that the views' state asks for, again at every
// view. Only one context exists at a time, in use or waiting; from its first use on it keeps its
// defaults on its attribute stacks. Every list and buffer name made through view3d::gl is noted,
// whatever number GL gave it, and a released context deletes them all.
OSMesaContext SpareContext = nullptr;
int ContextDepthBits = 0;
bool DefaultsKept = false;
std::set<GLuint> ListsMade, BuffersMade;
// The box of the pixels drawn into the bitmap beside GL since GL last had them.
view3d::SoftBox DrawnBeside;
PenObject* InitialPen = nullptr;
std::unique_ptr<PenObject> CurrentPen;
std::set<Step> forced;

bool fails(Step step) { return forced.count(step) != 0; }

// The one pixel format of this platform: RGBA with 8 bits a colour, drawn into a bitmap by
// software OpenGL; the depth buffer as requested (16, 24 or 32 bits).
constexpr int kOnlyFormat = 1;

int ChoosePixelFormat(const PixelFormatDescriptor& request) {
  if (fails(Step::ChoosePixelFormat)) return 0;
  if (request.pixelType != 0 || (request.flags & kSupportOpenGL) == 0) return 0;
  return kOnlyFormat;
}

bool SetPixelFormat(DeviceContext& dc, int format) {
  if (fails(Step::SetPixelFormat)) return false;
  if (dc.pixelFormat != 0 && dc.pixelFormat != format) return false;  // set once per context
  dc.pixelFormat = format;
  return true;
}

void DescribePixelFormat(int format, PixelFormatDescriptor& out) {
  const std::uint8_t depth = out.depthBits >= 32 ? 32 : out.depthBits > 16 ? 24 : 16;
  out = PixelFormatDescriptor{};
  out.size = sizeof(PixelFormatDescriptor);
  out.version = 1;
  out.flags = kDrawToBitmap | kSupportGDI | kSupportOpenGL;
  if (fails(Step::DescribeNeedsSystemPalette)) out.flags |= kNeedSystemPalette;
  out.pixelType = 0;
  out.colorBits = 24;
  out.redBits = out.greenBits = out.blueBits = 8;
  out.redShift = 0;
  out.greenShift = 8;
  out.blueShift = 16;
  out.depthBits = depth;
  (void)format;
}

void DestroyContext(OSMesaContext& context) {
  if (!context) return;
  OSMesaDestroyContext(context);
  context = nullptr;
  DefaultsKept = false;
  ListsMade.clear();
  BuffersMade.clear();
}

OSMesaContext CreateContext(int depthBits) {
  if (fails(Step::CreateContext)) return nullptr;
  if (SpareContext && ContextDepthBits == depthBits) {
    OSMesaContext kept = SpareContext;
    SpareContext = nullptr;
    return kept;
  }
  DestroyContext(SpareContext);
  ContextDepthBits = depthBits;
  return OSMesaCreateContextExt(OSMESA_BGRA, depthBits, 0, 0, nullptr);
}

bool MakeCurrentOn(OSMesaContext context, Bitmap& bitmap) {
  if (fails(Step::MakeCurrent)) return false;
  if (MemoryDC && &bitmap != MemoryDC->bitmap) DrawnBeside = view3d::SoftBox{};
  if (OSMesaMakeCurrent(context, bitmap.bits.data(), GL_UNSIGNED_BYTE, bitmap.width, bitmap.height) != GL_TRUE)
    return false;
  // The top row first, as the canvas's image holds it: a frame is copied row for row.
  OSMesaPixelStore(OSMESA_Y_UP, 0);
  return true;
}

// The context just made current on its first bitmap starts as a fresh one: its first use keeps
// its defaults; a waiting context used again has them, and takes the viewport and scissor box
// that a fresh one takes from its first bitmap.
void StartContext(const Bitmap& bitmap) {
  if (!DefaultsKept) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    DefaultsKept = true;
    return;
  }
  glViewport(0, 0, bitmap.width, bitmap.height);
  glScissor(0, 0, bitmap.width, bitmap.height);
}

// Puts the current context back to its defaults, without the lists and buffers of its views.
// False where that cannot be done (a list still open): the context is then not used again.
bool ResetContext() {
  if (!DefaultsKept) return false;
  GLint open = 0;
  glGetIntegerv(GL_LIST_INDEX, &open);
  if (open != 0) return false;
  for (GLuint list : ListsMade) glDeleteLists(list, 1);
  ListsMade.clear();
  const std::vector<GLuint> buffers(BuffersMade.begin(), BuffersMade.end());
  if (!buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
  BuffersMade.clear();
  for (auto [mode, depthOf] : {std::pair{GL_TEXTURE, GL_TEXTURE_STACK_DEPTH}, std::pair{GL_PROJECTION, GL_PROJECTION_STACK_DEPTH},
                               std::pair{GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH}}) {
    glMatrixMode(mode);
    GLint depth = 1;
    glGetIntegerv(depthOf, &depth);
    for (; depth > 1; --depth) glPopMatrix();
    glLoadIdentity();
  }
  // The last pop of each stack restores the defaults, which are kept again at once.
  GLint depth = 0;
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
  for (; depth > 0; --depth) glPopAttrib();
  glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
  for (; depth > 0; --depth) glPopClientAttrib();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  // A fresh context has no error recorded.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  return true;
}

// The bitmap's pixels as an image that shares them (valid while the bitmap lives).
QImage sharedImage(const Bitmap& b) {
  return QImage(b.bits.data(), b.width, b.height, b.width * kBytesPerPixel, QImage::Format_RGB32);
}

// The bitmap that a selection replaces.
Bitmap* Select(DeviceContext& dc, Bitmap* bitmap) {
  Bitmap* old = dc.bitmap;
  dc.bitmap = bitmap;
  return old;
}

// The image-size field of the bitmap header: width x height x 24 / 8, formed in signed 32-bit
// arithmetic. False where that product leaves the range.
bool HeaderFits(long width, long height) {
  const long long bits = static_cast<long long>(width) * height * 24;
  return bits <= INT_MAX && bits >= INT_MIN;
}

std::unique_ptr<Bitmap> CreateDIBSection(long width, long height) {
  if (fails(Step::CreateDIBSection)) return nullptr;
  if (width < 1 || height < 1 || !HeaderFits(width, height)) return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->width = static_cast<int>(width);
  bitmap->height = static_cast<int>(height);
  try {
    bitmap->bits.assign(static_cast<size_t>(width) * height * kBytesPerPixel, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return bitmap;
}

void RestoreArrow() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace

bool gfnCreateDIB(long& width, long& height) {
  if (!MemoryDC) return false;
  DibSection = CreateDIBSection(width, height);
  if (!DibSection) return false;
  InitialBitmap = Select(*MemoryDC, DibSection.get());
  return true;
}

bool gfnResizeDIB(long& width, long& height) {
  if (!MemoryDC) return false;
  // Only a bitmap that an earlier selection replaced goes back, so that a second resize after a
  // failed one never deletes the initial bitmap.
  if (InitialBitmap) {
    Select(*MemoryDC, InitialBitmap);
    InitialBitmap = nullptr;
  }
  DibSection.reset();
  std::unique_ptr<Bitmap> fresh = CreateDIBSection(width, height);
  // A section that the GL context cannot draw into counts as one that cannot be made.
  bool ok = fresh && (!GLContext || MakeCurrentOn(GLContext, *fresh));
  if (ok) {
    DibSection = std::move(fresh);
    InitialBitmap = Select(*MemoryDC, DibSection.get());
  } else if (GLContext) {
    // The context never keeps drawing into the section that was just deleted.
    MakeCurrentOn(GLContext, *MemoryDC->bitmap);
  }
  return ok;
}

bool gfnSetPixelFormat() {
  PixelFormatRequest.size = sizeof(PixelFormatDescriptor);
  PixelFormatRequest.version = 1;
  PixelFormatRequest.flags = kDrawToBitmap | kSupportGDI | kSupportOpenGL;
  PixelFormatRequest.pixelType = 0;
  PixelFormatRequest.colorBits = 24;
  PixelFormatRequest.depthBits = 16;
  PixelFormatRequest.layerType = 0;

  const int format = ChoosePixelFormat(PixelFormatRequest);
  if (format == 0) {
    platform::MsgBox(QStringLiteral("ChoosePixelFormat failed"));
    return false;
  }
  if (!SetPixelFormat(*MemoryDC, format)) return false;
  DescribePixelFormat(format, PixelFormatRequest);
  if (PixelFormatRequest.flags & kNeedSystemPalette) return false;
  GLContext = CreateContext(PixelFormatRequest.depthBits);
  if (!GLContext) {
    platform::MsgBox(QStringLiteral("OpenGL Context Error"));
    return false;
  }
  if (!MakeCurrentOn(GLContext, *MemoryDC->bitmap)) {
    platform::MsgBox(QStringLiteral("Error:wglMakeCurrent Failed"));
    return false;
  }
  StartContext(*MemoryDC->bitmap);
  return true;
}

bool gfnInitGLContext(platform::PictureBox& canvas) {
  // The software renderer takes and frees many megabytes of scene memory in every frame of a
  // large web, and a view's build its lists, buffers and figures.
  platform::KeepLargeBlocks();
  bool ok = false;
  try {
    ScreenDC = &canvas;
    if (!fails(Step::CreateMemoryDC)) MemoryDC = std::make_unique<DeviceContext>();
    if (MemoryDC) {
      long width = canvas.width();
      long height = canvas.height();
      if (gfnCreateDIB(width, height) && gfnSetPixelFormat()) {
        MemoryDC->transparentText = true;
        PenColor = 0xFFFFFF;
        PenWidth = 1;
        gsbSetPenStyle(0);
        ok = true;
      }
    }
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    RestoreArrow();
    // A failed creation releases what it made, so that nothing is left for a later release to
    // free twice.
    gsbReleaseGL();
  }
  return ok;
}

void gsbReleaseGL() {
  DrawnBeside = view3d::SoftBox{};
  // The context waits for the next view, back to its defaults, unless they cannot be restored.
  if (GLContext && MemoryDC && MakeCurrentOn(GLContext, *MemoryDC->bitmap) && ResetContext()) {
    SpareContext = GLContext;
    GLContext = nullptr;
  }
  OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
  DestroyContext(GLContext);
  if (InitialBitmap && MemoryDC) {
    Select(*MemoryDC, InitialBitmap);
    InitialBitmap = nullptr;
  }
  DibSection.reset();
  if (InitialPen && MemoryDC) {
    MemoryDC->pen = InitialPen;
    InitialPen = nullptr;
  }
  CurrentPen.reset();
  MemoryDC.reset();
  ScreenDC = nullptr;
}

void gsbSetPenStyle(long style) {
  PenStyle = style < 0 ? 0 : style > 6 ? 6 : style;
  gsbApplyPen();
}

void gsbApplyPen() {
  if (!MemoryDC) return;
  MemoryDC->textColor = PenColor;
  auto pen = std::make_unique<PenObject>(PenObject{PenStyle, PenWidth, PenColor});
  PenObject* replaced = MemoryDC->pen;
  MemoryDC->pen = pen.get();
  if (!InitialPen) InitialPen = replaced;
  CurrentPen = std::move(pen);  // deletes the previous pen
}

bool gfnMakeCurrent() {
  if (!GLContext || !MemoryDC) return false;
  return MakeCurrentOn(GLContext, *MemoryDC->bitmap);
}

QImage gfnFrameImage() {
  if (!MemoryDC) return {};
  return sharedImage(*MemoryDC->bitmap).copy();
}

unsigned char* gfnBitmapBits(int& width, int& height) {
  if (!MemoryDC || !GLContext) return nullptr;
  Bitmap& b = *MemoryDC->bitmap;
  width = b.width;
  height = b.height;
  return b.bits.data();
}

void gsbDrewBesideGL(int fromX, int fromY, int toX, int toY) { DrawnBeside.Add({fromX, fromY, toX, toY}); }

void gsbGiveDrawnToGL() {
  const view3d::SoftBox d = DrawnBeside;
  DrawnBeside = view3d::SoftBox{};
  if (d.Empty() || !MemoryDC || !GLContext) return;
  // A list being compiled draws nothing (and would keep the pixels as one of its commands): the
  // note waits for the call that draws.
  GLint open = 0;
  glGetIntegerv(GL_LIST_INDEX, &open);
  if (open != 0) {
    DrawnBeside = d;
    return;
  }
  const Bitmap& b = *MemoryDC->bitmap;
  const int fromX = std::max(d.fromX, 0), fromY = std::max(d.fromY, 0);
  const int toX = std::min(d.toX, b.width - 1), toY = std::min(d.toY, b.height - 1);
  if (fromX > toX || fromY > toY) return;
  // Whatever GL drew since reaches the bitmap first; if it drew anything, the bitmap then holds
  // GL's frame, and handing that back changes nothing.
  glFinish();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  for (GLenum cap : {GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_FOG,
                     GL_TEXTURE_1D, GL_TEXTURE_2D, GL_COLOR_LOGIC_OP, GL_DITHER})
    glDisable(cap);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, b.width);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  // The bitmap's rows run downwards: the box's top row first, drawn down from the box's top.
  glPixelZoom(1, -1);
  glWindowPos2i(fromX, toY + 1);
  glDrawPixels(toX - fromX + 1, toY - fromY + 1, GL_BGRA, GL_UNSIGNED_BYTE,
               b.bits.data() + (std::size_t(b.height - 1 - toY) * b.width + fromX) * kBytesPerPixel);
  glPopClientAttrib();
  glPopAttrib();
}

}  // namespace mMain

namespace view3d::gl {

void CallList(GLuint list) {
  mMain::gsbGiveDrawnToGL();
  glCallList(list);
}

void Clear(GLbitfield mask) {
  mMain::gsbGiveDrawnToGL();
  glClear(mask);
}

void DrawArrays(GLenum mode, GLint first, GLsizei count) {
  mMain::gsbGiveDrawnToGL();
  glDrawArrays(mode, first, count);
}

void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  mMain::gsbGiveDrawnToGL();
  glDrawElements(mode, count, type, indices);
}

GLuint GenList() {
  const GLuint list = glGenLists(1);
  if (list) mMain::ListsMade.insert(list);
  return list;
}

void DeleteList(GLuint list) {
  glDeleteLists(list, 1);
  mMain::ListsMade.erase(list);
}

GLuint GenBuffer() {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  if (buffer) mMain::BuffersMade.insert(buffer);
  return buffer;
}

void DeleteBuffer(GLuint buffer) {
  glDeleteBuffers(1, &buffer);
  mMain::BuffersMade.erase(buffer);
}

}  // namespace view3d::gl

namespace mMain {

void gsbCopyFrame() {
  DrawnBeside = view3d::SoftBox{};
  if (!MemoryDC || !ScreenDC) return;
  const Bitmap& b = *MemoryDC->bitmap;
  const int w = static_cast<int>(std::min<long>(ViewWidth, b.width));
  const int h = static_cast<int>(std::min<long>(ViewHeight, b.height));
  if (w < 1 || h < 1) return;
  // The upper left w x h pixels, shared rather than copied; the painter copies them row for row.
  const QImage frame(b.bits.data(), w, h, b.width * kBytesPerPixel, QImage::Format_RGB32);
  QPainter& p = ScreenDC->surface().Target().Painter();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(QPoint(0, 0), frame);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  ScreenDC->update();
}

Snapshot gfnState() {
  Snapshot s;
  s.memoryDC = MemoryDC != nullptr;
  s.glContext = GLContext != nullptr;
  s.dibSection = DibSection != nullptr;
  if (MemoryDC) {
    s.initialBitmapSelected = MemoryDC->bitmap == &MemoryDC->initialBitmap;
    s.bitmapWidth = MemoryDC->bitmap->width;
    s.bitmapHeight = MemoryDC->bitmap->height;
    s.textColor = MemoryDC->textColor;
    s.transparentText = MemoryDC->transparentText;
    s.penStyle = MemoryDC->pen->style;
  }
  s.currentPen = CurrentPen != nullptr;
  s.initialPen = InitialPen != nullptr;
  return s;
}

void ForceFailure(Step step) { forced.insert(step); }
void ClearForcedFailures() { forced.clear(); }

}  // namespace mMain
