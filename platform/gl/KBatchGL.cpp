/*
 * Collects flat quads and triangles for one picture at a time, and holds static 3D meshes, drawing
 * through OpenGL's fixed-function arrays. On the flat path a store that doesn't fit or changes
 * shape flushes first; quads then join the pictures' stream, while triangles are drawn directly.
 * On the 3D path vertices are reserved, written between beginVertexUpdate and endVertexUpdate,
 * then drawn from a buffer object or from memory. KGraphicGL::arrayOwner records whose
 * texture-coordinate and colour pointers OpenGL holds, so code that moves those pointers or
 * empties the arrays must clear it.
 */
#include "platform/gl/KBatchGL.h"

#include "platform/KList.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"
#include "platform/gl/KWindowGLEntryPoints.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace {
// Batches join in the constructor and leave in the destructor, which lets freeAllBuffers reach
// them.
KList<KBatchGL> batches;
}

KBatchGL::KBatchGL() {
    batches.add(this);
}

KBatchGL::~KBatchGL() {
    freeBuffer();
    batches.remove(this);
}

// The batches themselves stay alive and listed, but each needs reserveVertices again before it can
// store or draw.
void KBatchGL::freeAllBuffers() {
    for (KBatchGL *b = batches.oldest; b; b = KList<KBatchGL>::next(b))
        b->freeBuffer();
}

// A refused kind or count returns before freeBuffer, so the old storage survives; an accepted one
// discards the old contents. A static mesh takes 8 floats a vertex in one interleaved array, so
// 100 vertices make 800 floats; the other kinds use separate arrays of 4, 2 and 4.
bool KBatchGL::reserveVertices(int count, int kind) {
    if (kind < K_BATCH_DYNTL || kind > K_BATCH_STAT3D || count < 0) return false;
    freeBuffer();
    capacity_ = count;
    kind_ = kind;
    quadVertices_ = triangleVertices_ = 0;
    begun_ = false;
    if (kind == K_BATCH_STAT3D) {
        mesh_.assign(size_t(count) * 8, 0.0f);
        const KWindowGL *window = KWindowGL::currentGLWindow;
        const KWindowGLEntryPoints &gl = KWindowGLEntries();
        // Without buffer objects buffer_ stays 0 and the mesh is drawn from mesh_ directly.
        if (window && window->hasVertexBuffers() && gl.glGenBuffersARB) {
            GLuint name = 0;
            gl.glGenBuffersARB(1, &name);
            buffer_ = name;
        }
    } else {
        positions_.assign(size_t(count) * 4, 0.0f);
        texcoords_.assign(size_t(count) * 2, 0.0f);
        colours_.assign(size_t(count) * 4, 0.0f);
    }
    return true;
}

// Leaves capacity_ and kind_ as they were, which is why the store and draw methods also test for
// empty arrays.
void KBatchGL::freeBuffer() {
    if (buffer_) {
        const KWindowGLEntryPoints &gl = KWindowGLEntries();
        const GLuint name = buffer_;
        if (gl.glDeleteBuffersARB) gl.glDeleteBuffersARB(1, &name);
        buffer_ = 0;
    }
    positions_ = {};
    texcoords_ = {};
    colours_ = {};
    mesh_ = {};
    // OpenGL may still hold addresses into these arrays, and a later reserve can move them; giving
    // up ownership makes the next triangle flush set the pointers again.
    if (KGraphicGL::arrayOwner == this) KGraphicGL::arrayOwner = nullptr;
    begun_ = false;
    updateOpen_ = false;
    quadVertices_ = triangleVertices_ = 0;
}

// Quads and triangles share the arrays from index 0, so only one shape may be pending. With
// capacity 6 and one quad waiting, a second quad needs 4 + 4 = 8 and forces a flush. The flush
// ends the batch, hence the new beginQuads with the same picture.
void KBatchGL::makeRoom(bool quads, int vertices) {
    const int pending = quadVertices_ + triangleVertices_;
    const bool otherPending = quads ? triangleVertices_ > 0 : quadVertices_ > 0;
    if (!otherPending && pending + vertices <= capacity_) return;
    KGraphic *picture = picture_;
    flushQuads();
    beginQuads(picture);
}

