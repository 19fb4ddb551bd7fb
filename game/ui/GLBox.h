#pragma once
// Translucent frames behind buttons and panels, the crosshair and the two full-screen striped looks.
// Callers queue elements anywhere in an interface pass; the interface draws and empties the queue at the
// start of the next pass, before any text. Unit-square coordinates: origin bottom left, y up.
#include <array>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class GLBox {
 public:
  TARNEL_RECORD(GLBox)

  static constexpr int kSlots = 200;
  enum Element {
    Free = 0,
    CrosshairE = 1,
    LineE = 2,
    ThreeLinesE = 3,
    ButtonE = 4,
    CamLinesE = 5,
    CamDarkE = 6
  };

  static inline std::array<int, kSlots> QueueElements{};
  static inline std::array<engine::Vector2, kSlots> ElementPosition{};
  static inline std::array<engine::Vector2, kSlots> ElementSize{};
  static inline int QueueCount = 0;
  static inline bool mat = false;  // the batch state is set up once, on first drawing
  static inline engine::Color TrBlack{0, 0, 0, 0};
  static inline engine::Color TrStBlack{0, 0, 0, 0};
  static inline engine::Color TrGray{0, 0, 0, 0};
  static inline engine::Color TrStGray{0, 0, 0, 0};

  static void Crosshair();
  static void UILine(float x, float y, float xs, float ys);
  static void UI3Lines(float x, float y, float xs, float ys);
  static void UI3Button(float x, float y);
  static void CamLines();
  static void CamLinesDark();
  // A camera glitch flash (the striped or the dark look); none while the player asked for reduced motion.
  static void Glitch(bool dark);
  static inline int GlitchesShown = 0;  // frames that showed one so far (the console reads it)

  // Takes the highest free slot; with none free the element is dropped.
  static void AddElement(int Element);
  static void AddElement(int Element, float x, float y);
  static void AddElement(int Element, float x, float y, float xs, float ys);

  static void WorkGL();
  static void Init();
  static void StartGL();
  static void EndGL();

  static void CrosshairD();
  static void UILineD(float x, float y, float xs, float ys);
  static void UI3LinesD(float x, float y, float xs, float ys);
  static void UI3ButtonD(float x, float y);
  static void CamLinesD();
  static void CamLinesDarkD();

  // Empties the queue and forgets the colours (tests).
  static void Reset();
  static int QueuedCount();
};
