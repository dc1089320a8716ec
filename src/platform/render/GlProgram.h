#pragma once
// Internal to the renderer: a linked GLSL program with cached uniform locations. Includes GL headers,
// so only the renderer's own .cpp files include it.

#include <epoxy/gl.h>

#include <map>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace sv {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false (with the compiler's log) on failure.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  bool IsValid() const { return program != 0; }
  void Use() const { glUseProgram(program); }

  GLint Location(const char* uniform);
  void Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
  void Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
  void Set(const char* uniform, Vector3 v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
  void Set(const char* uniform, Color c) { glUniform4f(Location(uniform), c.r, c.g, c.b, c.a); }
  void SetRgb(const char* uniform, Color c) { glUniform3f(Location(uniform), c.r, c.g, c.b); }
  void Set(const char* uniform, float x, float y) { glUniform2f(Location(uniform), x, y); }
  void Set(const char* uniform, const Matrix4x4& m) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.m);
  }
  void SetMat3(const char* uniform, const float* m9) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, m9);
  }

 private:
  GLuint program = 0;
  std::map<std::string, GLint, std::less<>> locations;
};

}  // namespace sv
