// The 2D half of the renderer: every UI root's widgets, back to front, over the 3D frame.

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/RendererImpl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UILine.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"

namespace sv {

namespace {

// Creates the texture on first use and later refills the same id, so ids already handed out stay
// valid. It leaves this texture bound, which is why FlushUI binds its own before drawing. The
// stored source pointer lets both TextureFor methods notice a replaced image.
void UploadImage(GpuTexture& t, const UIImage& image) {
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
  // texture incomplete, so this must be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.width = image.width;
  t.height = image.height;
  t.source = &image;
}

}  // namespace

// Returns 0 for an unregistered name and leaves width and height untouched, so callers must set
// them first. A texture whose image has been removed is deleted here, on the next request for its
// name.
GLuint Renderer::Impl::TextureFor(const std::string& name, int& width, int& height) {
  auto image = namedImages.find(name);
  if (image == namedImages.end()) {
    auto stale = namedTextures.find(name);
    if (stale != namedTextures.end()) {
      if (stale->second.id) glDeleteTextures(1, &stale->second.id);
      namedTextures.erase(stale);
    }
    return 0;
  }
  GpuTexture& t = namedTextures[name];
  // Compares image objects, not pixels: another object under the same name is uploaded, while an
  // edit inside the same object goes unnoticed.
  if (!t.id || t.source != image->second.get()) UploadImage(t, *image->second);
  width = t.width;
  height = t.height;
  return t.id;
}

// The widget's own image wins over its texture name. Such textures are cached by widget address,
// and the revision catches changes that leave the image pointer the same.
GLuint Renderer::Impl::TextureFor(const UITexture& widget) {
  if (!widget.Image()) {
    int w = 0, h = 0;
    return TextureFor(widget.TextureName(), w, h);
  }
  GpuTexture& t = widgetTextures[&widget];
  t.used = true;
  if (!t.id || t.revision != widget.Revision() || t.source != widget.Image().get()) {
    UploadImage(t, *widget.Image());
    t.revision = widget.Revision();
  }
  return t.id;
}

// Draws the queued triangles in one call and empties the queue. It relies on DrawRoot having put
// uiProgram in use and bound uiVao, and on uiBatchTexture and uiBatchMode still describing the
// queued quads.
void Renderer::Impl::FlushUI(Renderer& r) {
  if (ui.empty()) return;
  uiProgram.Set("uMode", uiBatchMode);
  glBindTexture(GL_TEXTURE_2D, uiBatchTexture);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  // Respecifying the whole store lets the driver hand out fresh memory instead of waiting for
  // earlier draws that still read the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.size() * sizeof(UIVertex)), ui.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui.size()));
  ++r.stats.drawCalls;
  ui.clear();
}

// Queues one quad, with corners in the order lower-left, upper-left, upper-right, lower-right.
// Points are moved to pixels here on the CPU, so widgets with different transforms can share a
// batch.
void Renderer::Impl::UIQuad(Renderer& r, GLuint texture, int mode, const Matrix4x4& toScreen,
                            const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Color color) {
  if (color.a <= 0.0f) return;
  // The flush must come before the two fields below change, because FlushUI reads them. Quads are
  // never reordered to save draws: picture A, text, picture A takes three draw calls.
  if (!ui.empty() && (texture != uiBatchTexture || mode != uiBatchMode)) FlushUI(r);
  uiBatchTexture = texture;
  uiBatchMode = mode;
  UIVertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vector3 p = toScreen.MultiplyPoint3x4({corners[i].x, corners[i].y, 0.0f});
    v[i] = {p.x, p.y, uvs[i].x, uvs[i].y, color.r, color.g, color.b, Mathf::Clamp01(color.a)};
  }
  // The queue holds plain triangles, so the corners v[0] and v[2] on the shared diagonal go in
  // twice.
  ui.insert(ui.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  ++quadCount;
}

// Sets up the GL state, then paints the widgets in the order CollectWidgets gives. With depth
// testing off, that order alone decides what lies on top.
void Renderer::Impl::DrawRoot(Renderer& r, UIRoot& root, int width, int height) {
  if (!root.IsActiveAndEnabled()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so the frame's alpha stays whole: drawing 0.5 over 1.0 gives 0.5 +
  // 0.5 = 1.0, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  uiProgram.Use();
  uiProgram.Set("uScreen", static_cast<float>(width), static_cast<float>(height));
  uiProgram.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao);

  // Root units to screen pixels: scale by the pixel size, then move the origin to the screen centre.
  const float adj = root.PixelSizeAdjustment();
  // Applied right to left: world to root units, then to pixels, then to the centre. With adj 2 on
  // a 1920 by 1080 screen, root point (100, 0) becomes pixel (1010, 540).
  const Matrix4x4 rootToScreen =
      Matrix4x4::Translate({static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, 0.0f}) *
      Matrix4x4::Scale({1.0f / adj, 1.0f / adj, 1.0f}) * root.GetTransform().WorldToLocalMatrix();

  for (UIWidget* w : root.CollectWidgets()) {
    if (!w->IsDrawable()) continue;
    const Matrix4x4 toScreen = rootToScreen * w->GetTransform().LocalToWorldMatrix();
    // UIQuad skips fully transparent quads, so comparing the count before and after tells whether
    // the widget really queued something.
    const int before = quadCount;
    if (auto* label = dynamic_cast<UILabel*>(w))
      DrawLabel(r, *label, toScreen);
    else if (auto* sprite = dynamic_cast<UISprite*>(w))
      DrawSprite(r, root, *sprite, toScreen);
    else if (auto* texture = dynamic_cast<UITexture*>(w))
      DrawTexture(r, *texture, toScreen);
    else if (auto* line = dynamic_cast<UILine*>(w))
      DrawLine(r, root, *line, toScreen);
    if (quadCount != before) ++r.stats.widgetsDrawn;
  }
  // Quads still queued must go out now, while blending is on and uScreen holds this root's size.
  FlushUI(r);
  glDisable(GL_BLEND);
}

// Works out the visible rectangle, the picture's uv edges and the borders, then lets the sprite
// type decide how to cut these into quads. A sprite with neither atlas nor sprite name is a plain
// rectangle in its colour.
void Renderer::Impl::DrawSprite(Renderer& r, UIRoot& root, const UISprite& sprite,
                                const Matrix4x4& toScreen) {
  const Color color = sprite.FinalColor();
  const Rect lr = sprite.LocalRect();
  // The draw region is in fractions of the local rectangle: x 0.25 and width 0.5 on a rectangle
  // from -50 with width 200 gives a visible part from 0 to 100.
  const Rect dr = sprite.DrawRegion();
  Rect rect(lr.x + dr.x * lr.width, lr.y + dr.y * lr.height, dr.width * lr.width, dr.height * lr.height);

  GLuint texture = whiteTexture;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the top of the sprite
  float bl = 0, br = 0, bt = 0, bb = 0;  // nine-slice borders, UI units
  float texW = 1, texH = 1;
  const UISpriteData* data = sprite.GetSpriteData();
  if (!sprite.AtlasName().empty() || !sprite.SpriteName().empty()) {
    if (!data) return;  // a named sprite that does not exist draws nothing
    const UIAtlas* atlas = root.FindAtlas(sprite.AtlasName());
    // These start at zero because TextureFor leaves them alone when it finds no picture.
    int w = 0, h = 0;
    const GLuint t = atlas ? TextureFor(atlas->TextureName(), w, h) : 0;
    if (t && w > 0 && h > 0) {
      texture = t;
      texW = static_cast<float>(w);
      texH = static_cast<float>(h);
      // Half a texel in from the edges, so filtering never reaches the neighbouring sprite.
      u0 = (static_cast<float>(data->x) + 0.5f) / texW;
      v0 = (static_cast<float>(data->y) + 0.5f) / texH;
      // For a sprite at x 32 with width 16 in a 256 wide atlas, u runs from 32.5/256 to 47.5/256.
      u1 = (static_cast<float>(data->x + data->width) - 0.5f) / texW;
      v1 = (static_cast<float>(data->y + data->height) - 0.5f) / texH;
    }
    // Without the picture the sprite still shows as a flat shape in its colour.
    bl = static_cast<float>(data->borderLeft);
    br = static_cast<float>(data->borderRight);
    bt = static_cast<float>(data->borderTop);
    bb = static_cast<float>(data->borderBottom);
  }
  if (sprite.FlipHorizontal()) std::swap(u0, u1);

  // Here y0 is the bottom edge while qv0 is the top of the picture, so the lower corners take qv1.
  auto quad = [&](float x0, float y0, float x1, float y1, float qu0, float qv0, float qu1, float qv1) {
    const Vector2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    const Vector2 uvs[4] = {{qu0, qv1}, {qu0, qv0}, {qu1, qv0}, {qu1, qv1}};
    UIQuad(r, texture, 0, toScreen, corners, uvs, color);
  };

  switch (sprite.GetType()) {
    case UISprite::Type::Sliced: {
      // Without borders there is nothing to keep unstretched, so one quad does the work of nine.
      if (bl + br + bt + bb <= 0.0f) {
        quad(rect.XMin(), rect.YMin(), rect.XMax(), rect.YMax(), u0, v0, u1, v1);
        break;
      }
      // Borders keep their size unless the rectangle is smaller than both together.
      const float sx = std::min(1.0f, rect.width / std::max(bl + br, 1e-3f));
      // Top and bottom borders of 20 each in a height of 30 give sy 0.75: both shrink to 15 and
      // the middle row has no height. The 1e-3 floor avoids dividing by zero when this axis has no
      // borders.
      const float sy = std::min(1.0f, rect.height / std::max(bt + bb, 1e-3f));
      const float xs[4] = {rect.XMin(), rect.XMin() + bl * sx, rect.XMax() - br * sx, rect.XMax()};
      // Listed from top to bottom to match vs, so ys[row + 1] is the lower edge of a row.
      const float ys[4] = {rect.YMax(), rect.YMax() - bt * sy, rect.YMin() + bb * sy, rect.YMin()};
      // The inner cuts sit exactly on the border texels; only the outer edges are inset.
      const float sxl = data ? static_cast<float>(data->x) : 0.0f,
                  syt = data ? static_cast<float>(data->y) : 0.0f;
      const float sw = data ? static_cast<float>(data->width) : 1.0f,
                  sh = data ? static_cast<float>(data->height) : 1.0f;
      // For x 32, width 48 and side borders of 16 in a 256 wide atlas, the inner cuts fall at
      // 48/256 and 64/256.
      const float us[4] = {u0, (sxl + bl) / texW, (sxl + sw - br) / texW, u1};
      const float vs[4] = {v0, (syt + bt) / texH, (syt + sh - bb) / texH, v1};
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
          quad(xs[col], ys[row + 1], xs[col + 1], ys[row], us[col], vs[row], us[col + 1], vs[row + 1]);
      break;
    }
    case UISprite::Type::Tiled: {
      // One sprite pixel counts as one UI unit, so the tile size follows the atlas entry. Without
      // sprite data a single tile fills the rectangle.
      const float tw = data ? static_cast<float>(data->width) : rect.width;
      const float th = data ? static_cast<float>(data->height) : rect.height;
      if (tw <= 0.0f || th <= 0.0f) break;
      // A width of 100 with tiles of 32 needs 4 columns. The limit of 64 each way keeps a tiny
      // tile in a huge rectangle from queueing more than 4096 quads.
      const int nx = std::min(64, static_cast<int>(std::ceil(rect.width / tw)));
      const int ny = std::min(64, static_cast<int>(std::ceil(rect.height / th)));
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
          const float x0 = rect.XMin() + static_cast<float>(i) * tw,
                      y1 = rect.YMax() - static_cast<float>(j) * th;
          // Tiles start at the top left, so the last column is cut on the right and the last row
          // at the bottom. The uv range shrinks by the same share: a column 4 units wide out of 32
          // shows the first eighth of the picture.
          const float x1 = std::min(x0 + tw, rect.XMax()), y0 = std::max(y1 - th, rect.YMin());
          quad(x0, y0, x1, y1, u0, v0, u0 + (u1 - u0) * (x1 - x0) / tw, v0 + (v1 - v0) * (y1 - y0) / th);
        }
      break;
    }
    case UISprite::Type::Filled: {
      const float f = sprite.FillAmount();
      if (f <= 0.0f) break;
      const bool inv = sprite.FillInverted();
      if (sprite.GetFillDirection() == UISprite::FillDirection::Horizontal) {
        // The picture is uncovered, not squeezed, because u is cut with the rectangle. At f 0.25,
        // a rectangle from 0 to 200 shows 0 to 50, or 150 to 200 when inverted.
        const float x0 = inv ? rect.XMax() - rect.width * f : rect.XMin();
        const float x1 = inv ? rect.XMax() : rect.XMin() + rect.width * f;
        const float qu0 = u0 + (u1 - u0) * (x0 - rect.XMin()) / std::max(rect.width, 1e-6f);
        const float qu1 = u0 + (u1 - u0) * (x1 - rect.XMin()) / std::max(rect.width, 1e-6f);
        quad(x0, rect.YMin(), x1, rect.YMax(), qu0, v0, qu1, v1);
      } else if (sprite.GetFillDirection() == UISprite::FillDirection::Vertical) {
        // Fills from the bottom up, or from the top down when inverted.
        const float y0 = inv ? rect.YMax() - rect.height * f : rect.YMin();
        const float y1 = inv ? rect.YMax() : rect.YMin() + rect.height * f;
        // v runs down while y runs up.
        const float qv1 = v1 - (v1 - v0) * (y0 - rect.YMin()) / std::max(rect.height, 1e-6f);
        const float qv0 = v1 - (v1 - v0) * (y1 - rect.YMin()) / std::max(rect.height, 1e-6f);
        quad(rect.XMin(), y0, rect.XMax(), y1, u0, qv0, u1, qv1);
      } else {
        // A pie from twelve o'clock, clockwise (anticlockwise when inverted), in 5 degree slices.
        const Vector2 c = rect.Center();
        const float rx = rect.width * 0.5f, ry = rect.height * 0.5f;
        // A fill of 0.25 makes 18 slices. The angle is divided evenly among them, so the pie ends
        // exactly at f even when f is not a whole number of 5 degree steps.
        const int slices = std::max(1, static_cast<int>(std::ceil(72.0f * f)));
        // Takes a fraction of a full turn. Sine goes to x and cosine to y, so turn 0 points
        // straight up and growing turns go clockwise.
        auto at = [&](float turn) {
          const float a = turn * 2.0f * Mathf::PI * (inv ? -1.0f : 1.0f);
          // Out to the rectangle's edge, not a circle, so a full pie covers the whole sprite.
          const float sx = std::sin(a), sy = std::cos(a);
          // Scaling by the larger component puts the point on the edge: at 45 degrees both are
          // about 0.707, k is about 1.414, and the point is the rectangle's corner. Sine and
          // cosine are never both zero, so the division holds.
          const float k = 1.0f / std::max(std::abs(sx), std::abs(sy));
          return Vector2(c.x + sx * k * rx, c.y + sy * k * ry);
        };
        auto uv = [&](Vector2 p) {
          const float fx = (p.x - rect.XMin()) / std::max(rect.width, 1e-6f);
          const float fy = (p.y - rect.YMin()) / std::max(rect.height, 1e-6f);
          return Vector2(u0 + (u1 - u0) * fx, v1 - (v1 - v0) * fy);
        };
        for (int s = 0; s < slices; ++s) {
          const Vector2 a = at(f * static_cast<float>(s) / static_cast<float>(slices));
          const Vector2 b = at(f * static_cast<float>(s + 1) / static_cast<float>(slices));
          // Repeating b gives the quad's second triangle no area, so a slice can go through the
          // same batch as the other quads.
          const Vector2 corners[4] = {c, a, b, b};
          const Vector2 uvs[4] = {uv(c), uv(a), uv(b), uv(b)};
          UIQuad(r, texture, 0, toScreen, corners, uvs, color);
        }
      }
      break;
    }
    case UISprite::Type::Simple:
      quad(rect.XMin(), rect.YMin(), rect.XMax(), rect.YMax(), u0, v0, u1, v1);
      break;
  }
}

