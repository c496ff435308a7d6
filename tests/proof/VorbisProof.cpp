// Decodes an Ogg Vorbis file through vorbisfile into raw PCM: little-endian,
// 16-bit signed, interleaved.
//   vorbis_proof <in.ogg> <out.raw>
// Prints "channels rate samples"; exit codes: 0 ok, 2 input, 3 decode, 4 output.
#include <vorbis/vorbisfile.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vorbis_proof <in.ogg> <out.raw>\n");
        return 1;
    }
    FILE* in = std::fopen(argv[1], "rb");
    if (in == nullptr)
        return 2;
    OggVorbis_File vf;
    if (ov_open(in, &vf, nullptr, 0) != 0) {
        std::fclose(in);
        return 3;
    }
    vorbis_info* info = ov_info(&vf, 0);
    ogg_int64_t samples = ov_pcm_total(&vf, 0);
    if (info == nullptr || samples < 0 || ov_pcm_seek(&vf, 0) != 0) {
        ov_clear(&vf);
        return 3;
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        ov_clear(&vf);
        return 4;
    }
    char buffer[4096];
    int bitstream = 0;
    long got;
    int status = 0;
    while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &bitstream)) != 0) {
        if (got < 0) {
            status = 3;
            break;
        }
        if (std::fwrite(buffer, 1, static_cast<size_t>(got), out) != static_cast<size_t>(got)) {
            status = 4;
            break;
        }
    }
    std::fclose(out);
    std::printf("%d %ld %lld\n", info->channels, info->rate, static_cast<long long>(samples));
    ov_clear(&vf); // closes `in`
    return status;
}
