#!/usr/bin/env python3
"""Sound files for the audio tests, made by independent tools (sox, oggenc,
oggdec), with their PCM as those tools decode it. Also the tone tables the
Wine tests listen for.

    sound_fixtures.py OUT_DIR
"""
import os
import subprocess
import sys

# Tunes of distinct pure tones, one frequency (Hz) per step.
STATIC_TUNE = {"name": "static_tune", "step": 0.4, "tones": [400, 700, 1000, 1300, 1600, 1900]}
# Over 1 MiB of 44.1 kHz 16-bit stereo PCM, so it is streamed through the ring.
STREAMED_TUNE = {"name": "streamed_tune", "step": 0.75, "tones": [450, 650, 850, 1050, 1250, 1450, 1650, 1850]}


def run(*args):
    subprocess.run([str(a) for a in args], check=True, stdout=subprocess.DEVNULL)


def sox(*args):
    run("sox", "-R", *args)


def tune_wav(tune, out):
    """The tune as 44.1 kHz 16-bit stereo WAVE, each tone with short fades so
    that the steps are clean."""
    parts = []
    for i, hz in enumerate(tune["tones"]):
        part = f"{out}.{i}.wav"
        sox("-n", "-r", "44100", "-c", "2", "-b", "16", part, "synth", tune["step"], "sine", hz,
            "gain", "-6", "fade", "t", "0.01", tune["step"], "0.01")
        parts.append(part)
    sox(*parts, out)
    for part in parts:
        os.remove(part)


def ogg_with_reference(wav, ogg, raw, serial):
    run("oggenc", "-Q", "-q", "4", "--serial", serial, "-o", ogg, wav)
    run("oggdec", "-Q", "--raw", "-o", raw, ogg)


def make(out):
    os.makedirs(out, exist_ok=True)
    p = lambda name: os.path.join(out, name)  # noqa: E731

    # WAVE files and their PCM, both written by sox.
    sox("-n", "-r", "22050", "-c", "2", "-b", "16", p("stereo16.wav"), "synth", "0.25", "sine", "300-900",
        "sine", "500")
    sox(p("stereo16.wav"), "-t", "raw", p("stereo16.raw"))
    sox("-n", "-r", "8000", "-c", "1", "-b", "8", p("mono8.wav"), "synth", "0.2", "square", "200")
    sox(p("mono8.wav"), "-t", "raw", p("mono8.raw"))

    # Ogg Vorbis: a short stereo tune, and a chained file whose second link
    # is mono at another rate.
    sox("-n", "-r", "44100", "-c", "2", "-b", "16", p("tune.wav"), "synth", "0.25", "sine", "330",
        "sine", "550", "gain", "-3")
    ogg_with_reference(p("tune.wav"), p("tune.ogg"), p("tune.raw"), 101)
    sox("-n", "-r", "22050", "-c", "1", "-b", "16", p("second.wav"), "synth", "0.5", "sine", "440")
    ogg_with_reference(p("second.wav"), p("second.ogg"), p("second.raw"), 102)
    with open(p("chained.ogg"), "wb") as f:
        for name in ("tune.ogg", "second.ogg"):
            with open(p(name), "rb") as part:
                f.write(part.read())
    with open(p("not-vorbis.ogg"), "wb") as f:
        f.write(b"OggS" + bytes(range(200)))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: sound_fixtures.py OUT_DIR")
    make(sys.argv[1])
