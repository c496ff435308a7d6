/*
 * Gives the source base class its defaults and picks a source by file extension. The Ogg source is
 * built only when KFR_HAVE_VORBIS is defined; otherwise "ogg" gives none.
 */
#include "SoundSource.h"

#include "WaveSource.h"
#ifdef KFR_HAVE_VORBIS
#include "OggSource.h"
#endif

namespace {

// Lower-cases ASCII letters of `text` only; `lowerCase` must already be lower case. Both must end
// together, so "WAV" matches "wav" but "wave" does not.
bool sameLetters(const std::string& text, const char* lowerCase)
{
    size_t i = 0;
    for (; i < text.size() && lowerCase[i] != '\0'; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerCase[i])
            return false;
    }
    return i == text.size() && lowerCase[i] == '\0';
}

} // namespace

int SoundSource::open(const char*)
{
    // A plain base source can never be opened.
    return 1;
}

int SoundSource::read(uint8_t*, int32_t, uint32_t)
{
    return 0;
}

std::unique_ptr<SoundSource> createSoundSource(const std::string& path)
{
    if (path.size() < 3)
        return nullptr;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    // The text after the last dot, e.g. "OGG" from "music/Theme.OGG"; a dot only in a directory
    // name gives text that matches nothing.
    std::string extension = path.substr(dot + 1);
    if (sameLetters(extension, "wav"))
        return std::make_unique<WaveSource>();
#ifdef KFR_HAVE_VORBIS
    if (sameLetters(extension, "ogg"))
        return std::make_unique<OggSource>();
#endif
    return nullptr;
}
