/*
 * Turns per-frame vertex positions and one shared face list into a single vertex batch and draws
 * one frame of it. create copies its input, then works in a fixed order: normals for each frame,
 * reversed copies of the faces if the material is two-sided, sorting into runs, and last the
 * batch. From then on the faces and the per-face normals of each frame share one order, which the
 * batch layout and the runs depend on. render picks one whole frame, without blending, and refills
 * the batch from the kept arrays when its buffer was lost.
 */
#include "platform/KModel.h"

#include "platform/KBatch.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KLog.h"
#include "platform/KWindow.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// A model holds exactly one material; faces must refer to it.
constexpr int kMaterialCount = 1;

// The negated test also catches a NaN length, so a zero or NaN vector becomes (0, 0, 0) instead of
// being divided.
void Normalize(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 0)) {
        v[0] = v[1] = v[2] = 0;
        return;
    }
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

bool VertexInRange(int32_t index, int vertexCount) {
    return index >= 0 && index < vertexCount;
}

} // namespace

KModel::~KModel() {
    release();
}

// Only a picture that create made itself is deleted; the caller's is merely forgotten. Clearing
// batchFailed_ lets the next create try for a batch again.
void KModel::release() {
    if (material_.pictureOwned) delete material_.picture;
    material_ = KModelMaterial{};
    delete batch_;
    batch_ = nullptr;
    batchFailed_ = false;
    frames_.clear();
    faces_.clear();
    runs_.clear();
    frameCount_ = vertexCount_ = 0;
}

// The arrays are copied, but a picture in the material is not and must outlive its use here. The
// old content goes first, so a rejected call leaves an empty model that render skips, and the
// arguments must not point into this model's own data. Each positions[f] must hold vertexCount * 3
// floats; only materials[0] is read.
void KModel::create(int frameCount, int vertexCount, const float *const *positions, int faceCount,
                    const KModelFace *faces, const KModelMaterial *materials) {
    release();
    if (frameCount <= 0 || vertexCount <= 0 || faceCount < 0 || !positions || !materials ||
        (faceCount > 0 && !faces)) {
        KLog::write("Model: no frames, vertexes or material given, nothing will be drawn, WARNING");
        return;
    }
    for (int f = 0; f < frameCount; ++f) {
        if (!positions[f]) {
            KLog::write("Model: frame %d has no vertex positions, nothing will be drawn, WARNING", f);
            return;
        }
    }

    // A malformed animation file must not make the model index outside its own arrays: faces that
    // name a missing vertex or material are left out, unknown smoothing groups mean no smoothing.
    int dropped = 0, ungrouped = 0;
    faces_.reserve(static_cast<size_t>(faceCount));
    for (int j = 0; j < faceCount; ++j) {
        KModelFace face = faces[j];
        if (!VertexInRange(face.vertex[0], vertexCount) || !VertexInRange(face.vertex[1], vertexCount) ||
            !VertexInRange(face.vertex[2], vertexCount) || face.material < 0 ||
            face.material >= kMaterialCount) {
            ++dropped;
            continue;
        }
        // -1 is valid and means flat shading: the face's own normal serves all three corners.
        if (face.smoothingGroup < -1 || face.smoothingGroup >= kSmoothingGroups) {
            face.smoothingGroup = -1;
            ++ungrouped;
        }
        faces_.push_back(face);
    }
    if (dropped)
        KLog::write(
            "Model: %d of %d faces refer to a vertex or material that doesn't exist, dropped, WARNING",
            dropped, faceCount);
    if (ungrouped)
        KLog::write("Model: %d faces have a smoothing group outside -1..3, drawn unsmoothed, WARNING",
                    ungrouped);

    // computeNormals sizes its arrays from vertexCount_ and faces_, so both must be set before the
    // frame loop below.
    frameCount_ = frameCount;
    vertexCount_ = vertexCount;
    material_ = materials[0];
    // Dropping the caller's flag keeps release from deleting a picture that wasn't created here;
    // it is set again only for the substitute below.
    material_.pictureOwned = 0;
    if (!material_.picture) {
        material_.picture = KFactory::createKGraphic();
        if (material_.picture) {
            material_.picture->setTextureFiltering(true);
            material_.pictureOwned = 1;
        }
    }

    frames_.resize(static_cast<size_t>(frameCount));
    const size_t floats = static_cast<size_t>(vertexCount) * 3;
    for (int f = 0; f < frameCount; ++f) {
        frames_[f].positions.assign(positions[f], positions[f] + floats);
        computeNormals(frames_[f]);
    }
    // The copies must come after the normals: a reversed face in the same smoothing group would
    // add the opposite normal and cancel the sum to zero.
    appendTwoSidedCopies();
    sortFacesAndMakeRuns();
    fillVertexBuffer();
}

