/*
 * Compiles a vertex and a fragment shader, links them into one program and looks up uniform
 * locations by name. Build has to succeed before Location or the setters mean anything, and the
 * setters write to whichever program is bound, so Use comes first.
 */
#include "platform/render/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace sv {

GlProgram::~GlProgram() {
  if (program) glDeleteProgram(program);
}

namespace {

GLuint Compile(const char* name, GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero; with no log, the single zeroed char still
    // reads as an empty string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Log::Error(std::string("render: shader ") + name + " failed: " + log.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only flagged here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error(std::string("render: program ") + name + " would not link: " + log);
    glDeleteProgram(program);
    program = 0;
    return false;
  }
  return true;
}

GLint GlProgram::Location(const char* uniform) {
  auto it = locations.find(std::string_view(uniform));
  if (it != locations.end()) return it->second;
  const GLint loc = glGetUniformLocation(program, uniform);
  // A missing uniform is cached as -1 too, which the glUniform calls silently ignore.
  locations.emplace(uniform, loc);
  return loc;
}

}  // namespace sv
