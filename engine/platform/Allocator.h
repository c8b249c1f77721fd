#pragma once

namespace engine {

// How the process's allocator hands memory back to the system.
class Allocator {
public:
    // Text rasters come and go in every size as levels pass. By default a
    // freed large block raises glibc's threshold for giving large blocks
    // their own mapping, so later ones land in the heap and the holes they
    // leave stay resident: over 100 levels that was most of the growth. A
    // fixed threshold keeps large blocks mapped apart, returned when freed.
    // Called once at start, before the game allocates much.
    static void Configure();
    // Gives the free memory the heap keeps back to the system: at a pause
    // such as a level's end, where a millisecond goes unnoticed.
    static void ReleaseFree();
};

}  // namespace engine