// A group normal is the average of the unit normals of the group's faces at a vertex, so a large
// face counts no more than a small one. The corner normals, chosen from group or face normals at
// the end, are what gets drawn.
void KModel::computeNormals(Frame &frame) const {
    const size_t vertexFloats = static_cast<size_t>(vertexCount_) * 3;
    std::vector<int> counts[kSmoothingGroups];
    for (int g = 0; g < kSmoothingGroups; ++g) {
        frame.groupNormals[g].assign(vertexFloats, 0.0f);
        counts[g].assign(static_cast<size_t>(vertexCount_), 0);
    }
    frame.faceNormals.assign(faces_.size() * 3, 0.0f);
    const float *p = frame.positions.data();
    for (size_t j = 0; j < faces_.size(); ++j) {
        const KModelFace &face = faces_[j];
        const float *p0 = p + face.vertex[0] * 3, *p1 = p + face.vertex[1] * 3, *p2 = p + face.vertex[2] * 3;
        // The normal is the cross product of the edges from corner 1 to corners 0 and 2. Corners
        // (1,0,0), (0,0,0) and (0,1,0) give a = (1,0,0), b = (0,1,0) and n = (0,0,1); a face
        // without area gets (0,0,0).
        const float a[3] = {p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
        const float b[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
        float *n = &frame.faceNormals[j * 3];
        n[0] = a[1] * b[2] - a[2] * b[1];
        n[1] = a[2] * b[0] - a[0] * b[2];
        n[2] = a[0] * b[1] - a[1] * b[0];
        Normalize(n);
        const int g = face.smoothingGroup;
        if (g < 0) continue;
        for (int k = 0; k < 3; ++k) {
            float *sum = &frame.groupNormals[g][static_cast<size_t>(face.vertex[k]) * 3];
            sum[0] += n[0];
            sum[1] += n[1];
            sum[2] += n[2];
            ++counts[g][static_cast<size_t>(face.vertex[k])];
        }
    }
    // A vertex that no face of the group touches keeps a zero normal. Averaging unit vectors of
    // different directions gives a shorter one, hence the normalisation afterwards.
    for (int g = 0; g < kSmoothingGroups; ++g) {
        for (int v = 0; v < vertexCount_; ++v) {
            float *sum = &frame.groupNormals[g][static_cast<size_t>(v) * 3];
            const int count = counts[g][static_cast<size_t>(v)];
            if (count > 0)
                for (int i = 0; i < 3; ++i)
                    sum[i] /= static_cast<float>(count);
            Normalize(sum);
        }
    }
    frame.cornerNormals.assign(faces_.size() * 9, 0.0f);
    for (size_t j = 0; j < faces_.size(); ++j) {
        const KModelFace &face = faces_[j];
        for (int k = 0; k < 3; ++k) {
            const float *from =
                face.smoothingGroup >= 0
                    ? &frame.groupNormals[face.smoothingGroup][static_cast<size_t>(face.vertex[k]) * 3]
                    : &frame.faceNormals[j * 3];
            std::copy(from, from + 3, &frame.cornerNormals[j * 9 + static_cast<size_t>(k) * 3]);
        }
    }
}

// Copy j lands at index count + j, in the face list as in the normals. The group normals stay
// those of the front faces.
void KModel::appendTwoSidedCopies() {
    if (!material_.twoSided) return;
    // The back of a two-sided face is a copy wound the other way, lit from the other side.
    const size_t count = faces_.size();
    for (size_t j = 0; j < count; ++j) {
        KModelFace copy = faces_[j];
        // Swapping corners 0 and 2 reverses the winding; their texture coordinates must move
        // along, or the picture would be misplaced on the back.
        std::swap(copy.vertex[0], copy.vertex[2]);
        std::swap(copy.st[0], copy.st[4]);
        std::swap(copy.st[1], copy.st[5]);
        faces_.push_back(copy);
    }
    for (Frame &frame : frames_) {
        frame.faceNormals.resize(count * 6);
        frame.cornerNormals.resize(count * 18);
        for (size_t j = 0; j < count; ++j) {
            for (int i = 0; i < 3; ++i)
                frame.faceNormals[(count + j) * 3 + i] = -frame.faceNormals[j * 3 + i];
            // Corner k of the copy is corner 2 - k of the original. With count 10, j 3 and k 0,
            // floats 33..35 are negated into 117..119.
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < 3; ++i)
                    frame.cornerNormals[(count + j) * 9 + k * 3 + i] =
                        -frame.cornerNormals[j * 9 + (2 - k) * 3 + i];
        }
    }
}

// runs_ is only appended to here, so this relies on create having emptied it through release.
void KModel::sortFacesAndMakeRuns() {
    // Transparent materials come after every opaque one so that what lies behind them is drawn first.
    auto key = [this](const KModelFace &face) {
        const uint32_t index = static_cast<uint32_t>(face.material);
        return material_.transparent ? index | 0x80000000u : index;
    };
    std::vector<size_t> order(faces_.size());
    for (size_t j = 0; j < order.size(); ++j)
        order[j] = j;
    // create lets only material 0 through, so all keys are equal and the stable sort keeps the
    // faces in their order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return key(faces_[a]) < key(faces_[b]); });
    std::vector<KModelFace> sorted;
    sorted.reserve(faces_.size());
    for (size_t j : order)
        sorted.push_back(faces_[j]);
    faces_.swap(sorted);
    // Face and corner normals are found by face index and need the same permutation as faces_;
    // group normals are indexed by vertex and stay put.
    for (Frame &frame : frames_) {
        std::vector<float> faceNormals(frame.faceNormals.size()), cornerNormals(frame.cornerNormals.size());
        for (size_t j = 0; j < order.size(); ++j) {
            std::copy_n(&frame.faceNormals[order[j] * 3], 3, &faceNormals[j * 3]);
            std::copy_n(&frame.cornerNormals[order[j] * 9], 9, &cornerNormals[j * 9]);
        }
        frame.faceNormals.swap(faceNormals);
        frame.cornerNormals.swap(cornerNormals);
    }
    // Runs count vertices from the start of a frame, three per face: 12 faces of material 0 give
    // {0, 36, 0}.
    for (size_t j = 0; j < faces_.size();) {
        size_t end = j + 1;
        while (end < faces_.size() && faces_[end].material == faces_[j].material)
            ++end;
        runs_.push_back({static_cast<int>(j * 3), static_cast<int>((end - j) * 3), faces_[j].material});
        j = end;
    }
}

// Three floats per vertex; the pointer is good only until the next create or release.
const float *KModel::getGroupNormals(int frame, int group) const {
    if (frame < 0 || frame >= frameCount_ || group < 0 || group >= kSmoothingGroups) return nullptr;
    return frames_[static_cast<size_t>(frame)].groupNormals[group].data();
}

// Nine floats per face in the stored order, back copies included, not in the order passed to
// create.
const float *KModel::getCornerNormals(int frame) const {
    if (frame < 0 || frame >= frameCount_) return nullptr;
    return frames_[static_cast<size_t>(frame)].cornerNormals.data();
}

// Nothing is range-checked here: frame and face must exist and corner must be 0..2.
void KModel::getVertex(int frame, int face, int corner, float out[8]) const {
    const Frame &f = frames_[static_cast<size_t>(frame)];
    const KModelFace &record = faces_[static_cast<size_t>(face)];
    const float *p = &f.positions[static_cast<size_t>(record.vertex[corner]) * 3];
    const float *n = &f.cornerNormals[static_cast<size_t>(face) * 9 + static_cast<size_t>(corner) * 3];
    out[0] = p[0], out[1] = p[1], out[2] = p[2];
    out[3] = n[0], out[4] = n[1], out[5] = n[2];
    out[6] = record.st[corner * 2];
    out[7] = record.st[corner * 2 + 1];
}

// A later call rewrites the vertices in the existing batch. After a failure batchFailed_ stops
// render from retrying and logging at every draw.
void KModel::fillVertexBuffer() {
    if (frames_.empty() || faces_.empty() || batchFailed_) return;
    if (!batch_) {
        // Formed in 64 bits because the product can exceed what reserveVertices takes as an int;
        // no batch is made then, and the narrowing cast is not reached.
        const int64_t vertices = static_cast<int64_t>(faces_.size()) * frameCount_ * 3;
        batch_ = vertices <= INT_MAX ? KFactory::createKBatch() : nullptr;
        if (!batch_ || !batch_->reserveVertices(static_cast<int>(vertices), K_BATCH_STAT3D)) {
            KLog::write("Model: failed to allocate vertex buffer, nothing will be drawn, WARNING");
            delete batch_;
            batch_ = nullptr;
            batchFailed_ = true;
            return;
        }
    }
    const int faceCount = getFaceCount();
    batch_->beginVertexUpdate();
    for (int f = 0; f < frameCount_; ++f) {
        for (int j = 0; j < faceCount; ++j) {
            for (int k = 0; k < 3; ++k) {
                float v[8];
                getVertex(f, j, k, v);
                // Frame 2, face 4, corner 1 of a 10-face model goes to (2 * 10 + 4) * 3 + 1 = 73;
                // the base offset in render relies on this layout.
                batch_->setVertex3D((f * faceCount + j) * 3 + k, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                    v[7]);
            }
        }
    }
    batch_->endVertexUpdate();
}

void KModel::render(KWindow *window, float frame) {
    if (!window || frames_.empty() || faces_.empty()) return;
    if (!batch_ || batch_->wasBufferLost()) fillVertexBuffer();
    if (!batch_) return;
    int index = 0;
    // With 5 frames, 2.7 draws frame 2, 7.9 draws frame 4, and a negative value or NaN draws frame
    // 0. The upper limit is tested before the cast because converting a float too large for int is
    // undefined.
    if (frame > 0)
        index = frame >= static_cast<float>(frameCount_) ? frameCount_ - 1 : static_cast<int>(frame);
    const int base = index * getFaceCount() * 3;
    bool depthWrite = true;
    for (const KModelRun &run : runs_) {
        const KModelMaterial &material = material_;
        if (material.transparent && depthWrite) {
            window->beginPass3D(false, false, 2);
            depthWrite = false;
        } else if (!material.transparent && !depthWrite) {
            window->beginPass3D(false, true, 2);
            depthWrite = true;
        }
        window->setMaterialColor(material.color[0], material.color[1], material.color[2], 1);
        batch_->drawVertices3D(base + run.firstVertex, run.vertexCount, material.picture);
    }
    // Every model starts with depth writes on; leaving them off would let the next opaque model be
    // drawn over by whatever lies behind it.
    if (!depthWrite) window->beginPass3D(false, true, 2);
    window->setMaterialColor(1, 1, 1, 1);
}
