/*
 * Turns the frame's canvas commands into one list of coloured triangles and draws it over a frame
 * buffer with blending. Init links one program per kind and records the vertex layout. Each Draw
 * has Build fill scratch_ with vertices and batches_ with runs over them, then uploads the
 * vertices once and issues one draw call per run that isn't empty. Runs keep the order of the
 * commands, so later ones cover earlier ones.
 */
#include "engine/render/backend/GLCanvas.h"

#include "engine/render/CanvasCommands.h"
#include "engine/render/backend/GLShaders.h"
#include "engine/text/Text.h"

namespace engine::render_backend {

bool GLCanvas::Init(std::string& error) {
  const char* const fragments[kKinds] = {kCanvasSolidFragment, kCanvasGlyphFragment, kCanvasImageFragment};
  for (int k = 0; k < kKinds; ++k) {
    // On failure the programs linked so far stay in programs_, where Release finds them.
    if (!LinkProgram(programs_[k], kCanvasVertex, fragments[k], error)) return false;
    glUseProgram(programs_[k].id);
    if (k != kSolid) glUniform1i(programs_[k]("uTex"), 0);
  }
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // The vertex array remembers which buffer each attribute reads, so Draw can refill vbo_ without
  // describing the layout again.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei cs = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, cs, reinterpret_cast<void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, cs, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, cs, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  return true;
}

void GLCanvas::Release() {
  for (Program& p : programs_) p.Release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  vao_ = vbo_ = 0;
}

void GLCanvas::Build(GLResources& res, int width, int height) {
  const auto& commands = Canvas::Commands();
  // Lay texts out first: that may add glyphs to the atlases, which are uploaded before drawing.
  std::vector<TextLayout> layouts(commands.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    const Canvas::Command& c = commands[i];
    if (c.kind == Canvas::Command::kText && !c.text.empty())
      layouts[i] = Text::Layout(c.text, c.pixelSize, c.rect, c.anchor, c.wordWrap);
  }

  std::vector<Batch>& batches = batches_;
  batches.clear();
  std::vector<Vertex>& v = scratch_;
  v.clear();
  // Opens a new run only when the kind or texture changes. Two rects, a text and a rect make three
  // runs, the first with 12 vertices; merging the last rect into the first run would put it under
  // the text.
  auto begin = [&](Kind kind, GLuint tex) {
    if (batches.empty() || batches.back().kind != kind || batches.back().texture != tex)
      batches.push_back({kind, tex, v.size(), 0});
  };
  // Colours go in with their alpha multiplied in, for the blend every kind shares.
  auto corner = [&](float x, float y, float u, float t, const Color& c) {
    v.push_back(Vertex{{x, y}, {u, t}, {c.r * c.a, c.g * c.a, c.b * c.a, c.a}});
  };
  // Corners top left, top right, bottom right, bottom left with their uvs.
  auto quad = [&](const Rect& r, Vector2 tl, Vector2 tr, Vector2 br, Vector2 bl, const Color& c) {
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // Two triangles sharing the diagonal from top left to bottom right, six vertices a quad.
    corner(x0, y0, tl.x, tl.y, c);
    corner(x1, y0, tr.x, tr.y, c);
    corner(x1, y1, br.x, br.y, c);
    corner(x0, y0, tl.x, tl.y, c);
    corner(x1, y1, br.x, br.y, c);
    corner(x0, y1, bl.x, bl.y, c);
  };
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  for (size_t i = 0; i < commands.size(); ++i) {
    const Canvas::Command& c = commands[i];
    switch (c.kind) {
      case Canvas::Command::kRect:
        begin(kSolid, 0);
        quad(c.rect, {0, 0}, {0, 0}, {0, 0}, {0, 0}, c.color);
        break;
      case Canvas::Command::kTexture: {
        if (!c.texture) break;
        begin(kImage, res.TextureGpu(c.texture));
        const Rect& uv = c.uv;  // origin bottom left, like the texture
        // Screen y grows downwards but v grows upwards, so the top corners take uv.y + uv.height:
        // for the whole picture the top left gets (0, 1).
        quad(c.rect, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y},
             {uv.x, uv.y}, c.color);
        break;
      }
      case Canvas::Command::kText: {
        const TextLayout& l = layouts[i];
        if (l.quads.empty()) break;
        const GpuAtlas& a = res.AtlasGpu(l.atlasPage);
        // The layout's v counts against the page height it was made with. If the page has since
        // grown from 256 to 512 rows, vs is 0.5 and a v of 0.8 becomes 0.4, the same row.
        const float vs = a.height > 0 ? l.atlasSize.y / static_cast<float>(a.height) : 1.f;
        begin(kGlyph, a.id);
        for (const GlyphQuad& q : l.quads) {
          const float u0 = q.uv.x, u1 = q.uv.x + q.uv.width, v0 = q.uv.y * vs,
                      v1 = (q.uv.y + q.uv.height) * vs;
          quad(q.rect, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, c.color);
        }
        break;
      }
      case Canvas::Command::kUnitQuads: {
        begin(kSolid, 0);
        const auto& uv = Canvas::UnitVertices();
        // One to three vertices left over after the last whole quad are dropped: 10 vertices give
        // two quads.
        for (size_t k = c.firstVertex; k + 3 < c.firstVertex + c.vertexCount; k += 4) {
          const UnitVertex* q = &uv[k];
          const int order[6] = {0, 1, 2, 0, 2, 3};
          // Unit positions have y upwards, so y = 1 lands on pixel row 0.
          for (int o : order) corner(q[o].position.x * W, (1 - q[o].position.y) * H, 0, 0, q[o].color);
        }
        break;
      }
    }
    // Runs after every command, so a run that several commands share grows with each; a skipped
    // command leaves the count as it was.
    if (!batches.empty()) batches.back().count = v.size() - batches.back().first;
  }
}

void GLCanvas::Draw(GLResources& res, GLuint fbo, int width, int height) {
  if (Canvas::Commands().empty()) return;
  // Build comes before the drawing state is set, because its uploads change texture bindings.
  Build(res, width, height);
  const std::vector<Vertex>& v = scratch_;
  if (v.empty()) return;

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // colours with their alpha multiplied in
  // Uniforms belong to a program, so each one needs the screen size.
  for (Program& p : programs_) {
    glUseProgram(p.id);
    glUniform2f(p("uScreen"), static_cast<float>(width), static_cast<float>(height));
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  // Matches no kind, so the first run drawn always binds its program.
  int kind = -1;
  for (const Batch& b : batches_) {
    if (b.count == 0) continue;
    if (b.kind != kind) {
      kind = b.kind;
      glUseProgram(programs_[kind].id);
    }
    // Solid runs carry texture 0 and leave the binding alone.
    if (b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace engine::render_backend
