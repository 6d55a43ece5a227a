#include "platform/gl/KPixelShaderGL.h"

#include "platform/KLog.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"
#include "platform/gl/KWindowGLEntryPoints.h"

namespace {

// The window whose context programs are made in, when it can run them.
KWindowGL *ProgramWindow() {
    KWindowGL *window = KWindowGL::currentGLWindow;
    return window && window->hasPixelShaders() ? window : nullptr;
}

// Binding a program for a moment changes what the window draws with: give the window its own back.
void RestoreWindowProgram(KWindowGL *window) {
    window->setPixelShader(window->getPixelShader());
}

// The driver's message may span lines; a log line must not.
std::string OneLine(const char *text) {
    std::string line = text ? text : "";
    for (char &c : line)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

} // namespace

KList<KPixelShaderGL> &KPixelShaderGL::list() {
    return KList<KPixelShaderGL>::instance();
}

KPixelShaderGL::KPixelShaderGL(const char *programText) : KPixelShader(nullptr, 0) {
    if (programText) text_ = programText;
    list().add(this);
    if (KWindowGL::currentGLWindow) create();
}

KPixelShaderGL::~KPixelShaderGL() {
    // The window must not keep drawing with, or feeding constants to, a deleted shader.
    KWindowGL *window = KWindowGL::currentGLWindow;
    if (window && window->getPixelShader() == this) window->setPixelShader(nullptr);
    release();
    list().remove(this);
}

bool KPixelShaderGL::create() {
    if (text_.empty()) return false;
    KWindowGL *window = ProgramWindow();
    if (!window) {
        KLog::write("OpenGL: fragment programs are NOT supported, pixel shader not created, ERROR");
        return false;
    }
    KGraphicGL::flushPending(); // binding a program changes what queued parts would be drawn with
    release();
    int position = -1;
    std::string message;
    const GLuint name = makeProgram(text_, position, message);
    if (name == 0) {
        KLog::write("OpenGL: glProgramStringARB failed at position %d (%s), ERROR", position,
                    OneLine(message.c_str()).c_str());
        RestoreWindowProgram(window);
        return false;
    }
    program_ = name;
    RestoreWindowProgram(window);
    return true;
}

unsigned KPixelShaderGL::makeProgram(const std::string &text, int &errorPosition, std::string &message) {
    const KWindowGLEntryPoints &e = KWindowGLEntries();
    // Errors left by earlier calls would be taken for this program's.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLuint name = 0;
    e.glGenProgramsARB(1, &name);
    e.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, name);
    e.glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(text.size()), text.data());
    GLint position = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    if (glGetError() == GL_NO_ERROR && position == -1) return name;
    errorPosition = position;
    const auto *driverText = reinterpret_cast<const char *>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
    message = driverText ? driverText : "";
    e.glDeleteProgramsARB(1, &name);
    return 0;
}

void KPixelShaderGL::release() {
    if (program_ < 0) return;
    const GLuint name = GLuint(program_);
    program_ = -1;
    // Without a window the context, and the program with it, is already gone.
    const KWindowGLEntryPoints &e = KWindowGLEntries();
    if (KWindowGL::currentGLWindow && e.glDeleteProgramsARB) e.glDeleteProgramsARB(1, &name);
}

void KPixelShaderGL::setConstant(int index, const float value[4]) {
    KWindowGL *window = ProgramWindow();
    if (!window || program_ < 0 || index < 0 || !value) return;
    KGraphicGL::flushPending();
    const KWindowGLEntryPoints &e = KWindowGLEntries();
    // Local parameters belong to the bound program.
    const bool bound = window->getPixelShader() == this;
    if (!bound) e.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, GLuint(program_));
    e.glProgramLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, GLuint(index), value[0], value[1], value[2],
                                   value[3]);
    if (!bound) RestoreWindowProgram(window);
}

void KPixelShaderGL::releaseAll() {
    for (KPixelShaderGL *p = list().oldest; p; p = KList<KPixelShaderGL>::next(p))
        p->release();
}

void KPixelShaderGL::recreateAll() {
    if (!ProgramWindow()) return;
    for (KPixelShaderGL *p = list().oldest; p; p = KList<KPixelShaderGL>::next(p))
        if (!p->text_.empty()) p->create();
}
