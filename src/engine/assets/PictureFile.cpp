#include "engine/assets/PictureFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/RegularFile.h"

namespace cb {

PictureTrouble readPictureSize(const std::string& file, int& w, int& h) {
    const FileKind kind = probeFile(file);
    if (kind == FileKind::Missing) return PictureTrouble::Missing;
    std::string why;
    const int fd = kind == FileKind::Regular ? openRegularFile(file, O_RDONLY, why) : -1;
    if (fd < 0) return PictureTrouble::NotRegular;
    unsigned char b[24];
    size_t got = 0;
    while (got < sizeof b) {
        const ssize_t n = ::read(fd, b + got, sizeof b - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got < sizeof b) return PictureTrouble::NotPng;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (b[i] != kSignature[i]) return PictureTrouble::NotPng;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return PictureTrouble::NotPng;
    // Unsigned, so a header claiming 2^31 or more cannot wrap to a small size.
    const unsigned long uw = (unsigned long)b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19];
    const unsigned long uh = (unsigned long)b[20] << 24 | b[21] << 16 | b[22] << 8 | b[23];
    if (uw == 0 || uh == 0) return PictureTrouble::NotPng;
    if (uw > kMaxPictureSide || uh > kMaxPictureSide || static_cast<long long>(uw * uh) > kMaxPicturePixels) {
        w = static_cast<int>(std::min<unsigned long>(uw, 1ul << 30));
        h = static_cast<int>(std::min<unsigned long>(uh, 1ul << 30));
        return PictureTrouble::TooLarge;
    }
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    return PictureTrouble::None;
}

std::string describe(PictureTrouble t, int w, int h) {
    switch (t) {
        case PictureTrouble::None: return "fine";
        case PictureTrouble::Missing: return "missing";
        case PictureTrouble::NotPng: return "cannot be decoded: not a PNG";
        case PictureTrouble::NotRegular: return "cannot be decoded: not a regular file";
        case PictureTrouble::TooLarge:
            return "cannot be decoded: " + std::to_string(w) + "x" + std::to_string(h) +
                   " is larger than a picture may be (" + std::to_string(kMaxPictureSide) + " pixels a side, " +
                   std::to_string(kMaxPicturePixels) + " in all)";
    }
    return "?";
}

}  // namespace cb
