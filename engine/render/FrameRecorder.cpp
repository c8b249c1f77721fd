/*
 * Records a frame's drawing calls as ops and, in parallel, as a byte signature of their arguments.
 * Nothing reaches the target until Replay, which sends the ops in recorded order and keeps the
 * signature as that of the last replayed frame. Begin must open each recording, as it empties
 * both.
 */
#include "engine/render/FrameRecorder.h"

#include <cstring>
#include <type_traits>

namespace engine {

// Copies raw bytes, so std::string is refused at compile time; callers append text themselves,
// after its size.
template <typename T>
void FrameRecorder::Sign(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    signature_.append(bytes, sizeof(T));
}

void FrameRecorder::SignShape(const ShapeSpec& s) {
    for (float f : {s.rect.x, s.rect.y, s.rect.width, s.rect.height, s.radius, s.outline, s.softness, s.clipRight,
                    s.coveredRadius})
        Sign(f);
    // The flag goes in first, so a shape without a cover signs differently from one with a cover
    // of zeros.
    Sign(s.coveredBy.has_value());
    if (s.coveredBy)
        for (float f : {s.coveredBy->x, s.coveredBy->y, s.coveredBy->width, s.coveredBy->height}) Sign(f);
}

void FrameRecorder::Begin(Color clear) {
    clear_ = clear;
    ops_.clear();
    signature_.clear();
    Sign(clear);
    // With the size included, a resize changes the signature even when the calls are the same.
    Sign(OutputSize());
}

void FrameRecorder::SetClip(const std::optional<PixelRect>& clip) {
    ops_.push_back({Op::Kind::Clip, {}, {}, {}, clip, {}, {}, {}});
    Sign('C');
    Sign(clip.has_value());
    if (clip) Sign(*clip);
}

void FrameRecorder::DrawShape(const ShapeSpec& shape, const Affine2D& m, Color color) {
    ops_.push_back({Op::Kind::Shape, shape, m, color, {}, {}, {}, {}});
    Sign('S');
    SignShape(shape);
    Sign(m);
    Sign(color);
}

bool FrameRecorder::DrawPicture(const ShapeSpec& shape, const Affine2D& m, const std::string& picture, Color color) {
    ops_.push_back({Op::Kind::Picture, shape, m, color, {}, picture, {}, {}});
    Sign('P');
    SignShape(shape);
    Sign(m);
    Sign(color);
    Sign(picture.size());
    signature_ += picture;
    // The target has not been asked yet, so this accepts every picture; Replay draws the plain
    // shape if the target then declines.
    return true;
}

void FrameRecorder::DrawGlyphs(const GlyphRunKey& run, Vec2 topLeft, const Affine2D& m, Color color) {
    ops_.push_back({Op::Kind::Glyphs, {}, m, color, {}, {}, run, topLeft});
    Sign('G');
    Sign(run.face);
    Sign(run.pixelSize);
    Sign(run.outline);
    Sign(run.text.size());
    signature_ += run.text;
    Sign(topLeft);
    Sign(m);
    Sign(color);
}

void FrameRecorder::Replay() {
    target_.Begin(clear_);
    for (const Op& op : ops_) {
        switch (op.kind) {
            case Op::Kind::Clip: target_.SetClip(op.clip); break;
            case Op::Kind::Shape: target_.DrawShape(op.shape, op.m, op.color); break;
            case Op::Kind::Picture:
                if (!target_.DrawPicture(op.shape, op.m, op.picture, op.color)) target_.DrawShape(op.shape, op.m, op.color);
                break;
            case Op::Kind::Glyphs: target_.DrawGlyphs(op.run, op.topLeft, op.m, op.color); break;
        }
    }
    target_.Finish();
    // After the swap signature_ holds the previous frame's bytes until Begin clears it.
    replayed_.swap(signature_);
    replayedValid_ = true;
}

}  // namespace engine
