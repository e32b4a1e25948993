/*
 * Reads the first bytes of a PNG to learn its size and whether it can be transparent, with no
 * image decoder involved. readPictureSize comes first and sorts out files that should not be
 * decoded; pictureHasAlpha then walks the chunks of an accepted one. describe turns the verdict
 * into the words used in messages.
 */
#include "engine/assets/PictureFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/RegularFile.h"

namespace cb {

// w and h are written for None and TooLarge only; for the other results they keep what the caller
// put in them.
PictureTrouble readPictureSize(const std::string& file, int& w, int& h) {
    const FileKind kind = probeFile(file);
    if (kind == FileKind::Missing) return PictureTrouble::Missing;
    std::string why;
    const int fd = kind == FileKind::Regular ? openRegularFile(file, O_RDONLY, why) : -1;
    if (fd < 0) return PictureTrouble::NotRegular;
    unsigned char b[24];
    size_t got = 0;
    // A read may return fewer bytes than asked for, so it repeats until 24 are in, or until the
    // end of the file or an error.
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
    // The 24 bytes are the signature (0-7), the first chunk's length (8-11), its type (12-15),
    // then width and height, high byte first: 00 00 04 00 is 1024.
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return PictureTrouble::NotPng;
    // Unsigned, so a header claiming 2^31 or more cannot wrap to a small size.
    const unsigned long uw = (unsigned long)b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19];
    const unsigned long uh = (unsigned long)b[20] << 24 | b[21] << 16 | b[22] << 8 | b[23];
    if (uw == 0 || uh == 0) return PictureTrouble::NotPng;
    // The sides are tested first, so the product is at most 8192 * 8192 and cannot overflow.
    // 8192x2048 is exactly the pixel limit and passes; 8192x2049 does not.
    if (uw > kMaxPictureSide || uh > kMaxPictureSide || static_cast<long long>(uw * uh) > kMaxPicturePixels) {
        // Capped so that a claimed size fits an int; it is only used in the message.
        w = static_cast<int>(std::min<unsigned long>(uw, 1ul << 30));
        h = static_cast<int>(std::min<unsigned long>(uh, 1ul << 30));
        return PictureTrouble::TooLarge;
    }
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    return PictureTrouble::None;
}

bool pictureHasAlpha(const std::string& file) {
    std::string why;
    const int fd = openRegularFile(file, O_RDONLY, why);
    if (fd < 0) return false;
    const auto readAll = [fd](unsigned char* b, size_t n) {
        size_t got = 0;
        while (got < n) {
            const ssize_t r = ::read(fd, b + got, n - got);
            if (r <= 0) return false;
            got += static_cast<size_t>(r);
        }
        return true;
    };
    // Signature and IHDR (8 + 8 + 13 + 4 bytes): the colour type is byte 25.
    unsigned char head[33];
    bool alpha = false;
    if (readAll(head, sizeof head)) {
        const int colourType = head[25];
        // In PNG, type 4 is grey with alpha and type 6 is colour with alpha.
        alpha = colourType == 4 || colourType == 6;
        // Otherwise a tRNS chunk before the pixels gives it one; a few chunks
        // at most are looked at.
        for (int i = 0; !alpha && i < 32; ++i) {
            unsigned char c[8];
            if (!readAll(c, sizeof c)) break;
            const unsigned long len = (unsigned long)c[0] << 24 | c[1] << 16 | c[2] << 8 | c[3];
            if (c[4] == 'I' && c[5] == 'D' && c[6] == 'A' && c[7] == 'T') break;
            if (c[4] == 't' && c[5] == 'R' && c[6] == 'N' && c[7] == 'S') alpha = true;
            // Skips the chunk's data and its 4-byte checksum: a 6-byte chunk moves the position by
            // 10. A seek past the end succeeds, and the next read then ends the loop.
            if (len > (1ul << 30) || ::lseek(fd, static_cast<off_t>(len) + 4, SEEK_CUR) < 0) break;
        }
    }
    ::close(fd);
    return alpha;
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
