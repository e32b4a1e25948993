#pragma once
namespace cb {
class World;
}  // namespace cb

/// Tablet test by physical screen size, for code that wants it. Only static
/// tests: nothing of it lives on an object, so no scene places it.
class TabletDetector {
public:
    /// The world's screen's diagonal in inches from its pixels and dots per
    /// inch; 0 when the device does not know its density.
    static float DeviceDiagonalSizeInInches(cb::World& world);
    /// Diagonal above 6.5 inches, and the long side less than twice the short one.
    static bool IsTablet(cb::World& world);
    /// The same tests for a given screen.
    static float diagonalInches(int width, int height, float dpi);
    static bool isTablet(int width, int height, float dpi);
};
