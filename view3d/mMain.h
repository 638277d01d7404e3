#pragma once
// mMain: the one off-screen OpenGL rendering context of a program's 3-D view.
//
// The view does not draw into a window. It renders with legacy OpenGL and GLU (OSMesa, software)
// into a bitmap that this module owns, and after every frame copies the bitmap onto the picture box
// it was made for (the "canvas", named by the caller of gfnInitGLContext). The pieces keep the
// names of the old device-context model so that the 3-D views read as they were specified:
// - MemoryDC, a memory device context: holds one selected bitmap (a 1 x 1 initial bitmap until a
//   DIB section is selected), a pen, a text colour and the pixel format that was set on it;
// - DibSection, the bitmap the frame is rendered into: 4 bytes a pixel (blue, green, red, unused:
//   a 32-bit QImage's layout), the top row first, so that a frame reaches the canvas by a plain
//   copy of its rows;
// - GLContext, the OSMesa context, made current on whatever bitmap MemoryDC holds.
// All of it is module state: one rendering context per process, used on the UI thread only.
// The viewer (Glimpser) and the comparison tool link this module; nothing else does.
#include <QImage>
#include <cstdint>

namespace platform {
class PictureBox;
}

namespace mMain {

// The 40-byte pixel-format descriptor that the request and the description share.
struct PixelFormatDescriptor {
  std::uint16_t size = 0;
  std::uint16_t version = 0;
  std::uint32_t flags = 0;
  std::uint8_t pixelType = 0;
  std::uint8_t colorBits = 0;
  std::uint8_t redBits = 0, redShift = 0, greenBits = 0, greenShift = 0, blueBits = 0, blueShift = 0;
  std::uint8_t alphaBits = 0, alphaShift = 0;
  std::uint8_t accumBits = 0, accumRedBits = 0, accumGreenBits = 0, accumBlueBits = 0,
               accumAlphaBits = 0;
  std::uint8_t depthBits = 0, stencilBits = 0, auxBuffers = 0, layerType = 0, reserved = 0;
  std::uint32_t layerMask = 0, visibleMask = 0, damageMask = 0;
};
static_assert(sizeof(PixelFormatDescriptor) == 40);

inline constexpr std::uint32_t kDrawToBitmap = 0x08;
inline constexpr std::uint32_t kSupportGDI = 0x10;
inline constexpr std::uint32_t kSupportOpenGL = 0x20;
inline constexpr std::uint32_t kNeedSystemPalette = 0x100;

// Size in pixels of the 3-D view as last given to the view's reshape; a frame copies this many
// pixels. 0 until the first reshape.
extern long ViewWidth;
extern long ViewHeight;
// Pen and text colour of MemoryDC: style 0 (solid) to 6 (inside frame), width in pixels, colour
// &HBBGGRR.
extern long PenStyle;
extern long PenWidth;
extern long PenColor;
// The request handed to the pixel-format choice; kept between calls.
extern PixelFormatDescriptor PixelFormatRequest;

// Makes the memory device context, the first DIB section (the canvas's inner size in pixels), the
// pixel format and the GL context, and makes the context current. False after any failure, with the
// mouse pointer back to the default arrow; a failed creation leaves nothing behind. The canvas
// must outlive the context (until gsbReleaseGL).
bool gfnInitGLContext(platform::PictureBox& canvas);
// The first DIB section of width x height pixels, selected into MemoryDC.
bool gfnCreateDIB(long& width, long& height);
// Replaces the DIB section by one of the new size; the GL context stays and draws into it. False
// when no section of that size can be made (below 1 pixel, past the 32-bit image-size limit of the
// bitmap header, more than the memory holds, or one the GL context refuses): MemoryDC then holds
// its initial bitmap and the context draws there. Never throws.
bool gfnResizeDIB(long& width, long& height);
// Sets the pixel format on MemoryDC and makes a GL context current on it ("ChoosePixelFormat
// failed", "OpenGL Context Error", "Error:wglMakeCurrent Failed").
bool gfnSetPixelFormat();
// Releases the context and everything the module made; each handle then counts as none, so a
// second call does nothing. The context itself, back to GL's defaults and without its lists and
// buffers, waits for the process's next creation, which takes it rather than a new one (whose
// renderer would compile its shaders again).
void gsbReleaseGL();
// Pen style clamped to 0 to 6; then gsbApplyPen.
void gsbSetPenStyle(long style);
// Makes PenColor, PenStyle and PenWidth current on MemoryDC (also the text colour).
void gsbApplyPen();

// --- what the 3-D views use each frame ---------------------------------------------------------
// Makes GLContext current on MemoryDC (a frame's first step); false when there is no context.
bool gfnMakeCurrent();
// Copies ViewWidth x ViewHeight pixels from (0, 0) of MemoryDC onto (0, 0) of the canvas (plain
// copy; only what the bitmap holds).
void gsbCopyFrame();
// The bitmap MemoryDC holds, top row first (empty without a context).
QImage gfnFrameImage();
// The pixels of the bitmap GL draws into, 4 bytes a pixel, top row first, for drawing into it
// beside GL (view3d::SolidMesh); null without a context.
unsigned char* gfnBitmapBits(int& width, int& height);
// GL draws into a copy of the bitmap that it writes back whole after its next drawing. What is
// drawn into the bitmap beside GL (within the box, window coordinates with y up, inclusive) is
// noted here, and gsbGiveDrawnToGL, which each drawing call of view3d::gl (GlRoute.h) makes
// first, hands it to GL (after what GL drew before, which the bitmap then holds); while a list is
// being compiled it waits. The copy of a frame to the canvas ends the frame's note, and so does a
// new bitmap.
void gsbDrewBesideGL(int fromX, int fromY, int toX, int toY);
void gsbGiveDrawnToGL();

// --- state that tests read ------------------------------------------------------------------------
struct Snapshot {
  bool memoryDC = false;      // MemoryDC exists
  bool glContext = false;     // GLContext exists
  bool dibSection = false;    // a DIB section is selected
  bool initialBitmapSelected = false;  // MemoryDC holds its initial bitmap
  int bitmapWidth = 0, bitmapHeight = 0;  // of the bitmap MemoryDC holds
  bool currentPen = false, initialPen = false;
  long textColor = 0;
  bool transparentText = false;
  long penStyle = 0;  // of the pen selected into MemoryDC
};
Snapshot gfnState();

// The steps that stand in for the platform's calls, each of which a test can make fail.
enum class Step {
  CreateMemoryDC,
  CreateDIBSection,
  ChoosePixelFormat,
  SetPixelFormat,
  DescribeNeedsSystemPalette,  // the description asks for the system palette
  CreateContext,
  MakeCurrent,
};
void ForceFailure(Step step);
void ClearForcedFailures();

}  // namespace mMain
