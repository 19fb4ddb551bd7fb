/*
 * Collects drawing requests in a fixed table of slots and later turns them into quads in one
 * batch. The public calls only store an element's code, position and size through AddElement;
 * WorkGL walks the slots, passes each code to its drawing method and frees the slot, so an element
 * has to be queued again for every pass. Slots are both filled and drawn from the highest index
 * down, which keeps the drawing in queue order.
 */
#include "game/ui/GLBox.h"

#include "engine/core/Time.h"
#include "engine/gui/GL.h"
#include "game/core/PlayerSettings.h"

using namespace engine;

void GLBox::Reflect(TypeBuilder<GLBox>& t) {
  t.Static("QueueElements", &GLBox::QueueElements);
  t.Static("QueueCount", &GLBox::QueueCount);
  t.Static("GlitchesShown", &GLBox::GlitchesShown);
}
TARNEL_IMPLEMENT(GLBox, "GLBox")

void GLBox::Crosshair() {
  AddElement(CrosshairE);
}
void GLBox::UILine(float x, float y, float xs, float ys) {
  AddElement(LineE, x, y, xs, ys);
}
void GLBox::UI3Lines(float x, float y, float xs, float ys) {
  AddElement(ThreeLinesE, x, y, xs, ys);
}
void GLBox::UI3Button(float x, float y) {
  AddElement(ButtonE, x, y);
}
void GLBox::CamLines() {
  AddElement(CamLinesE);
}
void GLBox::CamLinesDark() {
  AddElement(CamDarkE);
}
void GLBox::Glitch(bool dark) {
  if (PlayerSettings::ReducedMotion) return;
  static int lastFrame = -1;
  // Several glitches in one frame count once, though each still queues its element. Starting
  // lastFrame at -1 lets frame 0 count too.
  if (Time::Current().frameCount != lastFrame) ++GlitchesShown;
  lastFrame = Time::Current().frameCount;
  AddElement(dark ? CamDarkE : CamLinesE);
}

void GLBox::AddElement(int Element) {
  AddElement(Element, 0, 0, 0, 0);
}
void GLBox::AddElement(int Element, float x, float y) {
  AddElement(Element, x, y, 0, 0);
}

void GLBox::AddElement(int Element, float x, float y, float xs, float ys) {
  // QueueCount is a loop index shared with WorkGL, not a count: it ends at the slot taken, or at
  // -1 when all are in use. QueuedCount gives the real number.
  for (QueueCount = kSlots - 1; QueueCount >= 0; --QueueCount) {
    if (QueueElements[QueueCount] != Free) continue;
    QueueElements[QueueCount] = Element;
    ElementPosition[QueueCount] = Vector2(x, y);
    ElementSize[QueueCount] = Vector2(xs, ys);
    return;
  }
}

void GLBox::Init() {
  TrBlack = Color(0, 0, 0, 0.02f);
  TrStBlack = Color(0, 0, 0, 0.7f);
  TrGray = Color(0.5f, 0.5f, 0.5f, 0.02f);
  TrStGray = Color(0.1f, 0.1f, 0.1f, 0.6f);
  mat = true;
}

void GLBox::StartGL() {
  // The colours start with zero alpha, so Init must run before the first element is drawn.
  if (!mat) Init();
  GL::Begin();
}

void GLBox::EndGL() {
  GL::End();
}

void GLBox::WorkGL() {
  StartGL();
  for (QueueCount = kSlots - 1; QueueCount >= 0; --QueueCount) {
    const Vector2 p = ElementPosition[QueueCount], s = ElementSize[QueueCount];
    switch (QueueElements[QueueCount]) {
      case CrosshairE:
        CrosshairD();
        break;
      case LineE:
        UILineD(p.x, p.y, s.x, s.y);
        break;
      case ThreeLinesE:
        UI3LinesD(p.x, p.y, s.x, s.y);
        break;
      case ButtonE:
        UI3ButtonD(p.x, p.y);
        break;
      case CamLinesE:
        CamLinesD();
        break;
      case CamDarkE:
        CamLinesDarkD();
        break;
      default:
        break;
    }
    QueueElements[QueueCount] = Free;
  }
  EndGL();
}

namespace {
void Quad(float x0, float y0, float x1, float y1) {
  GL::Vertex(x0, y0);
  GL::Vertex(x1, y0);
  GL::Vertex(x1, y1);
  GL::Vertex(x0, y1);
}

void Strips(const Color& even, const Color& odd) {
  // Strip 0 lies below the screen, from -0.01 to 0. Strips 1 to 100 cover the height at one
  // hundredth each, starting at the bottom with the odd colour.
  for (int i = 0; i <= 100; ++i) {
    GL::Color(i % 2 == 0 ? even : odd);
    Quad(0, (i - 1) * 0.01f, 1, i * 0.01f);
  }
}
}  // namespace

void GLBox::CrosshairD() {
  GL::Color(Color(0, 0, 0, 1));
  Quad(0.499f, 0.498f, 0.501f, 0.502f);
  GL::Color(Color(1, 1, 1, 1));
  Quad(0.499f, 0.48f, 0.501f, 0.494f);
  Quad(0.504f, 0.498f, 0.516f, 0.502f);
  Quad(0.484f, 0.498f, 0.496f, 0.502f);
}

void GLBox::UILineD(float x, float y, float xs, float ys) {
  GL::Color(TrStBlack);
  Quad(x, y, x + xs, y + ys);
}

void GLBox::UI3LinesD(float x, float y, float xs, float ys) {
  // The quarter points also hold for a negative height: y 1 and ys -0.4 give 0.9 and 0.7.
  const float a = y + 0.25f * ys, b = y + 0.75f * ys;
  GL::Color(TrStBlack);
  Quad(x, y, x + xs, a);
  Quad(x, b, x + xs, y + ys);
  GL::Color(TrStGray);
  Quad(x, a, x + xs, b);
}

void GLBox::UI3ButtonD(float x, float y) {
  GL::Color(TrStBlack);
  // Eight vertices make two trapezoids, the lower and upper ends with their corners cut by 0.02;
  // the grey quad fills the middle.
  GL::Vertex(x + 0.02f, y);
  GL::Vertex(x + 0.08f, y);
  GL::Vertex(x + 0.1f, y + 0.0375f);
  GL::Vertex(x, y + 0.0375f);
  GL::Vertex(x, y + 0.1125f);
  GL::Vertex(x + 0.1f, y + 0.1125f);
  GL::Vertex(x + 0.08f, y + 0.15f);
  GL::Vertex(x + 0.02f, y + 0.15f);
  GL::Color(TrStGray);
  Quad(x, y + 0.0375f, x + 0.1f, y + 0.1125f);
}

void GLBox::CamLinesD() {
  Strips(TrGray, TrBlack);
}
void GLBox::CamLinesDarkD() {
  Strips(TrStGray, TrStBlack);
}

void GLBox::Reset() {
  QueueElements.fill(Free);
  QueueCount = 0;
  // Makes the next StartGL run Init again.
  mat = false;
}

int GLBox::QueuedCount() {
  int n = 0;
  for (int e : QueueElements) n += e != Free;
  return n;
}
