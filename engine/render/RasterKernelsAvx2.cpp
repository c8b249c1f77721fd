// The 256-bit kernels, x86-64 only: this file alone is built for AVX2, and
// RasterKernels::Best takes it only on processors that have it.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define RASTER_SQRT(v) reinterpret_cast<F>(_mm256_sqrt_ps(reinterpret_cast<__m256>(v)))
#define RASTER_LANES 8
#define RASTER_NAMESPACE raster_avx2
#define RASTER_NAME "avx2"
#include "engine/render/RasterKernelsVector.inc"
#endif
