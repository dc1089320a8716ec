/*
 * Keeps the GLSL sources of four programs as raw strings: meshes, sky, world-space streams and UI.
 * The C++ compiler checks nothing inside them, so a slip in a uniform name, an attribute location
 * or an `out`/`in` pair only shows when the driver builds or runs the program. Data flows from
 * vertex attributes through the `v...` outputs to the fragment stage of the same pair, except in
 * the sky pair, which passes nothing between its stages. The mesh and stream fragments repeat the
 * same fog formula, so a change to one must go into the other to keep both fading alike.
 */
#include "platform/render/Shaders.h"

namespace sv::Shaders {

// Pattern coordinates are taken before rotation and translation but after scale, so they stay
// fixed to a moving object and do not stretch with it: aPos.x 0.5 with uObjScale.x 10 gives
// vLocal.x 5. vLocalN stays unrotated because the window pattern uses it to tell walls from roof.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec3 uObjScale;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vLocal;
out vec3 vLocalN;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vColor = aColor;
  vUv = aUv;
  vLocal = aPos * uObjScale;
  vLocalN = aNormal;
  gl_Position = uViewProj * w;
}
)";

// The order matters: pattern, light, emissive, then fog. Emissive is added after lighting so lit
// windows glow in the dark, and fog comes last so it hides them too. With uFogStart 50 and uFogEnd
// 150, a point 100 away is half fog. uLightDir points the way the light travels and must have unit
// length, since it is never normalised here.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vLocal;
in vec3 vLocalN;
uniform vec4 uColor;
uniform int uUseVertexColor;
uniform vec3 uEmissive;
uniform int uLit;
uniform int uFogged;
uniform int uPattern;
uniform vec4 uPatternColor;
uniform float uPatternScale;
uniform float uPatternAmount;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCamPos;
out vec4 fragColor;

uniform float uSeed;

// An integer hash: stable across a window's pixels, unlike sin() tricks at large arguments.
float hash(vec2 cell, float face) {
  uint h = uint(int(cell.x) * 73856093) ^ uint(int(cell.y) * 19349663) ^ uint(int(face) * 83492791) ^
           (uint(int(uSeed)) * 2654435761u);
  h = (h ^ (h >> 13u)) * 1274126177u;
  h ^= h >> 16u;
  return float(h & 0xFFFFu) / 65535.0;
}

void main() {
  vec4 base = uColor;
  if (uUseVertexColor == 1) base *= vColor;
  vec3 emissive = uEmissive;
  float scale = max(uPatternScale, 0.01);
  if (uPattern == 1) {
    // Road: dashed centre line and solid edge lines, u across the road.
    float u = vUv.x;
    bool centre = abs(u - 0.5) < 0.012 && fract(vLocal.z / scale) < 0.5;
    bool edge = (u > 0.035 && u < 0.055) || (u > 0.945 && u < 0.965);
    if (centre || edge) base = vec4(uPatternColor.rgb, base.a);
  } else if (uPattern == 2) {
    // Windows on the walls only; the roof and floor stay plain.
    if (abs(vLocalN.y) < 0.5) {
      float along = abs(vLocalN.x) > 0.5 ? vLocal.z : vLocal.x;
      vec2 cellPos = vec2(along / (scale * 0.9), vLocal.y / scale);
      vec2 cell = floor(cellPos);
      vec2 f = fract(cellPos);
      if (f.x > 0.2 && f.x < 0.8 && f.y > 0.3 && f.y < 0.8) {
        // Which wall, from the rounded normal (interpolated normals wobble in their last bits).
        float face = dot(sign(vLocalN.xz) * step(0.5, abs(vLocalN.xz)), vec2(3.0, 7.0));
        if (hash(cell, face) < uPatternAmount) {
          base = vec4(uPatternColor.rgb, base.a);
          emissive += uPatternColor.rgb * 0.6;
        } else {
          base = vec4(0.10, 0.13, 0.18, base.a);
        }
      }
    }
  } else if (uPattern == 3) {
    vec3 c = floor(vLocal / scale);
    if (mod(c.x + c.y + c.z, 2.0) >= 1.0) base = vec4(uPatternColor.rgb, base.a);
  } else if (uPattern == 4) {
    if (fract(vUv.x * scale) < 0.5) base = vec4(uPatternColor.rgb, base.a);
  }
  vec3 color = base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    color = base.rgb * (uAmbient + uLightColor * diffuse);
  }
  color += emissive;
  if (uFog == 1 && uFogged == 1) {
    float d = distance(vWorld, uCamPos);
    float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, base.a);
}
)";

// Needs no vertex buffer, just a draw of three vertices. IDs 0, 1 and 2 give p (0,0), (2,0) and
// (0,2), so clip corners (-1,-1), (3,-1) and (-1,3). Depth is exactly 1.0, the far plane.
const char* const kSkyVertex = R"(#version 330 core
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Turns each pixel back into a view direction through a point on the far plane; dividing by w
// undoes the perspective. Both branches give uHorizon at dir.y 0, so no seam shows. The ground
// colour is complete at dir.y -1/6.
const char* const kSkyFragment = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec2 uViewport;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  vec2 ndc = gl_FragCoord.xy / uViewport * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamPos);
  vec3 color;
  if (dir.y >= 0.0)
    color = mix(uHorizon, uTop, pow(dir.y, 0.55));
  else
    color = mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
  fragColor = vec4(color, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix and shapes from different places
// can share one draw. Disc and glow shapes need aUv to run 0 to 1 across the quad, as the fragment
// stage measures its radius from 0.5.
const char* const kStreamVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vUv = aUv;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Shape 0: flat ribbon; 1: soft disc (particles); 2: glow (bright core, soft halo).
const char* const kStreamFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform int uShape;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uShape != 0) {
    float r = length(vUv * 2.0 - 1.0);
    if (r >= 1.0) discard;
    if (uShape == 1) {
      c.a *= smoothstep(1.0, 0.4, r);
    } else {
      float core = exp(-r * r * 14.0);
      float halo = pow(1.0 - r, 2.0) * 0.6;
      c.rgb = mix(c.rgb, vec3(1.0), core * 0.6);
      c.a *= clamp(core + halo, 0.0, 1.0);
    }
  }
  if (uFog == 1) {
    float d = distance(vWorld, uCamPos);
    float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  fragColor = c;
}
)";

// Takes pixels with the origin at the lower left and y up: on a 1920 by 1080 screen, (960, 540)
// lands at clip (0, 0).
const char* const kUIVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0: an RGBA picture; 1: font coverage in the red channel.
const char* const kUIFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uMode == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = t * vColor;
}
)";

}  // namespace sv::Shaders