// The draw region trims the rectangle and the uv range by the same fractions, so a partly drawn
// picture is cropped rather than squeezed.
void Renderer::Impl::DrawTexture(Renderer& r, const UITexture& texture, const Matrix4x4& toScreen) {
  if (!texture.HasTexture()) return;
  const GLuint id = TextureFor(texture);
  if (!id) return;  // a name with no picture registered yet
  const Rect lr = texture.LocalRect();
  const Rect dr = texture.DrawRegion();
  const Rect uvr = texture.UVRect();
  const float x0 = lr.x + dr.x * lr.width, x1 = x0 + dr.width * lr.width;
  const float y0 = lr.y + dr.y * lr.height, y1 = y0 + dr.height * lr.height;
  // The uv rectangle is y-up over the picture; the picture's rows start at the top.
  const float u0 = uvr.x + dr.x * uvr.width, u1 = u0 + dr.width * uvr.width;
  // Subtracting from 1 turns y-up into rows from the top. With the full uv rectangle and a draw
  // region covering the lower half, vb is 1 and vt is 0.5, the lower half of the picture.
  const float vb = 1.0f - (uvr.y + dr.y * uvr.height), vt = 1.0f - (uvr.y + (dr.y + dr.height) * uvr.height);
  const Vector2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  const Vector2 uvs[4] = {{u0, vb}, {u0, vt}, {u1, vt}, {u1, vb}};
  UIQuad(r, id, 0, toScreen, corners, uvs, texture.FinalColor());
}

