// The pixel shader of the OpenGL renderer: an ARB fragment program made from its program text in the
// context of the OpenGL window, selected with KWindow::setPixelShader and fed program local parameters.
// Its owner makes it and deletes it; live shaders are kept in a class-wide list. Main thread only.
#pragma once

#include "platform/KList.h"
#include "platform/KPixelShader.h"

#include <cstdint>
#include <string>

class KPixelShaderGL : public KPixelShader {
public:
    // Keeps the program text and, when an OpenGL window is up, makes the program at once.
    explicit KPixelShaderGL(const char *programText);
    ~KPixelShaderGL() override;

    // Makes the program from the text (an existing one is deleted first). False, after the failure's
    // log line, when fragment programs are unavailable or the driver refuses the text; false without a
    // line when there is no text.
    bool create();
    // The fragment-program name; -1 when there is none.
    int64_t getProgram() const { return program_; }
    const std::string &getProgramText() const { return text_; }

    // Sets program local parameter `index` to the four values.
    virtual void setConstant(int index, const float value[4]);

    // Programs belong to the window's context: its destruction deletes them all, and the next window
    // makes them again from their texts.
    static void releaseAll();
    static void recreateAll();
    static KList<KPixelShaderGL> &list();

    // Makes a fragment program from its text in the current context and leaves it bound: its name, or 0
    // when the driver refuses the text (the program deleted; position and message say where and why).
    static unsigned makeProgram(const std::string &text, int &errorPosition, std::string &message);

private:
    void release();

    std::string text_;
    int64_t program_ = -1;
};
