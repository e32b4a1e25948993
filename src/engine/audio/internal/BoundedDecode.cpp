/*
 * Decodes Ogg Vorbis or FLAC into a 16-bit WAV in memory, and stops as soon as the sound passes
 * the allowed length. decodeBounded recognises the stream by its first bytes and picks a decoder.
 * For each block both decoders ask WavWriter about the format, then about room, then add the
 * samples and count the frames. The header is written only after a whole decode; a failed or
 * overlong one leaves the output empty.
 */
#include "engine/audio/internal/BoundedDecode.h"

#include <cstdint>
#include <cstring>

#if defined(CB_HAVE_BOUNDED_DECODE)
#include <FLAC/stream_decoder.h>
#include <vorbis/vorbisfile.h>
#endif

namespace cb {

#if defined(CB_HAVE_BOUNDED_DECODE)
namespace {

// The frames as a 16-bit WAV file, its header written once the end is known.
class WavWriter {
public:
    WavWriter(std::string& out, double maxSeconds) : out_(out), maxSeconds_(maxSeconds) {
        // Holds the header's place, so finish can overwrite it without moving the samples.
        out_.assign(44, '\0');
    }
    // False (with `why`) when the stream's format is out of bounds or changes.
    bool format(long rate, int channels, std::string& why) {
        // A rate of 0 means no block has come yet. The first block fixes the format, and later
        // ones must match it.
        if (rate_ == 0) {
            if (rate < 1 || rate > 192000 || channels < 1 || channels > 8) {
                why = "cannot be decoded: " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                      " Hz";
                return false;
            }
            rate_ = rate;
            channels_ = channels;
            // The extra frame covers the cut-off fraction: 0.5 s at 11025 Hz is 5512.5 frames, so
            // 5513 are allowed.
            maxFrames_ = static_cast<uint64_t>(maxSeconds_ * static_cast<double>(rate)) + 1;
            return true;
        }
        if (rate == rate_ && channels == channels_) return true;
        why = "cannot be decoded: its format changes partway";
        return false;
    }
    // False once the frames pass the allowed length, or the bytes what it
    // takes at 48 kHz in 8 channels (the rest is not kept).
    bool room(uint64_t moreFrames) {
        const uint64_t frames = frames_ + moreFrames;
        // The second test bounds memory for high rates. For 10 s it allows 7,680,000 bytes, which
        // at 192 kHz in 8 channels (16 bytes a frame) is 480,000 frames, or 2.5 s.
        return frames <= maxFrames_ &&
               static_cast<double>(frames) * channels_ * 2 <= maxSeconds_ * 48000 * 8 * 2;
    }
    void add(int16_t sample) {
        // WAV stores the low byte first: -2 is 0xFFFE and goes out as FE, FF.
        const auto u = static_cast<uint16_t>(sample);
        out_.push_back(static_cast<char>(u & 0xFF));
        out_.push_back(static_cast<char>(u >> 8));
    }
    void addFrames(uint64_t n) { frames_ += n; }
    uint64_t frames() const { return frames_; }
    void finish() {
        const auto data = static_cast<uint32_t>(out_.size() - 44);
        const auto rate = static_cast<uint32_t>(rate_);
        const auto ch = static_cast<uint32_t>(channels_);
        std::string h = "RIFF";
        auto le = [&h](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) h.push_back(static_cast<char>(v >> (8 * i)));
        };
        // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
        le(36 + data, 4);
        h += "WAVEfmt ";
        // In order: format block size, PCM, channels, rate, bytes per second, bytes per frame,
        // bits per sample. Stereo at 44100 Hz gives 176400 and 4 for the two byte counts.
        le(16, 4), le(1, 2), le(ch, 2), le(rate, 4), le(rate * ch * 2, 4), le(ch * 2, 2), le(16, 2);
        h += "data";
        le(data, 4);
        out_.replace(0, 44, h);
    }

private:
    std::string& out_;
    double maxSeconds_;
    long rate_ = 0;
    int channels_ = 0;
    uint64_t maxFrames_ = 0;
    uint64_t frames_ = 0;
};

size_t vorbisRead(void* p, size_t size, size_t n, void* src) {
    return SDL_RWread(static_cast<SDL_RWops*>(src), p, size, n);
}
int vorbisSeek(void* src, ogg_int64_t offset, int whence) {
    // SDL's RW_SEEK_SET/CUR/END are SEEK_SET/CUR/END.
    return SDL_RWseek(static_cast<SDL_RWops*>(src), offset, whence) < 0 ? -1 : 0;
}
long vorbisTell(void* src) { return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(src))); }

BoundedDecode decodeVorbis(SDL_RWops* in, WavWriter& wav, std::string& why) {
    OggVorbis_File vf;
    // With no close callback, ov_clear leaves the SDL stream open for its owner.
    const ov_callbacks io = {vorbisRead, vorbisSeek, nullptr, vorbisTell};
    if (ov_open_callbacks(in, &vf, nullptr, 0, io) != 0) {
        why = "cannot be decoded: not an Ogg Vorbis stream";
        return BoundedDecode::Failed;
    }
    BoundedDecode result = BoundedDecode::Whole;
    char buf[16384];
    for (;;) {
        int section = 0;
        // Asks for little-endian, 2-byte, signed samples, the layout the loop below puts back
        // together.
        const long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a gap in the stream: decoding goes on after it
        if (got < 0) {
            why = "cannot be decoded: its Ogg Vorbis data is damaged";
            result = BoundedDecode::Failed;
            break;
        }
        if (got == 0) break;
        // Asked again for each block, because chained Ogg streams may change format from one link
        // to the next.
        const vorbis_info* info = ov_info(&vf, -1);
        if (!info || !wav.format(info->rate, info->channels, why)) {
            result = BoundedDecode::Failed;
            break;
        }
        // got counts bytes over all channels: 4096 bytes in stereo are 1024 frames.
        const uint64_t frames = static_cast<uint64_t>(got) / (2u * static_cast<unsigned>(info->channels));
        if (!wav.room(frames)) {
            result = BoundedDecode::TooLong;
            break;
        }
        for (long i = 0; i + 1 < got; i += 2)
            wav.add(static_cast<int16_t>(static_cast<uint8_t>(buf[i]) | (static_cast<uint8_t>(buf[i + 1]) << 8)));
        wav.addFrames(frames);
    }
    // The loop is left by break, not return, so that the decoder's memory is released on each way
    // out.
    ov_clear(&vf);
    return result;
}