// Draws each segment as its own rectangle in screen pixels. The width is in root units: a line
// width of 4 with a pixel size adjustment of 2 gives a ribbon 2 pixels wide.
void Renderer::Impl::DrawLine(Renderer& r, const UIRoot& root, const UILine& line,
                              const Matrix4x4& toScreen) {
  const std::vector<Vector3>& points = line.Positions();
  if (points.size() < 2 || line.LineWidth() <= 0.0f) return;
  // The ribbon is built in pixels, so the object's scale stretches the shape but not the width.
  const float half = 0.5f * line.LineWidth() / root.PixelSizeAdjustment();
  const Color tint = line.FinalColor();
  const float segments = static_cast<float>(points.size() - 1);
  const Vector2 uvs[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  Vector2 a = toScreen.MultiplyPoint3x4({points[0].x, points[0].y, 0.0f}).ToVector2();
  for (size_t i = 1; i < points.size(); ++i) {
    const Vector2 b = toScreen.MultiplyPoint3x4({points[i].x, points[i].y, 0.0f}).ToVector2();
    const Vector2 d = b - a;
    const float length = d.Magnitude();
    // Points that nearly coincide give no usable direction, and dividing by their length would
    // blow up. The walk still moves on to b afterwards.
    if (length > 1e-4f) {
      // Both vectors are half the ribbon's width long; `across` is `along` turned by 90 degrees.
      const Vector2 along = d * (half / length);
      const Vector2 across(-along.y, along.x);
      // Square caps half a width long close the gaps where segments meet at an angle.
      const Vector2 a0 = a - along, b0 = b + along;
      const Vector2 corners[4] = {a0 - across, a0 + across, b0 + across, b0 - across};
      // Each segment has one flat colour, taken at its middle: three segments use t 1/6, 1/2 and
      // 5/6. Progress counts points, not distance along the line.
      const float t = (static_cast<float>(i) - 0.5f) / segments;
      // The corners are already in pixels, so the identity matrix keeps UIQuad from transforming
      // them a second time.
      UIQuad(r, whiteTexture, 0, Matrix4x4::Identity(), corners, uvs,
             Color::Lerp(line.StartColor(), line.EndColor(), t) * tint);
    }
    a = b;
  }
}

// Lays a label out again only when something the layout depends on has changed. Anything new that
// TextLayout::Layout reads from the label must join both the comparison and the assignments below,
// or old layouts will be reused. The runs are not compared themselves, so changes to them count
// only through Revision. The reference points into the cache entry.
const TextLayoutResult& Renderer::Impl::LayoutFor(const UILabel& label, int set) {
  CachedLabel& c = labels[&label];
  c.used = true;
  const bool same = c.label.Get() == &label && c.revision == label.Revision() && c.width == label.Width() &&
                    c.height == label.Height() && c.fontSize == label.FontSize() &&
                    c.alignment == static_cast<int>(label.GetAlignment()) &&
                    c.overflow == static_cast<int>(label.GetOverflow()) &&
                    c.pivot == static_cast<int>(label.GetPivot()) && c.maxLines == label.MaxLineCount() &&
                    c.set == set;
  if (!same) {
    c.label = const_cast<UILabel*>(&label);
    c.revision = label.Revision();
    c.width = label.Width();
    c.height = label.Height();
    c.fontSize = label.FontSize();
    c.alignment = static_cast<int>(label.GetAlignment());
    c.overflow = static_cast<int>(label.GetOverflow());
    c.pivot = static_cast<int>(label.GetPivot());
    c.maxLines = label.MaxLineCount();
    c.set = set;
    c.layout = TextLayout::Layout(*font, label, set);
  }
  return c.layout;
}

// Draws the cached layout, taking each quad's colour from its run at draw time, since the layout
// stores only run indices.
void Renderer::Impl::DrawLabel(Renderer& r, const UILabel& label, const Matrix4x4& toScreen) {
  if (!font || label.Runs().empty()) return;
  // Glyphs from the baked size nearest the text's height on the screen.
  const Vector3 up = toScreen.MultiplyVector({0.0f, 1.0f, 0.0f});
  // The length of the transformed unit vector is the number of pixels per label unit: font size 20
  // at 1.5 pixels per unit asks for 30 pixel glyphs. The choice affects sharpness, not line
  // breaks.
  const int set = font->ChooseSet(static_cast<float>(label.FontSize()) * up.Magnitude());
  const TextLayoutResult& layout = LayoutFor(label, set);
  const Rect lr = label.LocalRect();
  const std::vector<TextRun>& runs = label.Runs();
  for (const TextQuad& q : layout.quads) {
    const Color color = label.RunColor(runs[static_cast<size_t>(q.run)]);
    Vector2 corners[4];
    // Layout corners count from the label's lower-left corner, while toScreen expects the widget's
    // local space, so the rectangle's origin is added.
    for (int i = 0; i < 4; ++i)
      corners[i] = {lr.x + q.corners[static_cast<size_t>(i)].x, lr.y + q.corners[static_cast<size_t>(i)].y};
    if (q.solid) {
      const Vector2 uvs[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
      // Bars use the white texture in mode 0 and glyphs the font texture in mode 1, so going from
      // one to the other ends the batch.
      UIQuad(r, whiteTexture, 0, toScreen, corners, uvs, color);
    } else {
      // v0 is the top of the glyph's atlas region, so the upper corners take it.
      const Vector2 uvs[4] = {{q.u0, q.v1}, {q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}};
      UIQuad(r, fontTexture, 1, toScreen, corners, uvs, color);
    }
  }
}

}  // namespace sv