void KBatchGL::storeQuad(const float xy[8], const float uv[8], const float rgba[4]) {
    if (capacity_ < 4 || positions_.empty()) return;
    // Must run before quadVertices_ is read, since a flush sets it back to 0.
    makeRoom(true, 4);
    if (!begun_) return;
    // Input y runs downwards and OpenGL's upwards: in a view 480 high, y = 10 is stored as 470.
    const float height = KGraphicGL::getViewHeight();
    for (int i = 0; i < 4; ++i) {
        const size_t n = size_t(quadVertices_ + i);
        positions_[n * 4] = xy[i * 2];
        positions_[n * 4 + 1] = height - xy[i * 2 + 1];
        texcoords_[n * 2] = uv[i * 2];
        texcoords_[n * 2 + 1] = uv[i * 2 + 1];
        std::copy(rgba, rgba + 4, &colours_[n * 4]);
    }
    quadVertices_ += 4;
}

void KBatchGL::storeTriangle(const KBatchVertex v[3], bool perspective) {
    if (capacity_ < 3 || positions_.empty()) return;
    makeRoom(false, 3);
    if (!begun_) return;
    const float height = KGraphicGL::getViewHeight();
    for (int i = 0; i < 3; ++i) {
        const size_t n = size_t(triangleVertices_ + i);
        float *p = &positions_[n * 4];
        if (perspective) {
            // Homogeneous position: OpenGL divides by w again, which restores (x, H -
            // y, 1 - z) and keeps the texture perspective-correct.
            const float w = std::fabs(v[i].w);
            // For w = 2, x = 100, y = 80, z = 0.25 and height 480 this stores (200, 800, 1.5, 2),
            // which divides back to (100, 400, 0.75).
            p[0] = w * v[i].x;
            p[1] = w * (height - v[i].y);
            p[2] = w * (1 - v[i].z);
            p[3] = w;
        } else {
            p[0] = v[i].x;
            p[1] = height - v[i].y;
            p[2] = 0;
            p[3] = 1;
        }
        texcoords_[n * 2] = v[i].u;
        texcoords_[n * 2 + 1] = v[i].v;
        const float rgba[4] = {v[i].r, v[i].g, v[i].b, v[i].a};
        std::copy(rgba, rgba + 4, &colours_[n * 4]);
    }
    triangleVertices_ += 3;
}

// With no picture, or a triangle picture that can't be bound, the pending vertices are dropped,
// and the batch still ends.
void KBatchGL::flushQuads() {
    if (!begun_) return;
    if (quadVertices_ == 0 && triangleVertices_ == 0) return; // stays begun
    auto *picture = static_cast<KGraphicGL *>(picture_);
    if (quadVertices_ > 0) {
        // Flat quads join the pictures' stream: a run of the same picture before or after them is drawn
        // in the same call.
        if (picture)
            picture->queueBatchQuads(positions_.data(), 4, texcoords_.data(), colours_.data(),
                                     quadVertices_ / 4);
    } else if (picture && picture->bindForBatch()) {
        // The picture's texture first: binding it draws what the stream holds, which points the shared
        // arrays elsewhere.
        if (KGraphicGL::arrayOwner != this) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, texcoords_.data());
            glColorPointer(4, GL_FLOAT, 0, colours_.data());
            KGraphicGL::arrayOwner = this;
        }
        // Set on every draw, as arrayOwner vouches only for the other two pointers.
        // GL_VERTEX_ARRAY is expected to be enabled already.
        glVertexPointer(4, GL_FLOAT, 0, positions_.data());
        glDrawArrays(GL_TRIANGLES, 0, triangleVertices_);
    }
    quadVertices_ = triangleVertices_ = 0;
    begun_ = false;
}