// Carries the output into the FLAC callbacks and the cause of an abort back out, since the decoder
// itself only reports that it was aborted.
struct FlacRun {
    SDL_RWops* in;
    WavWriter& wav;
    std::string& why;
    bool tooLong = false;
    bool failed = false;
};

FLAC__StreamDecoderReadStatus flacRead(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* run) {
    const size_t got = SDL_RWread(static_cast<FlacRun*>(run)->in, buffer, 1, *bytes);
    *bytes = got;
    // A short read is fine; only 0 bytes end the stream.
    return got ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
}

FLAC__StreamDecoderWriteStatus flacWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                         const FLAC__int32* const buffer[], void* arg) {
    auto& run = *static_cast<FlacRun*>(arg);
    const unsigned channels = frame->header.channels, bits = frame->header.bits_per_sample;
    const unsigned n = frame->header.blocksize;
    if (!run.wav.format(static_cast<long>(frame->header.sample_rate), static_cast<int>(channels), run.why) ||
        bits < 4 || bits > 32) {
        run.failed = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    if (!run.wav.room(n)) {
        run.tooLong = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    // FLAC delivers one array per channel, while WAV wants the channels interleaved frame by
    // frame.
    for (unsigned i = 0; i < n; ++i)
        for (unsigned c = 0; c < channels; ++c) {
            const FLAC__int32 v = buffer[c][i];
            // Scales to 16 bits: a 24-bit 8388607 shifts down by 8 to 32767, and an 8-bit -3 times
            // 256 is -768. Multiplying avoids a left shift of a negative number, undefined before
            // C++20.
            run.wav.add(static_cast<int16_t>(bits > 16 ? v >> (bits - 16) : v * (1 << (16 - bits))));
        }
    run.wav.addFrames(n);
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void flacError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {
    // A frame that lost sync or failed its checksum is skipped, as players do.
}

BoundedDecode decodeFlac(SDL_RWops* in, WavWriter& wav, std::string& why) {
    FLAC__StreamDecoder* d = FLAC__stream_decoder_new();
    if (!d) {
        why = "cannot be decoded: out of memory";
        return BoundedDecode::Failed;
    }
    FlacRun run{in, wav, why};
    // No seek, tell or length callbacks are given, so the stream is only read forwards.
    bool ok = FLAC__stream_decoder_init_stream(d, flacRead, nullptr, nullptr, nullptr, nullptr, flacWrite, nullptr,
                                               flacError, &run) == FLAC__STREAM_DECODER_INIT_STATUS_OK;
    ok = ok && FLAC__stream_decoder_process_until_end_of_stream(d);
    FLAC__stream_decoder_delete(d);
    // Checked before ok, because an abort from flacWrite also makes processing fail and would be
    // reported as damaged data.
    if (run.tooLong) return BoundedDecode::TooLong;
    if (run.failed) return BoundedDecode::Failed;
    // Bad frames are skipped without an error, so a stream with no usable frame shows only by its
    // count of 0.
    if (!ok || wav.frames() == 0) {
        why = "cannot be decoded: its FLAC data is damaged";
        return BoundedDecode::Failed;
    }
    return BoundedDecode::Whole;
}

}  // namespace
#endif

// The caller keeps ownership of the stream. After NotHandled its position is back where it was,
// ready for another decoder.
BoundedDecode decodeBounded(SDL_RWops* in, double maxSeconds, std::string& wav, std::string& why) {
#if defined(CB_HAVE_BOUNDED_DECODE)
    char head[40] = {};
    const Sint64 at = SDL_RWtell(in);
    const size_t got = SDL_RWread(in, head, 1, sizeof head);
    // Goes back to the starting position, not to 0, since the sound may begin partway into the
    // stream.
    SDL_RWseek(in, at, RW_SEEK_SET);
    const bool flac = got >= 4 && std::memcmp(head, "fLaC", 4) == 0;
    // An Ogg stream's first page holds the codec's first packet from byte 28.
    const bool vorbis = got >= 35 && std::memcmp(head, "OggS", 4) == 0 && std::memcmp(head + 28, "\x01vorbis", 7) == 0;
    if (!flac && !vorbis) return BoundedDecode::NotHandled;
    WavWriter out(wav, maxSeconds);
    const BoundedDecode r = flac ? decodeFlac(in, out, why) : decodeVorbis(in, out, why);
    if (r == BoundedDecode::Whole) out.finish();
    else wav.clear();
    return r;
#else
    (void)in;
    (void)maxSeconds;
    (void)wav;
    (void)why;
    return BoundedDecode::NotHandled;
#endif
}

}  // namespace cb
