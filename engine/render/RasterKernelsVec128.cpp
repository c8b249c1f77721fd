// The 128-bit kernels: SSE2 on x86-64, NEON on ARM, the compiler's lowering elsewhere.
#if defined(__SSE2__)
#include <emmintrin.h>
#define RASTER_SQRT(v) reinterpret_cast<F>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)))
#elif defined(__aarch64__)
#include <arm_neon.h>
#define RASTER_SQRT(v) reinterpret_cast<F>(vsqrtq_f32(reinterpret_cast<float32x4_t>(v)))
#else
#define RASTER_SQRT(v) SqrtLanes(v)
#define RASTER_SQRT_LANES 1
#endif
#define RASTER_LANES 4
#define RASTER_NAMESPACE raster_vec128
#define RASTER_NAME "vec128"
#include "engine/render/RasterKernelsVector.inc"