// Only a static batch with storage opens an update; otherwise the setVertex3D and endVertexUpdate
// calls that follow do nothing.
void KBatchGL::beginVertexUpdate() {
    if (kind_ == K_BATCH_STAT3D && !mesh_.empty()) updateOpen_ = true;
}

void KBatchGL::setVertex3D(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                           float v) {
    if (!updateOpen_ || index < 0 || index >= capacity_) return;
    const float values[8] = {x, y, z, nx, ny, nz, u, v};
    std::copy(values, values + 8, &mesh_[size_t(index) * 8]);
}

void KBatchGL::endVertexUpdate() {
    if (!updateOpen_) return;
    const KWindowGLEntryPoints &gl = KWindowGLEntries();
    if (buffer_ && gl.glBindBufferARB && gl.glBufferDataARB) {
        gl.glBindBufferARB(GL_ARRAY_BUFFER, buffer_);
        // Uploads the whole mesh, even if a single vertex changed.
        gl.glBufferDataARB(GL_ARRAY_BUFFER, GLsizeiptr(mesh_.size() * sizeof(float)), mesh_.data(),
                           GL_STATIC_DRAW);
        // While a buffer is bound, OpenGL reads array pointers as offsets into it, which would
        // break the draws from memory.
        gl.glBindBufferARB(GL_ARRAY_BUFFER, 0);
    }
    updateOpen_ = false;
}

void KBatchGL::drawVertices3D(int first, int count, KGraphic *picture) {
    if (mesh_.empty() || !KBatch::clampDrawRange(first, count, capacity_)) return;
    auto *glPicture = static_cast<KGraphicGL *>(picture);
    if (!glPicture) return;
    // A picture without a texture (a model's material with no picture) draws untextured, in the lit
    // material colour, as the Direct3D renderers do.
    const bool textured = glPicture->bindForBatch();
    const KWindowGLEntryPoints &gl = KWindowGLEntries();
    const bool vbo = buffer_ && gl.glBindBufferARB;
    // Offsets into the buffer object, or addresses in the storage.
    auto at = [&](size_t offset) -> const void * {
        return vbo ? reinterpret_cast<const void *>(offset)
                   : reinterpret_cast<const char *>(mesh_.data()) + offset;
    };
    if (vbo) gl.glBindBufferARB(GL_ARRAY_BUFFER, buffer_);
    // A vertex is 32 bytes: position at 0, normal at 12, texture coordinates at 24. It has no
    // colour, so the colour array is switched off.
    const GLsizei stride = 8 * sizeof(float);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, at(0));
    glNormalPointer(GL_FLOAT, stride, at(3 * sizeof(float)));
    glTexCoordPointer(2, GL_FLOAT, stride, at(6 * sizeof(float)));
    // A model's texture coordinates run 0..1 over the picture; a rectangle texture is addressed in
    // texels, so without scaling every face would sample the corner texel.
    const bool rectangle = textured && glPicture->getGLTextureTarget(0) == GL_TEXTURE_RECTANGLE;
    GLint matrixMode = GL_MODELVIEW;
    if (rectangle) {
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        // On a picture 256 texels wide, u = 0.5 becomes texel 128.
        glScalef(glPicture->getTextureWidth(), glPicture->getTextureHeight(), 1);
    }
    glDrawArrays(GL_TRIANGLES, first, count);
    if (rectangle) {
        glPopMatrix();
        glMatrixMode(GLenum(matrixMode));
    }
    // Flat draws supply no normals, so a normal array left enabled would be read from this mesh's
    // pointer.
    glDisableClientState(GL_NORMAL_ARRAY);
    if (vbo) gl.glBindBufferARB(GL_ARRAY_BUFFER, 0);
    KGraphicGL::arrayOwner = nullptr; // pointers changed: the next picture or
                                      // batch draw sets them again
}
